// The tab-separated reader of the screen tables.
#include "TsvTable.h"

#include <Quarnibel/ScreenSelectionException.h>

#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>
#include <NumberText/NumberText.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Halvic::Tsv {

const char* const kTableMissing = "hvn.scrsel_table_missing";
const char* const kTableMalformed = "hvn.scrsel_table_malformed";

namespace {

std::vector<std::string> split(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            out += NumberText::format("\\x%02x", c);
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

}  // namespace

std::string place(const std::string& file, unsigned line, std::size_t column, const std::string& columnName)
{
    std::string text = file + ", line " + std::to_string(line);
    if (column > 0) {
        text += ", column " + std::to_string(column);
        if (!columnName.empty())
            text += " (" + columnName + ")";
    }
    return text;
}

Table Table::read(const std::string& path, const std::vector<std::string>& requiredColumns)
{
    // Without waiting: the screen tables lie in a shared folder, where a named pipe would block.
    Fylgrin::RegularFileStream in(path);
    if (!in)
        throw ScreenSelectionException(kTableMissing, path + ": cannot be opened");
    // Read whole, under the bound of every whole-file read.
    std::string bytes, error;
    if (!Fylgrin::readRegularFile(path, bytes, &error))
        throw ScreenSelectionException(kTableMissing, path + ": read error (" + error + ")");
    return parse(path, bytes, requiredColumns);
}

Table Table::parse(const std::string& name, std::string_view bytes, const std::vector<std::string>& requiredColumns)
{
    Table table;
    table.m_name = name;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    bool haveHeader = false;
    unsigned lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::vector<std::string> cells = split(line);
        if (!haveHeader) {
            if (lineNumber != 1)
                throw ScreenSelectionException(kTableMalformed, place(name, 1, 0, {}) + ": the header row is empty");
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i].empty())
                    throw ScreenSelectionException(kTableMalformed, place(name, 1, i + 1, {}) + ": empty column name");
                for (std::size_t j = 0; j < i; ++j)
                    if (cells[j] == cells[i])
                        throw ScreenSelectionException(kTableMalformed, place(name, 1, i + 1, cells[i]) +
                                                                            ": duplicate column");
            }
            table.m_header = std::move(cells);
            haveHeader = true;
            for (const std::string& column : requiredColumns)
                if (table.column(column) < 0)
                    throw ScreenSelectionException(kTableMalformed,
                                                   place(name, 1, 0, {}) + ": missing column " + quoted(column));
            continue;
        }
        const std::size_t expected = table.m_header.size();
        if (cells.size() < expected)
            throw ScreenSelectionException(
                kTableMalformed, place(name, lineNumber, cells.size() + 1, table.m_header[cells.size()]) +
                                     ": short row, " + std::to_string(cells.size()) + " of " +
                                     std::to_string(expected) + " fields");
        if (cells.size() > expected)
            throw ScreenSelectionException(kTableMalformed, place(name, lineNumber, expected + 1, {}) +
                                                                ": long row, " + std::to_string(cells.size()) +
                                                                " of " + std::to_string(expected) + " fields");
        table.m_rows.push_back({lineNumber, std::move(cells)});
    }
    if (!haveHeader)
        throw ScreenSelectionException(kTableMalformed, place(name, 1, 0, {}) + ": no header row");
    return table;
}

int Table::column(const std::string& name) const
{
    for (std::size_t i = 0; i < m_header.size(); ++i)
        if (m_header[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::size_t Table::required(const std::string& name) const
{
    return static_cast<std::size_t>(column(name));
}

void Table::fail(std::size_t row, std::size_t column, const std::string& what) const
{
    throw ScreenSelectionException(kTableMalformed,
                                   place(m_name, m_rows[row].line, column + 1, m_header[column]) + ": " + what);
}

unsigned Table::unsignedNumber(std::size_t row, std::size_t column) const
{
    const std::string& cell = text(row, column);
    unsigned long long value = 0;
    bool ok = !cell.empty() && cell.size() <= 10;
    for (char c : cell) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (!ok || value > 0xFFFFFFFFull)
        fail(row, column, "not an unsigned number: " + quoted(cell));
    return static_cast<unsigned>(value);
}

float Table::realNumber(std::size_t row, std::size_t column) const
{
    const std::string& cell = text(row, column);
    double value = 0.0;
    if (!NumberText::parseDouble(cell, value) || !std::isfinite(value) || std::fabs(value) > FLT_MAX)
        fail(row, column, "not a number: " + quoted(cell));
    return static_cast<float>(value);
}

bool Table::flag(std::size_t row, std::size_t column) const
{
    std::string cell = text(row, column);
    for (char& c : cell)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (cell == "true")
        return true;
    if (cell == "false")
        return false;
    fail(row, column, "not true or false: " + quoted(text(row, column)));
}

}  // namespace Halvic::Tsv
