// Patterns from sample listings, from consecutive samples and from merged sub-patterns.
#include "Pattern.h"

#include <algorithm>
#include <stdexcept>

#include <Ivrolek/Sample.h>

#include "ErrorLog.h"

namespace Measure {
namespace {
// Far beyond any chart; larger blocks are refused instead of allocated.
constexpr unsigned long long kMaxCells = 1ull << 24;
} // namespace

void Pattern::fail(int code, const char* message)
{
    m_error = code;
    logError(message);
}

void Pattern::allocateCells()
{
    const unsigned long long cells = static_cast<unsigned long long>(m_nrRows) * m_nrColumns;
    if (cells > kMaxCells)
        throw std::length_error("pattern too large");
    m_cells.assign(static_cast<std::size_t>(cells), Sample::invalidNr());
}

bool Pattern::setCell(unsigned int column, unsigned int row, unsigned int sampleNr)
{
    if (column >= m_nrColumns || row >= m_nrRows)
        return false;
    m_cells[static_cast<std::size_t>(column) * m_nrRows + row] = sampleNr;
    return true;
}

Pattern::Pattern(const TMeasurementDataSet& data)
{
    if (!data.errorText.empty()) {
        fail(1, "Error creating Measure::Pattern: invalid measurement data");
        return;
    }
    const bool indexed = !data.sampleIndexList.empty();
    const std::size_t n = indexed ? data.sampleIndexList.size() : data.positions.size();
    if (indexed && data.positions.size() < n) {
        fail(1, "Error creating Measure::Pattern: inconsistency between sample map and position info size");
        return;
    }
    if (n == 0) {
        fail(2, "Error creating Measure::Pattern: no position info");
        return;
    }
    if (data.nrColumns <= 0 || data.nrRows <= 0) {
        fail(4, "Error creating Measure::Pattern: invalid dimensions");
        return;
    }
    m_nrColumns = static_cast<unsigned int>(data.nrColumns);
    m_nrRows = static_cast<unsigned int>(data.nrRows);
    try {
        allocateCells();
        for (std::size_t i = 0; i < n; ++i) {
            const int column = data.positions[i].first;
            const int row = data.positions[i].second;
            const unsigned int s =
                indexed ? static_cast<unsigned int>(data.sampleIndexList[i]) : static_cast<unsigned int>(i);
            // A position outside the listed grid would lie past the cells: refused.
            if (column < 0 || row < 0 ||
                !setCell(static_cast<unsigned int>(column), static_cast<unsigned int>(row), s))
                throw std::out_of_range("position outside the grid");
            m_positions.emplace(s,
                                Position(static_cast<unsigned int>(column), static_cast<unsigned int>(row)));
        }
    } catch (const std::exception&) {
        fail(3, "Error creating Measure::Pattern: exception loading sample map");
    }
}

Pattern::Pattern(unsigned int rows, unsigned int columns, unsigned int rowOffset, unsigned int columnOffset,
                 bool rightToLeft, unsigned int first, unsigned int count)
    : m_nrRows(rows), m_nrColumns(columns), m_rowOffset(rowOffset), m_columnOffset(columnOffset)
{
    if (rows == 0 || columns == 0 || static_cast<unsigned long long>(rows) * columns > kMaxCells) {
        m_nrRows = m_nrColumns = 0;
        {
            fail(4, "Error creating Measure::Pattern: invalid dimensions");
            return;
        }
    }
    allocateCells();
    const unsigned long long capacity = static_cast<unsigned long long>(rows) * columns;
    const unsigned long long filled = std::min<unsigned long long>(count, capacity);
    unsigned int row = 0;
    unsigned int column = rightToLeft ? columns - 1 : 0;
    for (unsigned long long k = 0; k < filled; ++k) {
        const unsigned int s = first + static_cast<unsigned int>(k);
        m_positions.emplace(s, Position(columnOffset + column, rowOffset + row));
        setCell(column, row, s);
        if (!rightToLeft) {
            if (++column == columns) {
                column = 0;
                ++row;
            }
        } else if (column == 0) {
            column = columns - 1;
            ++row;
        } else {
            --column;
        }
    }
    if (count > capacity)
        fail(5, "Error creating Measure::Pattern: nr samples mismatch");
}

Pattern::Pattern(const std::vector<std::shared_ptr<Pattern>>& subPatterns)
{
    for (const auto& sub : subPatterns) {
        if (sub->error() != 0) {
            m_error = sub->error();
            logError("Error creating Measure::Pattern: error in subpattern list");
        }
    }
    if (subPatterns.empty())
        return;
    m_rowOffset = subPatterns.front()->m_rowOffset;
    m_columnOffset = subPatterns.front()->m_columnOffset;
    unsigned long long rows = 0;
    for (const auto& sub : subPatterns) {
        m_nrColumns = std::max(m_nrColumns, sub->m_nrColumns);
        rows += sub->m_nrRows;
    }
    if (rows * m_nrColumns > kMaxCells) {
        m_nrRows = m_nrColumns = 0;
        {
            fail(4, "Error creating Measure::Pattern: invalid dimensions");
            return;
        }
    }
    m_nrRows = static_cast<unsigned int>(rows);
    allocateCells();
    unsigned int before = 0;
    for (const auto& sub : subPatterns) {
        for (const auto& entry : sub->m_positions) {
            const Position moved(entry.second.x(), entry.second.y() + before);
            // A sub-pattern placed left of or above the first one has no cell here.
            if (moved.x() < m_columnOffset || moved.y() < m_rowOffset ||
                !setCell(moved.x() - m_columnOffset, moved.y() - m_rowOffset, entry.first)) {
                fail(3, "Error creating Measure::Pattern: exception loading sample map");
                continue;
            }
            m_positions.emplace(entry.first, moved);
        }
        before += sub->m_nrRows;
    }
}

void Pattern::rotate()
{
    std::vector<unsigned int> cells(m_cells.size(), Sample::invalidNr());
    // Old cell (column c, row r) becomes new cell (column r, row c); the new block has
    // m_nrColumns rows.
    for (unsigned int c = 0; c < m_nrColumns; ++c)
        for (unsigned int r = 0; r < m_nrRows; ++r)
            cells[static_cast<std::size_t>(r) * m_nrColumns + c] =
                m_cells[static_cast<std::size_t>(c) * m_nrRows + r];
    m_cells.swap(cells);
    std::swap(m_nrRows, m_nrColumns);
    std::swap(m_rowOffset, m_columnOffset);
    for (auto& entry : m_positions)
        entry.second = Position(entry.second.y(), entry.second.x());
}

unsigned int Pattern::sample(const Position& position) const
{
    if (!position.valid() || position.x() < m_columnOffset || position.y() < m_rowOffset)
        return Sample::invalidNr();
    const unsigned int column = position.x() - m_columnOffset;
    const unsigned int row = position.y() - m_rowOffset;
    if (column >= m_nrColumns || row >= m_nrRows)
        return Sample::invalidNr();
    return m_cells[static_cast<std::size_t>(column) * m_nrRows + row];
}

const Position& Pattern::position(unsigned int sampleNr) const
{
    const auto found = m_positions.find(sampleNr);
    return found == m_positions.end() ? Position::invalid() : found->second;
}

} // namespace Measure
