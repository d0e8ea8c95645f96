// The layout fixture.
#include "LayoutBuilder.h"

namespace OstrivoTest {

std::shared_ptr<Ostrivo::TLayout> LayoutBuilder::build() const
{
    return std::make_shared<Ostrivo::TLayout>(name, name, nrInks, -1, nrSpa, readOnly, external, 0,
                                              std::vector<std::string>(), "", types, spectro, nullptr, -1, -1,
                                              std::make_pair(0, -1), -1, nrSeries, keys, nrSteps, nrResol, values,
                                              gradSteps, inkSet, nrPatches, patches, referenceLab, chart, info);
}

std::vector<std::vector<double>> patchesOf(const Ostrivo::TLayout& layout)
{
    return layout.GetPatches();
}

} // namespace OstrivoTest
