// CCrc32: the table, running values and whole files (read through the file access layer).
#include <Dottavel/Crc32.h>

#include <Cadrillo/Cadrillo.h>

namespace {

constexpr unsigned kPolynomial = 0xEDB88320u;
constexpr long kBlock = 1024;

} // namespace

CCrc32::CCrc32()
{
    InitTable();
}

void CCrc32::InitTable()
{
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
        m_table[i] = c;
    }
}

void CCrc32::Update(unsigned* crc, const void* data, int length) const
{
    if (crc == nullptr || data == nullptr)
        return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned c = *crc;
    for (int i = 0; i < length; ++i)
        c = (c >> 8) ^ m_table[(c ^ bytes[i]) & 0xFFu];
    *crc = c;
}

unsigned CCrc32::Compute(const void* data, int length) const
{
    if (length <= 0 || data == nullptr)
        return 0;
    unsigned c = 0xFFFFFFFFu;
    Update(&c, data, length);
    return ~c;
}

unsigned CCrc32::ComputeFile(const char* path) const
{
    fdbtyp* file = fdbset(0, "stream");
    if (file == nullptr)
        return 0xFFFFFFFFu;
    fopenr(file, path, nullptr, 0);
    if (cdl_error != CDL_OK) {
        fdbfree(file);
        return 0xFFFFFFFFu;
    }
    const long size = fgeteof(file);
    fputp(file, 0);
    unsigned c = 0xFFFFFFFFu;
    unsigned char block[kBlock];
    long total = 0;
    while (true) {
        const long got = fgetm(file, block, kBlock);
        if (got > 0) {
            Update(&c, block, static_cast<int>(got));
            total += got;
        }
        if (got < kBlock)
            break; // the last, short block
    }
    // A read that stops before the end of the file is a failure, not a shorter file.
    const bool failed = size < 0 || total != size;
    fclosx(file);
    fdbfree(file);
    return failed ? 0xFFFFFFFFu : ~c;
}

unsigned CCrc32::Reflect(unsigned value, int bits)
{
    if (bits > 32)
        bits = 32;
    unsigned result = 0;
    for (int i = 0; i < bits; ++i) {
        if (value & 1u)
            result |= 1u << (bits - 1 - i);
        value >>= 1;
    }
    return result;
}
