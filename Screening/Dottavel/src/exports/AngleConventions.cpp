// Angle conventions and the dot-code families behind them.
#include <Dottavel/AngleConventions.h>
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>
#include <Dottavel/ScreensContainer.h>

#include <cmath>
#include <mutex>

namespace Screening {

double convertAngleConvention(double angle, int period)
{
    const bool negative = angle < 0;
    double a = std::fabs(angle);
    const double p = period == 90 ? 90.0 : 180.0;
    if (a > p)
        a = std::fmod(a, p);
    if (a >= 7 && a <= 172 && a == std::floor(a) && static_cast<long>(a - 7) % 15 == 0)
        a += 0.5;
    const double r = p - a;
    return negative ? -r : r;
}

int dotCodeFamily(const std::string& dotCode)
{
    struct Family {
        int family;
        const char* const* codes;
    };
    static const char* const k2[] = {"l", "qvxdia35", "qvxell35", "x0", "x1", "x2", "x3", "x4", nullptr};
    static const char* const k1a[] = {"qvxeuc", "qvxround", "c", "cw", "cwn", "rw", "rwn", "fw", "fwn", "ew", "ewn",
                                      "cs", "cs14", "cs14h", "cs19", "cs19h", "cs25", "cs25h", "cs36", "cs36h", "cs4",
                                      "cs4h", "cs45", "cs45h", "cs9", "cs9h", "s", "cd0", "co", "cd1", "g", "h", "b",
                                      "t", "conporvell", "conporvellccw", "conostrum", "conostrumccw", "connorvagel",
                                      "c1", "c2", "c3", nullptr};
    static const char* const k0[] = {"m", "mf", "mfold", "o", "o2", "fm", "d", "e", nullptr};
    static const char* const k1b[] = {"f", "r", nullptr};
    static const char* const k3[] = {"wdv1", "wdv2", "wdv3", "wdv4", "wdv5", nullptr};
    static const char* const k4[] = {"k", "q", "x", nullptr};
    static const char* const k1c[] = {"zandor", nullptr};
    static const Family kFamilies[] = {{2, k2}, {1, k1a}, {0, k0}, {1, k1b}, {3, k3}, {4, k4}, {1, k1c}};
    std::string lower = dotCode;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const Family& f : kFamilies)
        for (const char* const* code = f.codes; *code != nullptr; ++code)
            if (lower == *code)
                return f.family;
    return 5;
}

CCWAngleSupport determineCCWAngleSupport(const std::string& dotCode, const std::string& resourceFolder, int period)
{
    if (period == 180)
        return kCCWNone;
    const auto fromFamily = [](int family) {
        if (family == 0 || family == 1)
            return kCCWMirrorAngle;
        return family == 2 ? kCCWNone : kCCWOriented;
    };
    const int family = dotCodeFamily(dotCode);
    if (family != 5)
        return fromFamily(family);

    CEffectGroup group(nullptr);
    std::string baseCode;
    std::string name;
    std::string basedOn;
    CFilter filter;
    {
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        group.LoadAndMergeEffectParameters(&SCRScreensContainer::getScreenGenDatabase(), resourceFolder.c_str(),
                                           resourceFolder.c_str(), dotCode.c_str(), baseCode, name, basedOn, filter,
                                           nullptr, nullptr);
    }
    if (basedOn.empty())
        return kCCWOriented;
    const int baseFamily = dotCodeFamily(basedOn);
    if (baseFamily == 2)
        return kCCWNone;
    if (baseFamily >= 3)
        return kCCWOriented;
    for (int index : {kEffectCellCenter, kEffectWendrill, kEffectPlateCell})
        if (group.HasValidParams(index))
            return kCCWOriented;
    return kCCWMirrorAngle;
}

} // namespace Screening
