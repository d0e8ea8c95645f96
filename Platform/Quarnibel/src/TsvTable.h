// A tab-separated table whose first row names the columns. Cells are the bytes between tabs
// (no quoting); lines end with LF or CR LF; blank lines are passed over; a UTF-8 byte-order mark
// before the header is dropped. Every row has exactly as many cells as the header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Halvic::Tsv {

class Table {
public:
    // Reads a file; a missing file or a malformed table throws ScreenSelectionException.
    static Table read(const std::string& path, const std::vector<std::string>& requiredColumns);
    // The same over bytes; name is the file named in errors.
    static Table parse(const std::string& name, std::string_view bytes,
                       const std::vector<std::string>& requiredColumns);

    std::size_t rowCount() const { return m_rows.size(); }
    const std::vector<std::string>& header() const { return m_header; }
    // The index of a column, or -1.
    int column(const std::string& name) const;
    // The index of a column the table was required to have.
    std::size_t required(const std::string& name) const;

    const std::string& text(std::size_t row, std::size_t column) const { return m_rows[row].cells[column]; }
    // Typed cells; a cell that is not of the type throws naming file, line and column.
    unsigned unsignedNumber(std::size_t row, std::size_t column) const;
    float realNumber(std::size_t row, std::size_t column) const;
    bool flag(std::size_t row, std::size_t column) const;
    // The line of a row, 1-based (the header is line 1).
    unsigned line(std::size_t row) const { return m_rows[row].line; }

    // Throws the malformed-table error at a cell.
    [[noreturn]] void fail(std::size_t row, std::size_t column, const std::string& what) const;

private:
    struct Row {
        unsigned line = 0;
        std::vector<std::string> cells;
    };
    std::string m_name;
    std::vector<std::string> m_header;
    std::vector<Row> m_rows;
};

// The message keys of the selector's failures.
extern const char* const kTableMissing;
extern const char* const kTableMalformed;

// "<file>, line <l>, column <c> (<name>): <what>"; column 0 leaves the column out.
std::string place(const std::string& file, unsigned line, std::size_t column, const std::string& columnName);

}  // namespace Halvic::Tsv
