// The ICC press: plate values through a dot gain into an output profile's colours.
#include "IccPress.h"

#include <algorithm>

#include <Nucleorin/TOneMeasurement.h>
#include <TestSupport/Files.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include "SimulatedPress.h"

namespace BrimtalTest {

using namespace CorvaneCalculator;

std::unique_ptr<IccPress> IccPress::Open(double gain, const std::string& profile)
{
    const std::string path =
        profile.empty() ? (TestSupport::dataDir() / "cms" / "profiles" / "FOGRA39L.icc").string() : profile;
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(path.c_str(), "r");
    if (!cmyk)
        return nullptr;
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform =
        lab ? cmsCreateTransform(cmyk, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0)
            : nullptr;
    cmsCloseProfile(cmyk);
    if (lab)
        cmsCloseProfile(lab);
    if (!transform)
        return nullptr;
    std::unique_ptr<IccPress> press(new IccPress);
    press->mGain = gain;
    press->mTransform = transform;
    return press;
}

IccPress::~IccPress()
{
    if (mTransform)
        cmsDeleteTransform(mTransform);
}

void IccPress::PrintLab(const std::vector<double>& plate, double lab[3]) const
{
    double device[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && k < plate.size(); ++k)
        device[k] = 100.0 * PrintedTone(std::clamp(plate[k], 0.0, 1.0));
    cmsCIELab out{};
    cmsDoTransform(mTransform, device, &out, 1);
    lab[0] = out.L;
    lab[1] = out.a;
    lab[2] = out.b;
}

int IccPress::PrintChart(const CVCALC_TCGats& layout, const CVCALC_CCorvaneStrategy& strategy,
                         const std::string& path, CErrorHandler& handler) const
{
    const TMeasGeom geometry(0);
    const auto print = [&](const std::vector<double>& plate) -> std::shared_ptr<TOneMeasurement> {
        double lab[3];
        PrintLab(plate, lab);
        return std::make_shared<TLABMeasurement>(lab[0], lab[1], lab[2], nullptr, &geometry, nullptr, nullptr);
    };
    return PrintLayout(layout, strategy, print, path, handler);
}

} // namespace BrimtalTest
