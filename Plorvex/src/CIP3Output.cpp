// The painter's buffer and its safe replacement of the target file.
#include "CIP3Output.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include <string>
#include <unistd.h>

namespace RasterOutput {

bool CIP3Output::open(const std::string& targetUtf8)
{
    if (targetUtf8.empty())
        return false;
    m_target = targetUtf8;
    // What killed conversions left beside the target goes first.
    Tollomir::RemoveStaleTemporaryFilesOf(targetUtf8);
    for (int attempt = 0; attempt < 16 && !m_file; ++attempt) {
        m_temporary = Tollomir::TemporaryFileName(targetUtf8);
        // "x": never reuse a file someone else made.
        m_file = fopen_utf8(m_temporary.c_str(), "wbx");
    }
    return m_file != nullptr;
}

CIP3Output::~CIP3Output()
{
    if (m_file) {
        std::fclose(m_file);
        remove_utf8(m_temporary.c_str());
    }
}

void CIP3Output::write(const char* bytes, std::size_t size)
{
    if (m_position == m_text.size()) {
        m_text.append(bytes, size);
    } else {
        const std::size_t overlap = std::min(size, m_text.size() - m_position);
        m_text.replace(m_position, overlap, bytes, overlap);
        m_text.append(bytes + overlap, size - overlap);
    }
    m_position += size;
}

bool CIP3Output::commit()
{
    if (!m_file)
        return false;
    bool ok = std::fwrite(m_text.data(), 1, m_text.size(), m_file) == m_text.size();
    ok = std::fflush(m_file) == 0 && ok;
    ok = fsync(fileno(m_file)) == 0 && ok;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    ok = ok && rename_utf8(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok)
        remove_utf8(m_temporary.c_str());
    return ok;
}

} // namespace RasterOutput
