#include <HalvornWizard/HVN_WizardRules.h>

#include <cmath>

namespace Halvic {

bool isLinearizedInk(const PrintingConditionPrintUnit& unit) { return !unit.screenName.empty(); }

int dotPopulationCode(double value)
{
    const double values[] = {1.0, 0.5, 0.25};
    for (int code = 0; code < 3; ++code)
        if (std::fabs(value - values[code]) < 0.00001)
            return code;
    return 0;
}

double dotPopulationValue(int code)
{
    if (code == 1)
        return 0.5;
    if (code == 2)
        return 0.25;
    return 1.0;
}

}  // namespace Halvic
