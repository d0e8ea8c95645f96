// The table of units for lengths, font sizes, strokes, rulings and resolutions, areas and volumes.
#include "UnitTable.h"

namespace Babblor {
namespace {

constexpr double kInch = 0.0254;

const UnitEntry kUnits[] = {
    {"m", {nullptr, nullptr, nullptr}, 1, 1.0},
    {"cm", {nullptr, nullptr, nullptr}, 1, 0.01},
    {"mm", {nullptr, nullptr, nullptr}, 1, 0.001},
    {"\xC2\xB5m", {"um", "\xCE\xBCm", nullptr}, 1, 1e-6},
    {"in", {"inch", "\"", nullptr}, 1, kInch},
    {"pt", {nullptr, nullptr, nullptr}, 1, kInch / 72.0},
    {"pc", {"pica", nullptr, nullptr}, 1, kInch / 6.0},
    // Anilox cell volume per area is a length: 1 cm³/m² is 1 µm.
    {"cm\xC2\xB3/m\xC2\xB2", {"cm3/m2", nullptr, nullptr}, 1, 1e-6},
    {"BCM", {"bcm", nullptr, nullptr}, 1, 1e-9 / (kInch * kInch)},
    {"dpi", {"ppi", nullptr, nullptr}, -1, 1.0 / kInch},
    {"dpcm", {nullptr, nullptr, nullptr}, -1, 100.0},
    {"lpi", {nullptr, nullptr, nullptr}, -1, 1.0 / kInch},
    {"lpcm", {"l/cm", nullptr, nullptr}, -1, 100.0},
    {"m\xC2\xB2", {"m2", nullptr, nullptr}, 2, 1.0},
    {"cm\xC2\xB2", {"cm2", nullptr, nullptr}, 2, 1e-4},
    {"mm\xC2\xB2", {"mm2", nullptr, nullptr}, 2, 1e-6},
    {"in\xC2\xB2", {"in2", nullptr, nullptr}, 2, kInch * kInch},
    {"l", {"L", nullptr, nullptr}, 3, 1e-3},
    {"ml", {"mL", nullptr, nullptr}, 3, 1e-6},
    {"cm\xC2\xB3", {"cm3", nullptr, nullptr}, 3, 1e-6},
    {"mm\xC2\xB3", {"mm3", nullptr, nullptr}, 3, 1e-9},
    {"in\xC2\xB3", {"in3", nullptr, nullptr}, 3, kInch * kInch * kInch},
};

constexpr std::size_t kUnitCount = sizeof(kUnits) / sizeof(kUnits[0]);

}  // namespace

const UnitEntry* unitTable() { return kUnits; }
std::size_t unitCount() { return kUnitCount; }

int findUnit(const std::string& text)
{
    for (std::size_t i = 0; i < kUnitCount; ++i) {
        if (text == kUnits[i].symbol)
            return static_cast<int>(i);
        for (const char* spelling : kUnits[i].spellings)
            if (spelling && text == spelling)
                return static_cast<int>(i);
    }
    return -1;
}

std::size_t matchUnit(const std::string& text, std::size_t pos, int& index)
{
    std::size_t best = 0;
    index = -1;
    auto consider = [&](const char* spelling, std::size_t i) {
        const std::string s(spelling);
        if (s.size() > best && text.compare(pos, s.size(), s) == 0) {
            best = s.size();
            index = static_cast<int>(i);
        }
    };
    for (std::size_t i = 0; i < kUnitCount; ++i) {
        consider(kUnits[i].symbol, i);
        for (const char* spelling : kUnits[i].spellings)
            if (spelling)
                consider(spelling, i);
    }
    return best;
}

}  // namespace Babblor
