// The min-dot vocabulary: patch kinds, dot technologies, populations, tone value formulas,
// screen technologies and patches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <Lumidra/Lumidra_export.h>

namespace Lumidra {

enum PatchType : std::int32_t { Paper = 0, Solid = 1, SolidQOR = 2, Screened = 3 };

enum DotTechnology : std::int32_t { NoDotTechnology = 0, Prismel = 1, PrismelC = 2 };

// Population factors 1.0, 0.5 and 0.25.
enum DotPopulation : std::int32_t { Population100 = 0, Population50 = 1, Population25 = 2 };

enum ToneValueFormula : std::int32_t { Density = 0, SqrtDeltaE = 1, SCTV = 2 };

// A dot technology with its S and R numbers; sNumber 0 is the base technology (no S and R).
struct LUMIDRA_EXPORT ScreenTechnology {
    DotTechnology dotTechnology = NoDotTechnology;
    std::uint32_t sNumber = 0;
    std::uint32_t rNumber = 1;

    // rNumber counts only where sNumber is not 0.
    bool operator==(const ScreenTechnology& other) const;
    bool operator!=(const ScreenTechnology& other) const { return !(*this == other); }
    // dotTechnology, then sNumber, then rNumber, ascending.
    bool operator<(const ScreenTechnology& other) const;
};

struct Patch {
    PatchType patchType = Paper;
    ScreenTechnology screenTechnology;
    std::uint32_t minDot = 0;
    DotPopulation dotPopulation = Population100;
    bool protection = false;
};

struct LabValue {
    double L = 0.0;
    double a = 0.0;
    double b = 0.0;
};

struct XYZValue {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

struct MinDotStrip {
    ScreenTechnology screenTechnology;
    DotPopulation dotPopulation = Population100;
    bool protection = false;
    std::vector<std::uint32_t> minDots; // ascending
};

struct Preferences {
    std::int32_t densityStandard = 0; // a density standard of the colour kernel
};

// "PRISMEL", "PRISMEL C", optionally followed by " S<n>R<m>" (case and blanks free).
// Throws LumidraException "Invalid screentechnology : <name>".
LUMIDRA_EXPORT ScreenTechnology TechnologyNameToScreenTechnology(const std::string& name);
// "PRISMEL" or "PRISMEL C", with " S<n>R<m>" when both numbers are not 0.
LUMIDRA_EXPORT std::string ScreenTechnologyToTechnologyName(const ScreenTechnology& technology);

} // namespace Lumidra
