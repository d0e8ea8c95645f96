// The sheet bitmap's mapping: a backing file or an anonymous memory file, mapped with mmap in
// views of whole rows.
#include "FileMapping.h"

#include <Dottavel/ErrorHandler.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CQN_FileMapping::CQN_FileMapping(CQN_ErrorHandler* handler) : m_handler(handler) {}

CQN_FileMapping::~CQN_FileMapping()
{
    CloseOutputMapping();
}

void CQN_FileMapping::Unmap()
{
    if (m_view != nullptr)
        munmap(m_view, m_viewSize);
    m_view = nullptr;
    m_viewSize = 0;
}

int CQN_FileMapping::CloseOutputMapping()
{
    Unmap();
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_backingFile.empty())
        unlink(m_backingFile.c_str());
    m_backingFile.clear();
    m_position = 0;
    m_remaining = 0;
    return 0;
}

int CQN_FileMapping::InitOutputMapping(const char* fileName, int minimumRowLength, int rows)
{
    const char* where = "CQN_FileMapping::InitOutputMapping";
    CloseOutputMapping();
    m_rowLength = RowLengthFor(minimumRowLength < 0 ? 0 : minimumRowLength);
    m_rows = rows < 0 ? 0 : rows;
    const std::uint64_t size = static_cast<std::uint64_t>(m_rowLength) * static_cast<std::uint64_t>(m_rows);
    if (fileName != nullptr && std::strlen(fileName) > 1) {
        // Always a new file of our own: an existing one is replaced, never shared.
        unlink(fileName);
        m_fd = open(fileName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            CloseOutputMapping();
            return m_handler->SetError(where, 1, "Could not create file-mapping file.");
        }
        m_backingFile = fileName;
    } else {
        m_fd = memfd_create("sheet-bitmap", MFD_CLOEXEC);
        if (m_fd < 0) {
            CloseOutputMapping();
            return m_handler->SetError(where, 1, "Could not create file-mapping object.");
        }
    }
    // A sparse file of the full size reads as zero until painted.
    if (size > static_cast<std::uint64_t>(INT64_MAX) || ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        CloseOutputMapping();
        return m_handler->SetError(where, 1, "Could not create file-mapping object.");
    }
    const long page = sysconf(_SC_PAGESIZE);
    m_granularity = page > 0 ? page : 4096;
    return 0;
}

int CQN_FileMapping::GetOutputMapAt(int firstRow, int rowCount, unsigned char** block, int* blockRows)
{
    if (block != nullptr)
        *block = nullptr;
    if (blockRows != nullptr)
        *blockRows = 0;
    if (m_fd < 0)
        return m_handler->SetError("CQN_FileMapping::GetOutputMapAt", 1, "OutputMapFile not init yet!");
    if (firstRow < 0 || rowCount < 0 || static_cast<std::int64_t>(firstRow) + rowCount > m_rows)
        return m_handler->SetError("CQN_FileMapping::GetOutputMapAt", 1,
                                   "Rows %d to %d outside the bitmap of %d rows", firstRow, firstRow + rowCount, m_rows);
    m_position = static_cast<std::int64_t>(firstRow) * m_rowLength;
    m_remaining = static_cast<std::int64_t>(rowCount) * m_rowLength;
    return GetNextBlock(block, blockRows);
}

int CQN_FileMapping::GetNextBlock(unsigned char** block, int* blockRows)
{
    if (block != nullptr)
        *block = nullptr;
    if (blockRows != nullptr)
        *blockRows = 0;
    if (m_fd < 0)
        return 0;
    Unmap();
    if (m_remaining <= 0 || m_rowLength <= 0)
        return 0;
    std::int64_t bytes = m_remaining;
    if (bytes > kMaxBlock)
        bytes = static_cast<std::int64_t>(m_rowLength) * (kMaxBlock / m_rowLength);
    const std::int64_t d = m_position % m_granularity;
    const std::size_t size = static_cast<std::size_t>(d + bytes);
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, static_cast<off_t>(m_position - d));
    if (view == MAP_FAILED)
        return m_handler->SetError("CQN_FileMapping::GetNextBlock", -2, "Error in MapViewOfFile (size:%d): %s",
                                   static_cast<int>(size), std::strerror(errno));
    m_view = view;
    m_viewSize = size;
    m_position += bytes;
    m_remaining -= bytes;
    if (block != nullptr)
        *block = static_cast<unsigned char*>(view) + d;
    if (blockRows != nullptr)
        *blockRows = static_cast<int>(bytes / m_rowLength);
    return 0;
}

int CQN_FileMapping::UpdateOutputMapFile()
{
    Unmap();
    return 0;
}
