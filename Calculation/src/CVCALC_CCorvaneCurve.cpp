// The press-curve value class: forwards to its implementation.
#include <Brimtal/CVCALC_CCorvaneCurve.h>

#include <cmath>

#include "CVCALC_CCorvaneCurve_i.h"

namespace CorvaneCalculator {

namespace {
constexpr int kLimitPlaces = 3;
constexpr double kUnsetTolerance = 1e-5;
} // namespace

CVCALC_CCorvaneCurve::CVCALC_CCorvaneCurve(CErrorHandler* errorHandler)
    : m_impl(new CVCALC_CCorvaneCurve_i(errorHandler))
{
}

CVCALC_CCorvaneCurve::CVCALC_CCorvaneCurve(const CVCALC_CCorvaneCurve& other)
    : m_impl(new CVCALC_CCorvaneCurve_i(other.m_impl->mErrorHandler))
{
    m_impl->mDeviation = other.m_impl->mDeviation;
    m_impl->mParameters.CopyFrom(other.m_impl->mParameters);
}

CVCALC_CCorvaneCurve::~CVCALC_CCorvaneCurve() { delete m_impl; }

CVCALC_CCorvaneCurve& CVCALC_CCorvaneCurve::operator=(const CVCALC_CCorvaneCurve& other)
{
    if (this == &other)
        return *this;
    m_impl->DiscardCurve();
    m_impl->mDeviation = other.m_impl->mDeviation;
    m_impl->mParameters.CopyFrom(other.m_impl->mParameters);
    return *this;
}

std::string CVCALC_CCorvaneCurve::toString(int level) const
{
    return m_impl->mParameters.GetDescription(level);
}

std::string CVCALC_CCorvaneCurve::toShortName() const { return m_impl->mParameters.GetShortName(); }

void CVCALC_CCorvaneCurve::SetLinear()
{
    m_impl->DiscardCurve();
    m_impl->mParameters.Reset();
}

bool CVCALC_CCorvaneCurve::IsLinear() const { return !m_impl->mParameters.defined; }

bool CVCALC_CCorvaneCurve::IsValid() const { return m_impl->mParameters.errorState == 0; }

int CVCALC_CCorvaneCurve::GetErrorState(std::string* message) const
{
    if (message)
        *message = m_impl->mParameters.errorText;
    return m_impl->mParameters.errorState;
}

bool CVCALC_CCorvaneCurve::SetCorvaneParameters(char letter, int number, double minimum,
                                                double maximum)
{
    m_impl->DiscardCurve();
    m_impl->mParameters.SetParameters(letter, number, minimum, maximum);
    return IsValid();
}

bool CVCALC_CCorvaneCurve::SetCorvaneParameters(const char* name)
{
    m_impl->DiscardCurve();
    m_impl->mParameters.ParseName(name ? name : "");
    return IsValid();
}

char CVCALC_CCorvaneCurve::GetCVFamily() const { return m_impl->mParameters.letter; }

void CVCALC_CCorvaneCurve::GetCVFamilyLimits(char& low, char& high)
{
    CorvaneCurveParameters::GetLetterLimits(low, high);
}

bool CVCALC_CCorvaneCurve::SetCVFamily(char letter)
{
    const CorvaneCurveParameters& p = m_impl->mParameters;
    return SetCorvaneParameters(letter, p.number, p.minimum, p.maximum);
}

int CVCALC_CCorvaneCurve::GetCVMidpoint() const { return m_impl->mParameters.number; }

void CVCALC_CCorvaneCurve::GetCVMidpointLimits(int& low, int& high)
{
    CorvaneCurveParameters::GetNumberLimits(low, high);
}

bool CVCALC_CCorvaneCurve::SetCVMidpoint(int number)
{
    const CorvaneCurveParameters& p = m_impl->mParameters;
    return SetCorvaneParameters(p.letter, number, p.minimum, p.maximum);
}

bool CVCALC_CCorvaneCurve::HasMin() const
{
    return std::fabs(m_impl->mParameters.minimum) >= kUnsetTolerance;
}

double CVCALC_CCorvaneCurve::GetCVMinimum() const { return m_impl->mParameters.minimum; }

void CVCALC_CCorvaneCurve::GetCVMinimumLimits(double& low, double& high, int& places) const
{
    m_impl->mParameters.GetMinimumLimits(low, high);
    places = kLimitPlaces;
}

bool CVCALC_CCorvaneCurve::SetCVMinimum(double minimum)
{
    const CorvaneCurveParameters& p = m_impl->mParameters;
    return SetCorvaneParameters(p.letter, p.number, minimum, p.maximum);
}

bool CVCALC_CCorvaneCurve::HasMax() const
{
    return std::fabs(m_impl->mParameters.maximum - 1.0) >= kUnsetTolerance;
}

double CVCALC_CCorvaneCurve::GetCVMaximum() const { return m_impl->mParameters.maximum; }

void CVCALC_CCorvaneCurve::GetCVMaximumLimits(double& low, double& high, int& places) const
{
    m_impl->mParameters.GetMaximumLimits(low, high);
    places = kLimitPlaces;
}

bool CVCALC_CCorvaneCurve::SetCVMaximum(double maximum)
{
    const CorvaneCurveParameters& p = m_impl->mParameters;
    return SetCorvaneParameters(p.letter, p.number, p.minimum, maximum);
}

bool CVCALC_CCorvaneCurve::isCVAdvanced() const { return m_impl->mParameters.IsFlexible(); }

bool CVCALC_CCorvaneCurve::GetCVAdvancedParameters(double& keep0, int& highlightShape,
                                                   double& keep100, int& shadowShape) const
{
    return m_impl->mParameters.GetFlexibleParameters(keep0, highlightShape, keep100, shadowShape);
}

bool CVCALC_CCorvaneCurve::SetCVAdvancedParameters(double keep0, int highlightShape, double keep100,
                                                   int shadowShape)
{
    m_impl->DiscardCurve();
    m_impl->mParameters.SetFlexibleParameters(keep0, highlightShape, keep100, shadowShape);
    return IsValid();
}

int CVCALC_CCorvaneCurve::GetCorvaneCurvePoints(const std::vector<double>& x,
                                                std::vector<double>& y) const
{
    return m_impl->GetCorvaneCurvePoints(x, y);
}

double CVCALC_CCorvaneCurve::GetY(double x) const { return m_impl->GetY(x); }

double CVCALC_CCorvaneCurve::GetX(double y) const { return m_impl->GetX(y); }

int CVCALC_CCorvaneCurve::FitCorvaneCurveToPoints(const std::vector<SarnithPoint>& points,
                                                  int powerMode, double& deviation)
{
    return m_impl->FitCorvaneCurveToPoints(points, powerMode, -0.01, 1.01, deviation);
}

int CVCALC_CCorvaneCurve::FitCorvaneCurveToPoints(const std::vector<SarnithPoint>& points,
                                                  int powerMode, double xLow, double xHigh,
                                                  double& deviation)
{
    return m_impl->FitCorvaneCurveToPoints(points, powerMode, xLow, xHigh, deviation);
}

double CVCALC_CCorvaneCurve::GetStd() const { return m_impl->mDeviation; }

} // namespace CorvaneCalculator
