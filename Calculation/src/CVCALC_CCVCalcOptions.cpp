// Calculation options and their packed extra-options word.
#include <Brimtal/CVCALC_CCVCalcOptions.h>

#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "EnvironmentSettings_i.h"

namespace CorvaneCalculator {

const char* const CVCALC_CCVCalcOptions::scGrayBalanceAims[3] = {"NONE", "HALF", "FULL"};

namespace {

// A fraction as whole percent, rounded half up.
int percent(double fraction) { return static_cast<int>(fraction * 100.0 + 0.5); }

std::string format(const char* pattern, double value)
{
    char buffer[160];
    cvcalc_snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

} // namespace

CVCALC_CCVCalcOptions::CVCALC_CCVCalcOptions() { SetDefaults(); }

CVCALC_CCVCalcOptions::CVCALC_CCVCalcOptions(const EGreyBalanceAim& aim, int extraCalcOptions)
{
    SetDefaults();
    grayBalanceAim = aim;
    if (extraCalcOptions < 0) {
        fitPowerMode = readEnvironmentInt("CVCALC_FITPOWERMODE", 2);
        return;
    }
    fitPowerMode = (extraCalcOptions & 1) ? 1 : 2;
    if (extraCalcOptions & 2)
        fitPowerMode += 100;
    grayFinderMode = (extraCalcOptions >> 2) & 1;
    grayFeatherMode = static_cast<EGreyControlMode>((extraCalcOptions >> 3) & 1);
    const int start = (extraCalcOptions >> 8) & 0xFF;
    if (start > 0)
        grayFeatherOffStart = (start - 1) / 100.0;
    const int end = extraCalcOptions >> 16;
    if (end > 0)
        grayFeatherOffEnd = (end - 1) / 100.0;
}

CVCALC_CCVCalcOptions::CVCALC_CCVCalcOptions(const CVCALC_CCVCalcOptions& other) { *this = other; }

CVCALC_CCVCalcOptions& CVCALC_CCVCalcOptions::operator=(const CVCALC_CCVCalcOptions& other)
{
    grayBalanceAim = other.grayBalanceAim;
    smoothFactorMin = other.smoothFactorMin;
    smoothFactorMax = other.smoothFactorMax;
    grayFeatherOffStart = other.grayFeatherOffStart;
    grayFeatherOffEnd = other.grayFeatherOffEnd;
    grayFinderMode = other.grayFinderMode;
    grayFeatherMode = other.grayFeatherMode;
    fitPowerMode = other.fitPowerMode;
    grayTargetDeltasFromProfile = other.grayTargetDeltasFromProfile;
    grayTargetDeltasFromMeasuredSolids = other.grayTargetDeltasFromMeasuredSolids;
    return *this;
}

bool CVCALC_CCVCalcOptions::operator==(const CVCALC_CCVCalcOptions& other) const
{
    return toString(1) == other.toString(1);
}

void CVCALC_CCVCalcOptions::SetDefaults()
{
    grayBalanceAim = eGreyBalanceAimNone;
    fitPowerMode = 1;
    smoothFactorMin = readEnvironmentDouble("CVCALC_SMOOTHFACTOR_MIN", 0.03);
    smoothFactorMax = readEnvironmentDouble("CVCALC_SMOOTHFACTOR_MAX", 0.05);
    grayTargetDeltasFromProfile = readEnvironmentInt("CVCALC_GRAYTARGET_CALC_DELTAS_FROM_PROFILE", 0);
    grayTargetDeltasFromMeasuredSolids =
        readEnvironmentInt("CVCALC_GRAYTARGET_CALC_DELTAS_FROM_MEASURED_SOLIDS", 1);
    grayFeatherOffStart = 0.5;
    grayFeatherOffEnd = 1.0;
    grayFinderMode = 1;
    grayFeatherMode = eGreyControlLinearToSolid;
}

std::string CVCALC_CCVCalcOptions::toString(int detailLevel, const char*) const
{
    if (detailLevel <= 0)
        return std::string();
    std::string text = "Gray balance control:<br/>\n";
    const double start = grayFeatherOffStart * 100.0;
    const double end = grayFeatherOffEnd * 100.0;
    if (grayFeatherMode == eGreyControlLinearToSolid) {
        text += " CIE a*,b* aim values linearly from Paper to 0,0 at 100CMY.<br/>\n";
        char buffer[200];
        cvcalc_snprintf(buffer, sizeof buffer,
                        " Gray correction: feather-off starting at %.0f%%, gray correction ends at "
                        "%.0f%%.<br/>\n",
                        start, end);
        text += buffer;
    } else if (grayFeatherMode == eGreyControlNeutralUntilStart) {
        text += format(" CIE a*,b* aim values linearly from paper to 0,0 until %.0f%% gray.<br/>\n",
                       start);
        text += format(" From %.0f%% gray onwards aim values linearly increasing to a,b 100CMY.<br/>\n",
                       start);
        text += format(" Gray correction: feather off starting at %.0f%%.<br/>\n", end);
    }
    return text;
}

int CVCALC_CCVCalcOptions::calculateExtraCalcOptionsFlag() const
{
    int word = ((percent(grayFeatherOffStart) + 1) << 8) | ((percent(grayFeatherOffEnd) + 1) << 16);
    if (grayFeatherMode == eGreyControlNeutralUntilStart)
        word |= 8;
    if (grayFinderMode == 1)
        word |= 4;
    if (fitPowerMode >= 100)
        word |= 2;
    return word | (fitPowerMode & 1);
}

ECorvaneMatchWeightingOption CVCALC_CCVCalcOptions::GetCVMatchWeighting() const
{
    return static_cast<ECorvaneMatchWeightingOption>(1 - (fitPowerMode & 1));
}

void CVCALC_CCVCalcOptions::GetGrayShiftCalcuationOptions(int& fromMeasuredSolids,
                                                          int& fromProfile) const
{
    fromMeasuredSolids = grayTargetDeltasFromMeasuredSolids;
    fromProfile = grayTargetDeltasFromProfile;
}

} // namespace CorvaneCalculator
