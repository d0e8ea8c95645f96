// The process calls of the measuring libraries over the landed conversions.
#include <Colvarin/ProcessServices.h>

#include <cmath>

#include "ColourMath.h"
#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "Process.h"
#include "Text.h"

using namespace Colvarin;

namespace {

// Chromaticity of CIE daylight (CIE 15), Y 100; false outside 4000 to 25000 K.
bool daylightWhite(double t, Triple& xyz)
{
    if (!(t >= 4000.0 && t <= 25000.0))
        return false;
    const double x = t <= 7000.0 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                                 : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    const double y = -3.000 * x * x + 2.870 * x - 0.275;
    xyz = {x / y * 100.0, 100.0, (1.0 - x - y) / y * 100.0};
    return true;
}

bool isPrint(const TProc& p)
{
    const int kind = p.description().kind;
    return kind == kTCMS_ProcICC || kind == kTCMS_ProcInks;
}

int iccGrid(const TProcPtr& p, bool a2b, const char* function)
{
    return guarded(function, static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!p || TCMS_ProcIsICCProc(p) == 0)
            return fail(TCMS::kErrArgument, std::string(function) + ": not an ICC process");
        return p->gridPoints(a2b);
    });
}

} // namespace

namespace Colvarin {

std::shared_ptr<TProc> calibratorProcess(const TCMSLibraryPtr& library, const char* name)
{
    if (!equalsIgnoreCase(view(name), "calibrator"))
        return nullptr;
    return TCMS_ProcMonitorNew(library);
}

} // namespace Colvarin

TProcPtr TCMS_ProcLabNew(const TCMSLibraryPtr& library, double temperature)
{
    return guarded("TCMS_ProcLabNew", TProcPtr(), [&]() -> TProcPtr {
        Triple white;
        if (!daylightWhite(temperature, white)) {
            fail(TCMS::kErrArgument, "TCMS_ProcLabNew: the white's temperature lies outside 4000 to 25000 K");
            return nullptr;
        }
        ProcessDescription d;
        d.name = "Lab";
        d.procClass = "lab";
        d.subType = "lab";
        return makeWhiteLabProcess(d, white);
    });
}

int TCMS_ProcGetWhitePoint(const TProcPtr& p, double* xyz)
{
    if (!p || !xyz)
        return fail(TCMS::kErrArgument, "TCMS_ProcGetWhitePoint: no process or output");
    const Triple w = processWhite(*p);
    std::copy(w.begin(), w.end(), xyz);
    return TCMS::kOk;
}

int TCMS_ProcToLAB(const TProcPtr& p, bool paperRelative, const double* device, double* lab,
                   TIlluminant* illuminant, int count)
{
    if (int status = TCMS_ProcToLAB(p, device, lab, illuminant, count))
        return status;
    if (!paperRelative || !isPrint(*p))
        return TCMS::kOk;
    return guarded("TCMS_ProcToLAB", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        const std::vector<double> paperDevice(static_cast<std::size_t>(p->channels()), 1.0);
        double paperLab[3];
        if (!p->toLab(paperDevice.data(), paperLab, 1))
            return fail(TCMS::kErrConversion, "process " + p->description().name + " gives no paper colour");
        const Triple paper = labToXyz({paperLab[0], paperLab[1], paperLab[2]});
        const Triple d50 = labToXyz({100.0, 0.0, 0.0});
        for (int s = 0; s < count; ++s) {
            Triple xyz = labToXyz({lab[3 * s], lab[3 * s + 1], lab[3 * s + 2]});
            for (int c = 0; c < 3; ++c)
                xyz[static_cast<std::size_t>(c)] *= d50[static_cast<std::size_t>(c)] / paper[static_cast<std::size_t>(c)];
            const Triple out = xyzToLab(xyz);
            std::copy(out.begin(), out.end(), lab + 3 * s);
        }
        return static_cast<int>(TCMS::kOk);
    });
}

int TCMS_ProcFromXYZ(const TProcPtr& p, const double* xyz, double* device, TIlluminant* illuminant,
                     double* xyzOut, int resolution, int count, TCMS_ProgressCallback progress)
{
    return guarded("TCMS_ProcFromXYZ", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!p || !xyz || !device || count < 0)
            return fail(TCMS::kErrArgument, "TCMS_ProcFromXYZ: no process, values or output");
        std::vector<double> lab(static_cast<std::size_t>(3 * count));
        for (int s = 0; s < count; ++s) {
            for (int c = 0; c < 3; ++c)
                if (!std::isfinite(xyz[3 * s + c]))
                    return fail(TCMS::kErrArgument, "TCMS_ProcFromXYZ: a colour is not a number");
            const Triple l = xyzToLab({xyz[3 * s], xyz[3 * s + 1], xyz[3 * s + 2]});
            std::copy(l.begin(), l.end(), lab.begin() + 3 * s);
        }
        std::vector<double> reached(static_cast<std::size_t>(3 * count));
        if (int status = TCMS_ProcFromLAB(p, true, lab.data(), device, reached.data(), illuminant, resolution,
                                          {}, count, progress))
            return status;
        if (xyzOut) {
            for (int s = 0; s < count; ++s) {
                const Triple x = labToXyz({reached[3 * s], reached[3 * s + 1], reached[3 * s + 2]});
                std::copy(x.begin(), x.end(), xyzOut + 3 * s);
            }
        }
        return static_cast<int>(TCMS::kOk);
    });
}

std::string TCMS_ProcGetUniqueName(const TCMSLibraryPtr& library, const char* base)
{
    return guarded("TCMS_ProcGetUniqueName", std::string(), [&]() -> std::string {
        auto data = databases(library);
        if (!data)
            return std::string();
        const std::string stem(view(base));
        auto taken = [&](const std::string& name) {
            for (const auto& p : data->processes.processes)
                if (equalsIgnoreCase(p.name, name))
                    return true;
            return false;
        };
        if (!taken(stem))
            return stem;
        for (int n = 1;; ++n) {
            const std::string name = stem + "_" + std::to_string(n);
            if (!taken(name))
                return name;
        }
    });
}

int TCMS_ProcICCSetForceB2A(const TProcPtr& p, bool force)
{
    if (!p || TCMS_ProcIsICCProc(p) == 0)
        return fail(TCMS::kErrArgument, "TCMS_ProcICCSetForceB2A: not an ICC process");
    p->forceB2A = force;
    return TCMS::kOk;
}

int TCMS_ProcICCGetNrOfGridPointsA2B(const TProcPtr& p)
{
    return iccGrid(p, true, "TCMS_ProcICCGetNrOfGridPointsA2B");
}

int TCMS_ProcICCGetNrOfGridPointsB2A(const TProcPtr& p)
{
    return iccGrid(p, false, "TCMS_ProcICCGetNrOfGridPointsB2A");
}
