// Parametric press curve as a curve: scaling between percent and fractions, the curve operations.
#include "dgc/DGC_TCVDGC.h"

#if __has_include(<PressCurves/CorvaneCurve.h>)

#include "CurveRegistry.h"
#include "Log.h"

#include <PressCurves/CorvaneCurve.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include <cctype>
#include <new>

namespace Sarnith {

namespace {

char UpperLetter(char letter)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

TCurve* ReadPressCurve(const char* bytes, size_t size, const std::string& name, Sarnith_TResourceMgr* manager)
{
    auto* curve = new (std::nothrow) DGC_TCVDGC(bytes != nullptr ? std::string(bytes, size) : name);
    if (curve != nullptr)
        curve->SetResourceManager(manager);
    return curve;
}

TCurve* CopyPressCurve(const TCurve& source)
{
    return new (std::nothrow) DGC_TCVDGC(static_cast<const DGC_TCVDGC&>(source));
}

const CurveKindRegistrar pressCurveKind(SARNITH_TYPE_CVDGC, &ReadPressCurve, &CopyPressCurve);

} // namespace

DGC_TCVDGC::DGC_TCVDGC(char letter, int number, double minimum, double maximum)
    : parameters(std::make_unique<CorvaneCurveParameters>(5.0, 85.0))
{
    letter = UpperLetter(letter);
    if (letter == 'Z') {
        parameters->Reset();
        return;
    }
    if (parameters->Set(letter, number, minimum, maximum) != 0)
        Fail();
}

DGC_TCVDGC::DGC_TCVDGC(char letter, int number, double minimum, double maximum, double keep0,
                       int highlightShape, double keep100, int shadowShape)
    : parameters(std::make_unique<CorvaneCurveParameters>(5.0, 85.0))
{
    letter = UpperLetter(letter);
    if (letter == 'Z') {
        parameters->Reset();
        return;
    }
    if (parameters->Set(letter, number, minimum, maximum) != 0 ||
        parameters->SetFlexible(keep0, highlightShape, keep100, shadowShape) != 0)
        Fail();
}

DGC_TCVDGC::DGC_TCVDGC(const std::string& name)
    : parameters(std::make_unique<CorvaneCurveParameters>(5.0, 85.0))
{
    if (parameters->Parse(name.c_str()) != 0)
        Fail();
}

DGC_TCVDGC::DGC_TCVDGC(const DGC_TCVDGC& other)
    : TCurve(), parameters(std::make_unique<CorvaneCurveParameters>(*other.parameters))
{
    resourceManager = other.resourceManager;
    // An invalid record stays invalid in its copy.
    status = other.status == -57 || parameters->errorState != 0 ? -57 : 0;
}

DGC_TCVDGC::~DGC_TCVDGC() = default;

void DGC_TCVDGC::Fail()
{
    status = -57;
    LogError(parameters->errorText);
}

bool DGC_TCVDGC::EnsurePressCurve()
{
    if (pressCurve)
        return true;
    std::unique_ptr<CCorvaneCurve> made(CreateCorvaneCurve());
    if (!made || made->Setup(*parameters) < 0)
        return false;
    pressCurve = std::move(made);
    return true;
}

_dgc_tcurve_segment* DGC_TCVDGC::GetCompensationCurve(double, const Sarnith_TContext&)
{
    return nullptr;
}

double DGC_TCVDGC::GetCompensationValue(double x, const Sarnith_TContext&)
{
    if (!EnsurePressCurve())
        return -1.0;
    return scale * pressCurve->Evaluate(x / scale);
}

double DGC_TCVDGC::GetCompensationValueInverted(double y, const Sarnith_TContext&)
{
    if (!EnsurePressCurve())
        return -1.0;
    return scale * pressCurve->EvaluateInverse(y / scale);
}

int DGC_TCVDGC::GetCompensationTable(int n, double* out, const Sarnith_TContext&)
{
    if (!EnsurePressCurve())
        return -1;
    // A table of no entries has nothing to write.
    if (out == nullptr || n <= 0)
        return 0;
    for (int i = 0; i < n; ++i) {
        const double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        out[i] = scale * pressCurve->Evaluate(x);
    }
    return 0;
}

int DGC_TCVDGC::GetCompensationTableAdvanced(int n, const double* in, double* out,
                                             const Sarnith_TContext& context)
{
    for (int i = 0; i < n; ++i) {
        out[i] = GetCompensationValue(in[i], context);
        if (out[i] < -0.000001)
            return -1;
    }
    return 0;
}

double DGC_TCVDGC::GetDotGainValue(double, const Sarnith_TContext&)
{
    return -1.0;
}

int DGC_TCVDGC::GetDotGainTable(int, double*, const Sarnith_TContext&)
{
    return -100;
}

int DGC_TCVDGC::GetDotGainTableAdvanced(int, const double*, double*, const Sarnith_TContext&)
{
    return -100;
}

int DGC_TCVDGC::WriteByteStream(char** buffer)
{
    *buffer = nullptr;
    return -100;
}

int DGC_TCVDGC::GetCurveType() const
{
    return SARNITH_TYPE_CVDGC;
}

void DGC_TCVDGC::GetVersion(int* major, int* minor) const
{
    *major = 0;
    *minor = 3;
}

bool DGC_TCVDGC::GetParameters(char* letter, int* number, double* minimum, double* maximum) const
{
    *letter = parameters->letter;
    *number = parameters->number;
    *minimum = parameters->minimum;
    *maximum = parameters->maximum;
    return true;
}

bool DGC_TCVDGC::GetParametersAdv(double* keep0, int* highlightShape, double* keep100, int* shadowShape) const
{
    parameters->GetFlexible(*keep0, *highlightShape, *keep100, *shadowShape);
    return true;
}

std::string DGC_TCVDGC::GetNameText() const
{
    return parameters->GetNameText();
}

} // namespace Sarnith

#endif
