// One ink of the printing condition's list of inks to linearise: the matching screen condition
// and the chosen screen technology with its dot population, minimum dot and tone value.
#pragma once

#include <Quarnibel/ScreenSelectionTypes.h>

#include <string>

namespace Halvic {

class HVN_InkLinearization {
public:
    void setMatchingCondition(const PrintingCondition& condition) { matchingCondition = condition; }
    PrintingCondition getMatchingCondition() const { return matchingCondition; }

    void setScreenTechnology(std::string technology, float population, int minimumDot, double tone)
    {
        screenTechnology = std::move(technology);
        dotPopulation = population;
        minDot = minimumDot;
        toneValue = tone;
    }
    std::string getScreenTechnology() const { return screenTechnology; }
    float getDotPopulation() const { return dotPopulation; }
    int getMinDot() const { return minDot; }
    double getToneValue() const { return toneValue; }

private:
    PrintingCondition matchingCondition;
    std::string screenTechnology;
    float dotPopulation = 1.0f;  // 1.0, 0.5 or 0.25
    int minDot = 0;              // pixels at the chart's output resolution
    double toneValue = 0.0;      // fraction
};

}  // namespace Halvic
