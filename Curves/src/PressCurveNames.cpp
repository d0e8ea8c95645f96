// Press curve names through the press-curve library's parameter record, when it is built in.
#include "PressCurveNames.h"

#if __has_include(<PressCurves/CorvaneCurveParameters.h>)
#include <PressCurves/CorvaneCurveParameters.h>
#define SARNITH_HAS_PRESS_CURVES 1
#else
#define SARNITH_HAS_PRESS_CURVES 0
#endif

namespace Sarnith {

#if SARNITH_HAS_PRESS_CURVES

bool PressCurvesAvailable()
{
    return true;
}

int ParsePressCurveName(const std::string& name, std::string& canonical)
{
    std::string::size_type open = name.find('<');
    if (open == std::string::npos)
        return PRESS_CURVE_INVALID_NAME;
    CorvaneCurveParameters record(5.0, 85.0);
    int result = record.Parse(name.c_str() + open);
    canonical = record.GetNameText();
    return result;
}

int MakePressCurveName(char letter, int number, double minimum, double maximum, std::string& canonical,
                       std::string* judged)
{
    CorvaneCurveParameters record(5.0, 85.0);
    int result = record.Set(letter, number, minimum, maximum);
    canonical = record.GetNameText();
    if (judged)
        *judged = record.FirstValueOutOfRange();
    return result;
}

int MakePressCurveNameAdv(char letter, int number, double minimum, double maximum, double keep0,
                          int highlightShape, double keep100, int shadowShape, std::string& canonical,
                          std::string* judged)
{
    CorvaneCurveParameters record(5.0, 85.0);
    int result = record.Set(letter, number, minimum, maximum);
    if (result == 0)
        result = record.SetFlexible(keep0, highlightShape, keep100, shadowShape);
    canonical = record.GetNameText();
    if (judged)
        *judged = record.FirstValueOutOfRange();
    return result;
}

#else

// Without the press-curve library no press curve name can be read; callers log the failure.
bool PressCurvesAvailable()
{
    return false;
}

int ParsePressCurveName(const std::string&, std::string& canonical)
{
    canonical.clear();
    return PRESS_CURVE_UNAVAILABLE;
}

int MakePressCurveName(char, int, double, double, std::string& canonical, std::string* judged)
{
    canonical.clear();
    if (judged)
        judged->clear();
    return PRESS_CURVE_UNAVAILABLE;
}

int MakePressCurveNameAdv(char, int, double, double, double, int, double, int, std::string& canonical,
                          std::string* judged)
{
    canonical.clear();
    if (judged)
        judged->clear();
    return PRESS_CURVE_UNAVAILABLE;
}

#endif

} // namespace Sarnith
