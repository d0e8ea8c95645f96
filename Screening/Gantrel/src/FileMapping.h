// CQN_FileMapping: the sheet bitmap, one bit per pixel, in a mapping of its own that is mapped in
// blocks of whole rows (at most 16 MiB each), so that a page of any size can be painted row by row.
#pragma once

#include <cstdint>
#include <string>

class CQN_ErrorHandler;

class CQN_FileMapping {
public:
    static constexpr std::int64_t kMaxBlock = 16777216;

    explicit CQN_FileMapping(CQN_ErrorHandler* handler);
    ~CQN_FileMapping();
    CQN_FileMapping(const CQN_FileMapping&) = delete;
    CQN_FileMapping& operator=(const CQN_FileMapping&) = delete;

    // A file name of more than one character gets a backing file of that name, created anew and
    // removed when closed; otherwise the bitmap lives in anonymous memory. No name is shared
    // across processes, so two runs never share a bitmap. A new bitmap is all zero.
    int InitOutputMapping(const char* fileName, int minimumRowLength, int rows);
    int GetOutputMapAt(int firstRow, int rowCount, unsigned char** block, int* blockRows);
    int GetNextBlock(unsigned char** block, int* blockRows);
    int UpdateOutputMapFile();
    int GetRowLength() const { return m_rowLength; }
    int GetRows() const { return m_rows; }
    int CloseOutputMapping();

    // ((minimum + 15) rounded down to a multiple of 8): the minimum rounded up to 8 bytes plus 8.
    static int RowLengthFor(int minimumRowLength) { return (minimumRowLength + 15) / 8 * 8; }

private:
    void Unmap();

    CQN_ErrorHandler* m_handler;
    int m_fd = -1; // the mapped file (a named backing file or an anonymous memory file)
    void* m_view = nullptr;
    std::size_t m_viewSize = 0;
    int m_rowLength = 0;
    int m_rows = 0;
    std::int64_t m_granularity = 0;
    std::int64_t m_position = 0;
    std::int64_t m_remaining = 0;
    std::string m_backingFile; // removed on close
};
