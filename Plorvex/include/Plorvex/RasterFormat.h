// The format a processor works with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RasterOutput {

struct RasterFormat {
    std::int32_t width = 0;
    std::int32_t height = 0;
    double xResolution = 0.0;
    double yResolution = 0.0;
    std::uint32_t bitsPerComponent = 0;
    std::uint32_t planar = 0;
    // Carried with the format for the client; the framework reads neither.
    std::uint32_t formatWord = 0;
    std::vector<std::string> auxiliaryRecords;
};

} // namespace RasterOutput
