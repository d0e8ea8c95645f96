// The combiner curve kind: queries through its chains, adding curves, the tone range correction.
#include <Sarnith/Combiner.h>

#include <new>

#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>

#include "CombinerImpl.h"
#include "CurveRegistry.h"
#include "Log.h"

namespace Sarnith {

namespace {

TCurve* CopyCombiner(const TCurve& source)
{
    return new (std::nothrow) Sarnith_TCombiner(static_cast<const Sarnith_TCombiner&>(source));
}

// A combiner is made in memory only: no reader.
const CurveKindRegistrar combinerKind(SARNITH_TYPE_COMBINER, nullptr, &CopyCombiner);

[[noreturn]] void RefuseCurve(const std::string& what)
{
    throw Exception{"Could not make the combiner: " + what + " cannot be used", 7};
}

} // namespace

Sarnith_TCombiner::Sarnith_TCombiner(const char* const* names, int count, Sarnith_TResourceMgr& manager)
    : Sarnith_TCombiner(names, count, nullptr, manager)
{
}

Sarnith_TCombiner::Sarnith_TCombiner(const char* const* names, int count, const int* flags,
                                     Sarnith_TResourceMgr& manager)
    : impl(std::make_shared<Sarnith_TCombiner_Impl>())
{
    resourceManager = &manager;
    for (int i = 0; i < count; ++i) {
        const char* name = names ? names[i] : nullptr;
        if (!name)
            RefuseCurve("a missing curve name");
        if (impl->AddNamed(name, flags ? flags[i] : 0, manager) != 0)
            RefuseCurve("curve \"" + std::string(name) + "\"");
    }
}

Sarnith_TCombiner::Sarnith_TCombiner(const Sarnith_TResource* const* resources, int count, const int* flags)
    : impl(std::make_shared<Sarnith_TCombiner_Impl>())
{
    for (int i = 0; i < count; ++i) {
        const Sarnith_TResource* resource = resources ? resources[i] : nullptr;
        if (!resource)
            RefuseCurve("a missing resource");
        if (!resourceManager)
            resourceManager = resource->GetResourceManager();
        if (impl->AddCopy(*resource, flags ? flags[i] : 0) != 0)
            RefuseCurve("resource \"" + resource->GetName() + "\"");
    }
}

Sarnith_TCombiner::Sarnith_TCombiner(const Sarnith_TCombiner& other)
    : TCurve(other), impl(std::make_shared<Sarnith_TCombiner_Impl>(*other.impl))
{
}

Sarnith_TCombiner::~Sarnith_TCombiner() = default;

_dgc_tcurve_segment* Sarnith_TCombiner::GetCompensationCurve(double, const Sarnith_TContext&)
{
    return nullptr;
}

double Sarnith_TCombiner::GetCompensationValue(double x, const Sarnith_TContext& context)
{
    return 100.0 * Evaluate(x / 100.0, context);
}

double Sarnith_TCombiner::GetCompensationValueInverted(double y, const Sarnith_TContext& context)
{
    return 100.0 * EvaluateInverse(y / 100.0, context);
}

int Sarnith_TCombiner::GetCompensationTable(int n, double* out, const Sarnith_TContext& context)
{
    if (!out) {
        LogError("No table");
        return status = -4;
    }
    if (n < 1)
        return 0;
    impl->SetContext(context);
    const Screening::TransferFunction& f = impl->Function(false);
    if (n == 1) {
        out[0] = 100.0 * f.evaluate(0.0);
        return 0;
    }
    for (int i = 0; i < n; ++i)
        out[i] = i == n - 1 ? 1.0 : static_cast<double>(i) / (n - 1);
    f.evaluateTable(n, out);
    for (int i = 0; i < n; ++i)
        out[i] *= 100.0;
    return 0;
}

int Sarnith_TCombiner::GetCompensationTableAdvanced(int n, const double* in, double* out,
                                                    const Sarnith_TContext& context)
{
    if (!out || (n > 0 && !in)) {
        LogError("No table");
        return status = -4;
    }
    impl->SetContext(context);
    const Screening::TransferFunction& f = impl->Function(false);
    for (int i = 0; i < n; ++i)
        out[i] = in[i] / 100.0;
    f.evaluateTable(n, out);
    for (int i = 0; i < n; ++i)
        out[i] *= 100.0;
    return 0;
}

double Sarnith_TCombiner::GetDotGainValue(double, const Sarnith_TContext&)
{
    return -1.0;
}

int Sarnith_TCombiner::GetDotGainTable(int, double*, const Sarnith_TContext&)
{
    return -1;
}

int Sarnith_TCombiner::GetDotGainTableAdvanced(int, const double*, double*, const Sarnith_TContext&)
{
    return -1;
}

int Sarnith_TCombiner::GetCurveType() const
{
    return SARNITH_TYPE_COMBINER;
}

void Sarnith_TCombiner::GetVersion(int* major, int* minor) const
{
    if (major)
        *major = 0;
    if (minor)
        *minor = 0;
}

double Sarnith_TCombiner::Evaluate(double x, const Sarnith_TContext& context)
{
    impl->SetContext(context);
    return impl->Function(false).evaluate(x);
}

double Sarnith_TCombiner::EvaluateInverse(double x, const Sarnith_TContext& context)
{
    impl->SetContext(context);
    return impl->Function(true).evaluate(x);
}

bool Sarnith_TCombiner::IsIdentity() const
{
    return impl->IsIdentity();
}

int Sarnith_TCombiner::Add(const std::string& name, Sarnith_TResourceMgr& manager)
{
    return Add(name, 0, manager);
}

int Sarnith_TCombiner::Add(const std::string& name, int flag, Sarnith_TResourceMgr& manager)
{
    return impl->AddNamed(name, flag, manager);
}

int Sarnith_TCombiner::Add(const Sarnith_TResource& resource, int flag)
{
    return impl->AddCopy(resource, flag);
}

int Sarnith_TCombiner::UseToneRangeCorrection(const Sarnith_TToneRangeCorrectionParameters& parameters)
{
    Calibration::TranslateToneRangeCorrection(parameters, impl->optiRangeParameters);
    impl->Rebuild();
    return 0;
}

bool Sarnith_TCombiner::CanApplyToneRangeCorrection(const Sarnith_TContext& context,
                                                    const Sarnith_TToneRangeCorrectionParameters& parameters,
                                                    bool strict) const
{
    // A temporary state over the shared chains, so that this combiner's settings stay.
    Sarnith_TCombiner_Impl trial(*impl);
    Calibration::TranslateToneRangeCorrection(parameters, trial.optiRangeParameters);
    if (trial.optiRangeParameters.mode == Calibration::OptiRangeParameters::eNone)
        return true;
    trial.Rebuild();
    trial.SetContext(context);
    return trial.optiRange->canApply(strict);
}

} // namespace Sarnith
