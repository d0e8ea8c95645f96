// CRc4: key schedule and key stream of the RC4 stream cipher.
#include <Dottavel/Rc4.h>

#include <utility>

CRc4::CRc4() : m_i(0), m_j(0)
{
    SetKey(nullptr, 0);
}

void CRc4::SetKey(const unsigned char* key, int length)
{
    for (unsigned i = 0; i < 256; ++i)
        m_state[i] = static_cast<unsigned char>(i);
    if (key != nullptr && length > 0) {
        unsigned j = 0;
        for (unsigned i = 0; i < 256; ++i) {
            j = (j + m_state[i] + key[i % static_cast<unsigned>(length)]) & 0xFFu;
            std::swap(m_state[i], m_state[j]);
        }
    }
    m_i = 0;
    m_j = 0;
}

unsigned char CRc4::NextByte()
{
    m_i = (m_i + 1) & 0xFFu;
    m_j = (m_j + m_state[m_i]) & 0xFFu;
    std::swap(m_state[m_i], m_state[m_j]);
    return m_state[(m_state[m_i] + m_state[m_j]) & 0xFFu];
}

void CRc4::Crypt(unsigned char* data, int length)
{
    if (data == nullptr)
        return;
    for (int k = 0; k < length; ++k)
        data[k] ^= NextByte();
}
