// A unit of the unit table: its symbol and the power of length it measures.
#pragma once

#include <Babblor/Babblor_export.h>

#include <boost/optional.hpp>

#include <string>
#include <vector>

namespace Babblor {

class BABBLOR_EXPORT Unit {
public:
    // The plain number: no unit, dimension 0.
    Unit();
    // The unit written with this symbol or one of its spellings ("mm", "in", "µm", "um",
    // "mm²", "mm2", "dpi" ...); throws std::invalid_argument for a symbol the table lacks.
    explicit Unit(const std::string& symbol);

    // The unit for a symbol, or nothing when the table has none.
    static boost::optional<Unit> Find(const std::string& symbol);
    // Every unit of the table, the plain number excluded.
    static std::vector<Unit> All();

    bool IsPlainNumber() const { return m_index < 0; }
    // The symbol written after a number ("" for the plain number).
    std::string GetSymbol() const;
    // The power of length: 0 plain number, 1 length, -1 inverse length (resolution, ruling),
    // 2 area, 3 volume. Units of the same dimension convert into each other.
    int GetDimension() const;
    // The size of one unit in metres raised to the dimension (1 mm -> 0.001, 1 dpi -> 39.37...).
    double GetFactor() const;

    bool operator==(const Unit& other) const { return m_index == other.m_index; }
    bool operator!=(const Unit& other) const { return m_index != other.m_index; }

private:
    explicit Unit(int index) : m_index(index) {}
    int m_index;
};

}  // namespace Babblor
