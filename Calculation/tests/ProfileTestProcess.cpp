// The process evaluation of the print-profile tests. The profile code is linked statically into
// the test program, so this definition of TCMS_ProcToMeasurement takes the place of the
// library's for it; the library's own is reached through the dynamic linker.
#include "ProfileTestProcess.h"

#include <dlfcn.h>

#include <Colvarin/Cgats.h>
#include <Nucleorin/TOneMeasurement.h>

namespace BrimtalTest {

namespace {

long gBudget = -1;
long gAnswered = 0;
bool gColorimetric = false;

using ToMeasurement = std::shared_ptr<TOneMeasurement> (*)(const TProcPtr&, const double*, bool);

ToMeasurement libraryCall()
{
    static const ToMeasurement call = reinterpret_cast<ToMeasurement>(
        dlsym(RTLD_NEXT, "_Z22TCMS_ProcToMeasurementRKSt10shared_ptrI5TProcEPKdb"));
    return call;
}

} // namespace

void setSampleBudget(long samples)
{
    gBudget = samples;
    gAnswered = 0;
}

long samplesAnswered()
{
    return gAnswered;
}

ScopedColorimetricProcess::ScopedColorimetricProcess()
{
    gColorimetric = true;
}

ScopedColorimetricProcess::~ScopedColorimetricProcess()
{
    gColorimetric = false;
}

} // namespace BrimtalTest

std::shared_ptr<TOneMeasurement> TCMS_ProcToMeasurement(const TProcPtr& process, const double* device, bool labOnly)
{
    using namespace BrimtalTest;
    if (gBudget >= 0 && gAnswered >= gBudget)
        return nullptr;
    const ToMeasurement call = libraryCall();
    if (!call)
        return nullptr;
    ++gAnswered;
    return call(process, device, labOnly || gColorimetric);
}
