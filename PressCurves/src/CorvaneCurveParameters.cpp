// The press-curve parameter record: defaults, setters with their range checks, limits.
#include "PressCurves/CorvaneCurveParameters.h"

#include <cmath>

#include <NumberText/NumberText.h>

#include "TextLimits.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr char kLowestLetter = 'A';
constexpr char kHighestLetter = 'H';
constexpr int kLowestNumber = 20;
constexpr int kHighestNumber = 70;
constexpr double kHighestMaximum = 1.099;
constexpr double kHighestKeep0 = 0.25;
constexpr int kHighestShape = 99;

double toRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

CorvaneCurveParameters::CorvaneCurveParameters(double lowerAngleDegrees, double upperAngleDegrees)
    : lowerLimitAngle(toRadians(lowerAngleDegrees)), upperLimitAngle(toRadians(upperAngleDegrees))
{
    Reset();
}

void CorvaneCurveParameters::Reset()
{
    defined = false;
    letter = 'D';
    number = 50;
    errorState = CORVANE_OK;
    errorText.clear();
    minimum = 0.0;
    maximum = 1.0;
    keep0 = 0.0;
    highlightShape = 0;
    keep100 = 1.0;
    shadowShape = 0;
    RebuildShortName();
}

void CorvaneCurveParameters::ResetValues()
{
    minimum = 0.0;
    maximum = 1.0;
    keep0 = 0.0;
    highlightShape = 0;
    keep100 = 1.0;
    shadowShape = 0;
    RebuildShortName();
}

void CorvaneCurveParameters::CopyFrom(const CorvaneCurveParameters& other)
{
    lowerLimitAngle = other.lowerLimitAngle;
    upperLimitAngle = other.upperLimitAngle;
    if (!other.defined) {
        Reset();
        return;
    }
    if (SetParameters(other.letter, other.number, other.minimum, other.maximum) == CORVANE_OK &&
        other.IsFlexible())
        SetFlexibleParameters(other.keep0, other.highlightShape, other.keep100, other.shadowShape);
}

double CorvaneCurveParameters::BandHalfWidth() const
{
    return std::tan(2.0 * lowerLimitAngle) / 2.0;
}

int CorvaneCurveParameters::SetParameters(char newLetter, int newNumber, double newMinimum, double newMaximum)
{
    Reset();
    if (newLetter == '<')
        return CORVANE_OK;
    defined = true;
    letter = upperAscii(newLetter);
    number = newNumber;
    minimum = newMinimum;
    maximum = newMaximum;
    errorState = CORVANE_OK;

    // Every check runs; the last one that fails leaves its code and message.
    std::string message;
    const double w = BandHalfWidth();
    if (!IsValidLetter(letter)) {
        errorState = CORVANE_BAD_LETTER;
        message = NumberText::format("Corvane Letter '%c' out of range (Range: '%c' - '%c')", letter,
                                     kLowestLetter, kHighestLetter);
    }
    if (!IsValidNumber(number)) {
        errorState = CORVANE_BAD_NUMBER;
        message = NumberText::format("Corvane Number %d out of range (Range: %d - %d)", number, kLowestNumber,
                                     kHighestNumber);
    }
    const double minimumLimit = number / 100.0 - w;
    if (!(minimum >= 0.0 && minimum <= minimumLimit)) {
        errorState = CORVANE_BAD_RANGE;
        message = NumberText::format("Corvane Minimum %.1f%% out of range (Range: %.1f%% - %.1f%%)",
                                     minimum * 100.0, 0.0, minimumLimit * 100.0);
    }
    const double maximumLimit = number / 100.0 + w;
    if (!(maximum >= maximumLimit && maximum <= kHighestMaximum)) {
        errorState = CORVANE_BAD_RANGE;
        message = NumberText::format("Corvane Maximum %.1f%% out of range (Range: %.1f%% - %.1f%%)",
                                     maximum * 100.0, maximumLimit * 100.0, kHighestMaximum * 100.0);
    }

    RebuildShortName();
    errorText = errorState != CORVANE_OK
                    ? PressCurvesInternal::limitText(message, PressCurvesInternal::kMessageMax)
                    : std::string();
    return errorState;
}

int CorvaneCurveParameters::SetParameters(bool isDefined, char newLetter, int newNumber, double newMinimum,
                                          double newMaximum)
{
    if (!isDefined) {
        Reset();
        return CORVANE_OK;
    }
    return SetParameters(newLetter, newNumber, newMinimum, newMaximum);
}

int CorvaneCurveParameters::SetFlexibleParameters(double newKeep0, int newHighlightShape, double newKeep100,
                                                  int newShadowShape)
{
    if (errorState != CORVANE_OK)
        return errorState;
    keep0 = newKeep0;
    highlightShape = newHighlightShape;
    keep100 = newKeep100;
    shadowShape = newShadowShape;

    // The first failure ends the checks. Written as "not inside" so that NaN is refused too.
    int code = CORVANE_OK;
    std::string message;
    if (!(keep0 >= 0.0 && keep0 <= kHighestKeep0)) {
        code = CORVANE_BAD_KEEP0;
        message = NumberText::format(
            "Flexible Corvane Parameter Keep0 (%.3f%%) out of range (Range: %.3f%% - %.3f%%)", keep0 * 100.0,
            0.0, kHighestKeep0 * 100.0);
    } else if (!(keep100 >= 0.0 && keep100 <= 1.0)) {
        code = CORVANE_BAD_KEEP100;
        message = NumberText::format(
            "Flexible Corvane Parameter Keep100 (%.3f%%) out of range (Range: %.3f%% - %.3f%%)",
            keep100 * 100.0, 0.0, 100.0);
    } else if (highlightShape < 0 || highlightShape > kHighestShape) {
        code = CORVANE_BAD_HIGHLIGHT_SHAPE;
        message = NumberText::format(
            "Flexible Corvane Parameter Shape Highlight (%d) out of range (Range: %d - %d)", highlightShape,
            0, kHighestShape);
    } else if (shadowShape < 0 || shadowShape > kHighestShape) {
        code = CORVANE_BAD_SHADOW_SHAPE;
        message =
            NumberText::format("Flexible Corvane Parameter Shape Shadows (%d) out of range (Range: %d - %d)",
                               shadowShape, 0, kHighestShape);
    }
    errorState = code;
    errorText = PressCurvesInternal::limitText(message, PressCurvesInternal::kMessageMax);
    RebuildShortName();
    return errorState;
}

bool CorvaneCurveParameters::GetFlexibleParameters(double& keep0Out, int& highlightShapeOut,
                                                   double& keep100Out, int& shadowShapeOut) const
{
    keep0Out = keep0;
    highlightShapeOut = highlightShape;
    keep100Out = keep100;
    shadowShapeOut = shadowShape;
    return IsFlexible();
}

bool CorvaneCurveParameters::IsFlexible() const
{
    return keep0 > 0.0 || highlightShape > 0 || keep100 < 1.0 || shadowShape > 0;
}

void CorvaneCurveParameters::GetLetterLimits(char& low, char& high)
{
    low = kLowestLetter;
    high = kHighestLetter;
}

void CorvaneCurveParameters::GetNumberLimits(int& low, int& high)
{
    low = kLowestNumber;
    high = kHighestNumber;
}

void CorvaneCurveParameters::GetMinimumLimits(double& low, double& high) const
{
    low = 0.0;
    high = defined ? number / 100.0 - BandHalfWidth() : 0.0;
}

void CorvaneCurveParameters::GetMaximumLimits(double& low, double& high) const
{
    low = defined ? number / 100.0 + BandHalfWidth() : 1.0;
    high = kHighestMaximum;
}

void CorvaneCurveParameters::GetKeep0Limits(double& low, double& high)
{
    low = 0.0;
    high = kHighestKeep0;
}

void CorvaneCurveParameters::GetKeep100Limits(double& low, double& high)
{
    low = 0.0;
    high = 1.0;
}

void CorvaneCurveParameters::GetShapeLimits(int& low, int& high)
{
    low = 0;
    high = kHighestShape;
}

bool CorvaneCurveParameters::IsValidLetter(char c)
{
    const char u = upperAscii(c);
    return u >= kLowestLetter && u <= kHighestLetter;
}

bool CorvaneCurveParameters::IsValidNumber(int n)
{
    return n >= kLowestNumber && n <= kHighestNumber;
}

bool CorvaneCurveParameters::IsValidMinimum(double m) const
{
    double low = 0.0;
    double high = 0.0;
    GetMinimumLimits(low, high);
    return m >= low && m <= high;
}

std::string CorvaneCurveParameters::FirstValueOutOfRange() const
{
    if (!defined)
        return std::string();
    double low = 0.0, high = 0.0;
    const auto real = [&](const char* name, double value) {
        return NumberText::format("%s %g, outside %g to %g", name, value, low, high);
    };
    if (!IsValidLetter(letter))
        return NumberText::format("series '%c', outside %c to %c", letter, kLowestLetter, kHighestLetter);
    if (!IsValidNumber(number))
        return NumberText::format("midpoint %d, outside %d to %d", number, kLowestNumber, kHighestNumber);
    GetMinimumLimits(low, high);
    if (!IsValidMinimum(minimum))
        return real("minimum", minimum);
    GetMaximumLimits(low, high);
    if (!IsValidMaximum(maximum))
        return real("maximum", maximum);
    GetKeep0Limits(low, high);
    if (!(keep0 >= low && keep0 <= high))
        return real("keep0", keep0);
    GetKeep100Limits(low, high);
    if (!(keep100 >= low && keep100 <= high))
        return real("keep100", keep100);
    int lowShape = 0, highShape = 0;
    GetShapeLimits(lowShape, highShape);
    if (highlightShape < lowShape || highlightShape > highShape)
        return NumberText::format("shapeHL %d, outside %d to %d", highlightShape, lowShape, highShape);
    if (shadowShape < lowShape || shadowShape > highShape)
        return NumberText::format("shapeSH %d, outside %d to %d", shadowShape, lowShape, highShape);
    return std::string();
}

bool CorvaneCurveParameters::IsValidMaximum(double m) const
{
    double low = 0.0;
    double high = 0.0;
    GetMaximumLimits(low, high);
    return m >= low && m <= high;
}

bool CorvaneCurveParameters::HasMaximum() const
{
    return std::fabs(maximum - 1.0) >= 1e-8;
}
