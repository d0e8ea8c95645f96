// Fuzz entry point over the wizard state reader: any bytes read without a crash, and what the
// reader made of them writes and reads back to the same fields.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Halvic::HVN_PrintingCondition read;
    Halvic::readWizardStateText(in, read);

    std::ostringstream out;
    Halvic::writeWizardStateText(read, out);
    std::istringstream again(out.str());
    Halvic::HVN_PrintingCondition back;
    Halvic::readWizardStateText(again, back);
    // A carriage return left inside a value is written as a blank; all else comes back exactly.
    const auto written = [](std::string value) {
        std::replace(value.begin(), value.end(), '\r', ' ');
        return value;
    };
    if (back.indexSelectedForLinearizing != read.indexSelectedForLinearizing ||
        back.browseLocation != written(read.browseLocation) || back.reviewScreenPatches != read.reviewScreenPatches ||
        back.selectedScreenTechnology != written(read.selectedScreenTechnology))
        std::abort();
    return 0;
}
