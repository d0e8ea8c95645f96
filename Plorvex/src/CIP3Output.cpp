// The painter's buffer and its safe replacement of the target file.
#include "CIP3Output.h"

#include <Fylgrin/Fylgrin.h>
#include <Tollomir/StaleTempFiles.h>

#include <algorithm>
#include <cerrno>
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
    // Made exclusively by the temporary creator, never reopened by its name.
    m_temporary = Tollomir::CreateTemporaryFile(targetUtf8);
    const int fd = m_temporary ? m_temporary.Duplicate() : -1;
    m_file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!m_file) {
        if (fd >= 0)
            ::close(fd);
        m_temporary.Remove();
    }
    return m_file != nullptr;
}

CIP3Output::~CIP3Output()
{
    if (m_file)
        std::fclose(m_file);
    m_temporary.Remove();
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
    // Each step keeps the system's cause of the first that failed.
    auto step = [&](bool done) {
        if (!done && ok)
            m_cause = errno;
        ok = ok && done;
    };
    errno = 0;
    for (std::size_t chunk = 0; ok && chunk * m_chunkSize < m_size; ++chunk) {
        const std::size_t count = std::min(m_chunkSize, m_size - chunk * m_chunkSize);
        step(std::fwrite(m_chunks[chunk].get(), 1, count, m_file) == count);
    }
    m_chunks.clear();
    step(std::fflush(m_file) == 0);
    step(fsync(fileno(m_file)) == 0);
    step(std::fclose(m_file) == 0);
    m_file = nullptr;
    if (ok)
        step(m_temporary.MoveTo(m_target) == 0);
    if (!ok)
        m_temporary.Remove();
    return ok;
}

} // namespace RasterOutput
