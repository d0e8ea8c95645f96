// The parameter record of one parametric press curve: family letter, midpoint number, minimum,
// maximum and the four flexible parameters, with their checks, canonical name and descriptions.
#pragma once

#include <string>

#include "PressCurves/CorvaneStatus.h"

// A plain value record, copyable member by member. The fields may be read directly; change them
// through the setters so that the checks, the error state and the short name stay in step.
class CorvaneCurveParameters {
public:
    // Angles in degrees; every caller of the system passes 5 and 85.
    explicit CorvaneCurveParameters(double lowerAngleDegrees = 5.0, double upperAngleDegrees = 85.0);

    // Back to the linear record (angles kept).
    void Reset();
    // Minimum 0, maximum 1 and neutral flexible values; leaves the rest alone.
    void ResetValues();
    // Copies the angles and re-validates the other record's values through the setters; the
    // error state is the result of these checks, never copied.
    void CopyFrom(const CorvaneCurveParameters& other);

    // Resets, then stores and checks the values; the letter '<' leaves a linear record.
    // Returns the error state (0, -101, -102, -103; the last failed check wins).
    int SetParameters(char letter, int number, double minimum, double maximum);
    // defined false resets and returns 0.
    int SetParameters(bool defined, char letter, int number, double minimum, double maximum);
    // Refused with the pending code when the record is in error. Otherwise stores the values (also
    // when a check fails) and returns 0, -401, -402, -403 or -404 (the first failure).
    int SetFlexibleParameters(double keep0, int highlightShape, double keep100, int shadowShape);
    // Reads a name such as "<D50>", "<C45>0.03|0.97" or "Press curve <d50>"; null is linear.
    int ParseName(const char* text);
    int ParseName(const std::string& text) { return ParseName(text.c_str()); }

    bool GetFlexibleParameters(double& keep0Out, int& highlightShapeOut, double& keep100Out,
                               int& shadowShapeOut) const;
    bool IsFlexible() const;

    const std::string& GetShortName() const { return shortName; }
    // "%.7f|%.7f|%.7f|%d|%.7f|%d" when flexible, else "%.7f|%.7f" (minimum, maximum first).
    std::string GetParameterText() const;
    // Level 1: head with "Min=..., Max=..." extras; 2: head only; 3: extras only; other levels:
    // head with the short extras ("D - 50 (Min5.00%,Max95.00%)"). "LINEAR" when not defined.
    std::string GetDescription(int level) const;

    static void GetLetterLimits(char& low, char& high);
    static void GetNumberLimits(int& low, int& high);
    void GetMinimumLimits(double& low, double& high) const;
    void GetMaximumLimits(double& low, double& high) const;
    static void GetKeep0Limits(double& low, double& high);
    static void GetKeep100Limits(double& low, double& high);
    static void GetShapeLimits(int& low, int& high);

    // The first value outside the range its check takes, in the order the checks run (letter,
    // number, minimum, maximum; for a flexible record then keep0, keep100, highlight shape,
    // shadow shape), as the name it has in curve files followed by its value and range:
    // "midpoint 99, outside 20 to 70". The error text names the last check that failed, which may
    // be another one. Empty when every value lies in its range.
    std::string FirstValueOutOfRange() const;

    static bool IsValidLetter(char c);
    static bool IsValidNumber(int n);
    bool IsValidMinimum(double m) const;
    bool IsValidMaximum(double m) const;
    bool HasMaximum() const;
    // Half-width of the band around the midpoint that minimum and maximum must keep clear of.
    double BandHalfWidth() const;

    // Forms under which the curve, screening and test sheet libraries call the same operations.
    int Set(char l, int n, double minV, double maxV) { return SetParameters(l, n, minV, maxV); }
    int SetFlexible(double k0, int hs, double k100, int ss)
    {
        return SetFlexibleParameters(k0, hs, k100, ss);
    }
    bool GetFlexible(double& k0, int& hs, double& k100, int& ss) const
    {
        return GetFlexibleParameters(k0, hs, k100, ss);
    }
    int Parse(const char* text) { return ParseName(text); }
    const char* GetNameText() const { return shortName.c_str(); }
    int SetCorvaneParameters(const char* text) { return ParseName(text); }
    int SetCorvaneParameters(char l, int n, double minV, double maxV)
    {
        return SetParameters(l, n, minV, maxV);
    }
    // The short name, marked "(INVALID!) " in front while the record is in error.
    std::string toString() const { return errorState != 0 ? "(INVALID!) " + shortName : shortName; }
    bool isCVAdvanced() const { return IsFlexible(); }
    bool GetCVAdvancedParameters(double& k0, int& hs, double& k100, int& ss) const
    {
        return GetFlexibleParameters(k0, hs, k100, ss);
    }
    int SetCVAdvancedParameters(double k0, int hs, double k100, int ss)
    {
        return SetFlexibleParameters(k0, hs, k100, ss);
    }
    // The curve of this record sampled at n equally spaced inputs 0..1 (see GetCorvaneCurveValues).
    int GetCurveTable(int n, double* values) const;

    // Fields in record order.
    bool defined = false;   // false: the linear (identity) curve, every other value ignored
    char letter = 'D';      // family 'A'..'H', upper case
    int number = 50;        // output in percent at 50 % input, 20..70
    double minimum = 0.0;   // output at the start, fraction
    double maximum = 1.0;   // output at the end, fraction, up to 1.099
    double lowerLimitAngle; // radians
    double upperLimitAngle; // radians
    std::string shortName;  // canonical name, rebuilt after every change
    int errorState = 0;     // 0 valid, else the code of the last failed check
    std::string errorText;  // message of the last failed check
    double keep0 = 0.0;     // inputs up to this value print nothing, 0..0.25
    int highlightShape = 0; // tens move the highlight junction, units select the shape, 0..99
    double keep100 = 1.0;   // above 0: 100 % input keeps 100 % output; below 1 "nosolid"
    int shadowShape = 0;    // as highlightShape, for the shadow end

private:
    void RebuildShortName();
};
