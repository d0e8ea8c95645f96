// What the CIP3 painter reads of a sheet and of a printed side.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RasterOutput {

// Keys in byte order, a key that is a prefix of another first.
using CIP3ParameterMap = std::map<std::string, std::string>;

struct CIP3SheetParameters {
    std::string jobName;
    std::string sheetName;
    // 0 mm, 1 cm, 2 inch, 3 point.
    int extentUnits = 3;
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    // Written verbatim as "/key value def"; "CIP3AdmPSExtent" replaces the computed extent.
    CIP3ParameterMap optionalParameters;
};

struct CIP3SurfaceParameters {
    // 0 front, any other value back.
    std::uint32_t side = 0;
    std::vector<std::string> separationNames;
    CIP3ParameterMap surfaceParameters;
};

} // namespace RasterOutput
