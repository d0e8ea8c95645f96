// The advanced reference curve: building its function, dot gain queries, its kind registration.
#include "ReferenceCurve.h"

#include <cstdlib>
#include <new>

#include <NumberText/NumberText.h>
#include <Sarnith/CurveFactory.h>
#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include "CalibrationOptiRange.h"
#include "CurveRegistry.h"
#include "CurveTransferFunction.h"
#include "Log.h"

namespace Sarnith {

namespace {

TCurve* ReadReference(const char* bytes, size_t size, const std::string&, Sarnith_TResourceMgr* manager)
{
    return new (std::nothrow) Sarnith_TReference(bytes, size, manager);
}

TCurve* CopyReference(const TCurve& source)
{
    return new (std::nothrow) Sarnith_TReference(static_cast<const Sarnith_TReference&>(source));
}

const CurveKindRegistrar referenceKind(SARNITH_TYPE_REFDGC, &ReadReference, &CopyReference);

[[noreturn]] void RefuseCompensation()
{
    throw Exception{"Compensation values should not be requested from a reference curve.", 7};
}

const char* const kNestedReference =
    "Base curve of an anvanced reference curve cannot be another advanced reference curve";

} // namespace

Sarnith_TReference::Sarnith_TReference(const char* bytes, size_t size, Sarnith_TResourceMgr* manager)
{
    resourceManager = manager;
    ReadFile(bytes, size);
}

Sarnith_TReference::Sarnith_TReference(const std::string& name, double x, double y,
                                       Sarnith_TResourceMgr* manager)
    : transitionStartX(x), transitionStartY(y), baseCurveName(name)
{
    resourceManager = manager;
    Build();
}

Sarnith_TReference::Sarnith_TReference(const TCurve& base, double x, double y, Sarnith_TResourceMgr* manager,
                                       const std::string& name)
    : transitionStartX(x), transitionStartY(y)
{
    resourceManager = manager;
    SetBaseCurve(base, name);
}

Sarnith_TReference::Sarnith_TReference(const Sarnith_TReference& other)
    : TCurve(other), transitionStartX(other.transitionStartX), transitionStartY(other.transitionStartY),
      baseCurveName(other.baseCurveName), baseCurve(other.baseCurve ? CloneCurve(*other.baseCurve) : nullptr),
      function(other.function)
{
}

Sarnith_TReference::~Sarnith_TReference() = default;

void Sarnith_TReference::Fail(const std::string& message)
{
    LogError(message);
    status = -1;
}

bool Sarnith_TReference::LoadBaseCurve()
{
    if (!resourceManager) {
        Fail("No resource manager defined");
        return false;
    }
    std::string name = baseCurveName.empty() ? std::string("Identity") : baseCurveName;
    size_t size = 0;
    char* bytes = resourceManager->LoadFile(name.c_str(), SARNITH_TYPE_ROOT_FILES, &size);
    // "Identity" is the one name without a file.
    bool fileless = !bytes && name == "Identity" && resourceManager->GetLastError() == 0;
    if (!bytes && !fileless) {
        Fail("Base curve \"" + name + "\" of the reference curve cannot be loaded");
        return false;
    }
    // A reference curve over a reference curve could name itself and never end loading.
    if (GetCurveTypeFromName(bytes, size, name, SARNITH_TYPE_ROOT_FILES) == SARNITH_TYPE_REFDGC) {
        std::free(bytes);
        Fail(kNestedReference);
        return false;
    }
    std::unique_ptr<TCurve> made(CreateCurve(bytes, size, name, SARNITH_TYPE_ROOT_FILES, resourceManager));
    std::free(bytes);
    if (!made || !IsAcceptedCurveStatus(made->GetStatus())) {
        Fail("Base curve \"" + name + "\" of the reference curve cannot be read");
        return false;
    }
    baseCurve = std::move(made);
    return true;
}

void Sarnith_TReference::Build()
{
    if (function)
        return;
    if (!baseCurve && !LoadBaseCurve())
        return;
    auto dotGain = std::make_shared<TCurveTransferFunction>(*baseCurve, 0u, false);
    if (!dotGain->IsValid()) {
        Fail("Base curve of the reference curve cannot be copied");
        return;
    }
    if (transitionStartX == 0.0 && transitionStartY == 0.0) {
        function = dotGain;
        return;
    }
    Calibration::OptiRangeParameters settings;
    settings.mode = Calibration::OptiRangeParameters::eLow;
    settings.minimumTone = static_cast<float>(transitionStartY);
    settings.minimumDot = static_cast<float>(transitionStartX);
    settings.minimumAction = Calibration::OptiRangeParameters::eMinimumHold;
    auto compensation = std::make_shared<TCurveTransferFunction>(*baseCurve, 1u, false);
    Calibration::CalibrationOptiRange range(settings, dotGain, compensation);
    function = range.createCorrectedFunction();
}

void Sarnith_TReference::SetTransitionStart(double x, double y)
{
    if (x == transitionStartX && y == transitionStartY)
        return;
    transitionStartX = x;
    transitionStartY = y;
    function.reset();
    status = 0;
    Build();
}

void Sarnith_TReference::SetBaseCurveName(const std::string& name)
{
    if (name == baseCurveName && (baseCurve || function))
        return;
    baseCurveName = name;
    baseCurve.reset();
    function.reset();
    status = 0;
    Build();
}

void Sarnith_TReference::SetBaseCurve(const TCurve& curve, const std::string& name)
{
    baseCurveName = name;
    baseCurve.reset();
    function.reset();
    status = 0;
    if (curve.GetCurveType() == SARNITH_TYPE_REFDGC) {
        Fail(kNestedReference);
        return;
    }
    baseCurve.reset(CloneCurve(curve));
    if (!baseCurve) {
        Fail("Base curve of the reference curve cannot be copied");
        return;
    }
    Build();
}

_dgc_tcurve_segment* Sarnith_TReference::GetCompensationCurve(double, const Sarnith_TContext&)
{
    RefuseCompensation();
}

double Sarnith_TReference::GetCompensationValue(double, const Sarnith_TContext&)
{
    RefuseCompensation();
}

double Sarnith_TReference::GetCompensationValueInverted(double, const Sarnith_TContext&)
{
    RefuseCompensation();
}

int Sarnith_TReference::GetCompensationTable(int, double*, const Sarnith_TContext&)
{
    RefuseCompensation();
}

int Sarnith_TReference::GetCompensationTableAdvanced(int, const double*, double*, const Sarnith_TContext&)
{
    RefuseCompensation();
}

double Sarnith_TReference::GetDotGainValue(double v, const Sarnith_TContext&)
{
    if (!function)
        return -1.0;
    // The straight start; with a transition at 0 there is none and the function answers.
    if (transitionStartX > 0.0 && v <= transitionStartX)
        return v * transitionStartY / transitionStartX;
    return 100.0 * function->evaluate(v / 100.0);
}

int Sarnith_TReference::GetDotGainTable(int n, double* out, const Sarnith_TContext& context)
{
    if (n < 1)
        return 0;
    if (!out)
        return -1;
    if (n == 1) {
        out[0] = GetDotGainValue(0.0, context);
        return 0;
    }
    for (int i = 0; i < n; ++i)
        out[i] = GetDotGainValue(i == n - 1 ? 100.0 : i * (100.0 / (n - 1)), context);
    return 0;
}

int Sarnith_TReference::GetDotGainTableAdvanced(int n, const double* in, double* out,
                                                const Sarnith_TContext& context)
{
    if (n < 1)
        return 0;
    if (!in || !out)
        return -1;
    for (int i = 0; i < n; ++i)
        out[i] = GetDotGainValue(in[i], context);
    return 0;
}

int Sarnith_TReference::GetCurveType() const
{
    return SARNITH_TYPE_REFDGC;
}

int Sarnith_TReference::GetDependentResources(std::vector<std::string>& list) const
{
    list.push_back("Transition=" + NumberText::format("%f", transitionStartX) + "," +
                   NumberText::format("%f", transitionStartY) + ",Linear");
    return baseCurve ? baseCurve->GetDependentResources(list) : 0;
}

void Sarnith_TReference::GetVersion(int* major, int* minor) const
{
    if (major)
        *major = 1;
    if (minor)
        *minor = 0;
}

} // namespace Sarnith
