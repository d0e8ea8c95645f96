// The painter's buffer and its safe replacement of the target file.
#include "CIP3Output.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>

namespace RasterOutput {

namespace {

// Large enough that writing a plate takes a few hundred allocations, small beside a plate's file.
constexpr std::size_t kDefaultChunkSize = std::size_t{8} << 20;

} // namespace

CIP3Output::CIP3Output(std::uint64_t origin, std::size_t chunkSize)
    : m_origin(origin), m_chunkSize(chunkSize > 0 ? chunkSize : kDefaultChunkSize)
{
}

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

void CIP3Output::seek(std::uint64_t position)
{
    m_position = static_cast<std::size_t>(std::min<std::uint64_t>(position - m_origin, m_size));
}

void CIP3Output::write(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const std::size_t chunk = m_position / m_chunkSize;
        const std::size_t offset = m_position % m_chunkSize;
        // The chunk's bytes are left uninitialised: only those written are ever read, and the
        // pages of the rest are not touched.
        if (chunk == m_chunks.size())
            m_chunks.emplace_back(new char[m_chunkSize]);
        const std::size_t count = std::min(size, m_chunkSize - offset);
        std::memcpy(m_chunks[chunk].get() + offset, bytes, count);
        bytes += count;
        size -= count;
        m_position += count;
    }
    m_size = std::max(m_size, m_position);
}

bool CIP3Output::commit()
{
    if (!m_file)
        return false;
    bool ok = true;
    for (std::size_t chunk = 0; ok && chunk * m_chunkSize < m_size; ++chunk) {
        const std::size_t count = std::min(m_chunkSize, m_size - chunk * m_chunkSize);
        ok = std::fwrite(m_chunks[chunk].get(), 1, count, m_file) == count;
    }
    m_chunks.clear();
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
