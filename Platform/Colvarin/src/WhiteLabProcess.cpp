// The Lab process on a white point: device values are L*, a*, b* relative to that white, as
// the measuring libraries list colours. Conversions go through XYZ to the layer's D50 Lab.
#include <cmath>

#include <lcms2.h>

#include "Process.h"

namespace Colvarin {

namespace {

class WhiteLabProcess : public TProc {
public:
    WhiteLabProcess(ProcessDescription description, const Triple& white)
        : TProc(std::move(description)), m_white{white[0] / 100.0, white[1] / 100.0, white[2] / 100.0}
    {
    }
    int channels() const override { return 3; }
    bool deviceInRange(double v) const override { return std::isfinite(v); }
    Triple white() const { return {m_white.X * 100.0, m_white.Y * 100.0, m_white.Z * 100.0}; }

    bool toLab(const double* device, double* lab, int count) const override
    {
        for (int s = 0; s < 3 * count; s += 3) {
            const cmsCIELab own{device[s], device[s + 1], device[s + 2]};
            cmsCIEXYZ xyz;
            cmsLab2XYZ(&m_white, &xyz, &own);
            cmsCIELab d50;
            cmsXYZ2Lab(cmsD50_XYZ(), &d50, &xyz);
            lab[s] = d50.L;
            lab[s + 1] = d50.a;
            lab[s + 2] = d50.b;
        }
        return true;
    }

    bool fromLabDirect(const double* lab, double* device, int count) const override
    {
        for (int s = 0; s < 3 * count; s += 3) {
            const cmsCIELab d50{lab[s], lab[s + 1], lab[s + 2]};
            cmsCIEXYZ xyz;
            cmsLab2XYZ(cmsD50_XYZ(), &xyz, &d50);
            cmsCIELab own;
            cmsXYZ2Lab(&m_white, &own, &xyz);
            device[s] = own.L;
            device[s + 1] = own.a;
            device[s + 2] = own.b;
        }
        return true;
    }

private:
    cmsCIEXYZ m_white;
};

} // namespace

std::shared_ptr<TProc> makeWhiteLabProcess(ProcessDescription description, const Triple& whiteXYZ)
{
    description.kind = kTCMS_ProcLab;
    return std::make_shared<WhiteLabProcess>(std::move(description), whiteXYZ);
}

Triple processWhite(const TProc& process)
{
    if (const auto* lab = dynamic_cast<const WhiteLabProcess*>(&process))
        return lab->white();
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    return {d50->X * 100.0, d50->Y * 100.0, d50->Z * 100.0};
}

} // namespace Colvarin
