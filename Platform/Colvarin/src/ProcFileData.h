// Characterisation data as the layer holds it, and the process that interpolates a measured grid.
#pragma once

#include <string>
#include <vector>

#include "ColourMath.h"
#include "Process.h"

class TProcFileData {
public:
    struct Series {
        int inks = 0;
        std::vector<int> resolutions;
        bool extended = false;
        int end = 0; // last patch, the white counted as 0
    };
    int inks = 0;
    int inkSet = -1;
    bool hasWhite = false;
    Colvarin::Triple white{};
    std::vector<Series> series;
    std::vector<std::vector<double>> device; // fractions, 1.0 no ink
    std::vector<Colvarin::Triple> xyz;       // empty: no measurements
};

namespace Colvarin {

// Patches per series allowed in data; larger counts are refused before memory is taken.
constexpr long kMaxDataPatches = 1L << 20;

// Sets the series' ends and checks that their blocks hold exactly the patches, extended series
// last. False with a text.
bool finishSeries(TProcFileData& data, std::string& error);

// levels: per channel the percentages of its grid levels, ascending; xyz: the grid's colours
// with channel 0 fastest.
std::shared_ptr<TProc> makeGridProcess(ProcessDescription description, std::vector<std::vector<double>> levels,
                                       std::vector<Triple> xyz);

} // namespace Colvarin
