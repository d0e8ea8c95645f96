// A rectangular block of chart cells, each holding at most one sample number, with the map from
// sample number to grid position.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <Ivrolek/Values.h>
#include <Ostrivo/MeasurementListing.h>

namespace Measure {

class Pattern {
public:
    // Walks the pattern's samples in ascending sample number.
    class Iterator final : public Measure::Iterator {
    public:
        using Entry = std::map<unsigned int, Position>::const_iterator;
        Iterator() : Measure::Iterator(false) {}
        Iterator(Entry current, Entry last) : Measure::Iterator(true), m_current(current), m_end(last) {}
        Iterator(const Iterator& other) = default;
        Iterator& operator=(const Iterator& other) = default;
        ~Iterator() = default;
        bool end() const override { return !valid() || m_current == m_end; }
        Iterator& operator++()
        {
            ++m_current;
            return *this;
        }
        unsigned int sampleNr() const { return m_current->first; }
        const Position& position() const { return m_current->second; }

    private:
        Entry m_current;
        Entry m_end;
    };

    // From a sample listing's positions (and index list when it has one).
    explicit Pattern(const TMeasurementDataSet& data);
    // count consecutive samples from `first`, row by row, right to left when asked.
    Pattern(unsigned int rows, unsigned int columns, unsigned int rowOffset, unsigned int columnOffset,
            bool rightToLeft, unsigned int first, unsigned int count);
    // The sub-patterns stacked below each other.
    explicit Pattern(const std::vector<std::shared_ptr<Pattern>>& subPatterns);

    // Swaps rows and columns (offsets are 0 in the merged patterns it is used on).
    void rotate();
    // The cell's sample number; 123456 outside the block or for an invalid position.
    unsigned int sample(const Position& position) const;
    const Position& position(unsigned int sampleNr) const;
    Iterator begin() const { return Iterator(m_positions.begin(), m_positions.end()); }
    bool empty() const { return m_positions.empty(); }

    int error() const { return m_error; }
    unsigned int nrRows() const { return m_nrRows; }
    unsigned int nrColumns() const { return m_nrColumns; }
    unsigned int rowOffset() const { return m_rowOffset; }
    unsigned int columnOffset() const { return m_columnOffset; }

private:
    void fail(int code, const char* message);
    void allocateCells();
    // Writes a cell when it lies inside the block; false when it does not.
    bool setCell(unsigned int column, unsigned int row, unsigned int sampleNr);

    int m_error = 0;
    unsigned int m_nrRows = 0;
    unsigned int m_nrColumns = 0;
    unsigned int m_rowOffset = 0;
    unsigned int m_columnOffset = 0;
    std::map<unsigned int, Position> m_positions;
    std::vector<unsigned int> m_cells; // column after column, m_nrRows each
};

} // namespace Measure
