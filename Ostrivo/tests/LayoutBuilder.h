// A small fixture that builds layouts with only the arguments a test cares about.
#pragma once

#include <memory>

#include <Ostrivo/TLayout.h>

namespace OstrivoTest {

struct LayoutBuilder {
    std::string name = "test";
    int nrInks = 4;
    int nrSpa = -1;
    bool readOnly = true;
    int external = 0;
    std::set<Ostrivo::LayoutType> types;
    const char* spectro = nullptr;
    int nrSeries = -1;
    std::vector<int> keys, nrSteps, nrResol;
    std::vector<double> values, gradSteps;
    int inkSet = -1;
    int nrPatches = 0;
    std::vector<double> patches, referenceLab;
    const TCgats* chart = nullptr;
    const TCMS::TLayoutInfo* info = nullptr;

    std::shared_ptr<Ostrivo::TLayout> build() const;
};

// The patches as rows, for comparing whole lists.
std::vector<std::vector<double>> patchesOf(const Ostrivo::TLayout& layout);

} // namespace OstrivoTest
