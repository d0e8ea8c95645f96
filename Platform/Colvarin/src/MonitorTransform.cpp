// Cached LittleCMS transforms from Lab into the monitor's RGB.
#include "MonitorTransform.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <lcms2.h>

#include "IccProfileFile.h"

namespace Colvarin {

namespace {

struct Transform {
    cmsHTRANSFORM handle = nullptr;
    ~Transform()
    {
        if (handle)
            cmsDeleteTransform(handle);
    }
};

std::mutex g_lock;
std::map<std::pair<std::string, int>, std::unique_ptr<Transform>> g_transforms;

cmsHTRANSFORM transformFor(const std::string& profile, int intent)
{
    auto& slot = g_transforms[{profile, intent}];
    if (slot)
        return slot->handle;
    slot = std::make_unique<Transform>();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // The profile is read without waiting and only from a regular file (a named pipe of that
    // name would block the window that draws).
    std::vector<unsigned char> bytes;
    std::string why;
    cmsHPROFILE rgb = profile.empty() ? cmsCreate_sRGBProfile()
                      : readIccProfileFile(profile, bytes, why)
                          ? cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()))
                          : nullptr;
    if (lab && rgb && cmsGetColorSpace(rgb) == cmsSigRgbData)
        slot->handle =
            cmsCreateTransform(lab, TYPE_Lab_DBL, rgb, TYPE_RGB_DBL, static_cast<cmsUInt32Number>(intent),
                               cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
    if (lab)
        cmsCloseProfile(lab);
    if (rgb)
        cmsCloseProfile(rgb);
    return slot->handle;
}

} // namespace

bool labToMonitorRgb(const std::string& profile, int intent, const Triple& lab, Triple& rgb)
{
    if (intent < 0 || intent > 3)
        intent = INTENT_RELATIVE_COLORIMETRIC;
    std::lock_guard<std::mutex> guard(g_lock);
    cmsHTRANSFORM t = transformFor(profile, intent);
    if (!t)
        return false;
    double in[3] = {lab[0], lab[1], lab[2]};
    double out[3] = {0, 0, 0};
    cmsDoTransform(t, in, out, 1);
    for (int i = 0; i < 3; ++i)
        rgb[static_cast<std::size_t>(i)] = out[i] < 0.0 ? 0.0 : (out[i] > 1.0 ? 1.0 : out[i]);
    return true;
}

} // namespace Colvarin
