// One parametric press curve: family letter, midpoint number, minimum and maximum, and the
// optional flexible end parameters. Evaluations build the curve model when first needed;
// every change of the parameters discards it.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/SarnithPoint.h>

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CCorvaneCurve_i;

class BRIMTAL_EXPORT CVCALC_CCorvaneCurve {
public:
    // A linear curve; the handler is kept, not used for reporting.
    explicit CVCALC_CCorvaneCurve(CErrorHandler* errorHandler);
    CVCALC_CCorvaneCurve(const CVCALC_CCorvaneCurve& other);
    ~CVCALC_CCorvaneCurve();
    // Copies parameters and deviation; the own handler stays.
    CVCALC_CCorvaneCurve& operator=(const CVCALC_CCorvaneCurve& other);

    std::string toString(int level) const;
    std::string toShortName() const;

    void SetLinear();
    bool IsLinear() const;
    bool IsValid() const;
    // The error state (0: valid); message, when given, receives its text.
    int GetErrorState(std::string* message = nullptr) const;

    bool SetCorvaneParameters(char letter, int number, double minimum, double maximum);
    // A short name such as "<D50>0.03|0.97".
    bool SetCorvaneParameters(const char* name);

    char GetCVFamily() const;
    static void GetCVFamilyLimits(char& low, char& high);
    bool SetCVFamily(char letter);
    int GetCVMidpoint() const;
    static void GetCVMidpointLimits(int& low, int& high);
    bool SetCVMidpoint(int number);
    bool HasMin() const;
    double GetCVMinimum() const;
    void GetCVMinimumLimits(double& low, double& high, int& places) const;
    bool SetCVMinimum(double minimum);
    bool HasMax() const;
    double GetCVMaximum() const;
    void GetCVMaximumLimits(double& low, double& high, int& places) const;
    bool SetCVMaximum(double maximum);

    bool isCVAdvanced() const;
    bool GetCVAdvancedParameters(double& keep0, int& highlightShape, double& keep100,
                                 int& shadowShape) const;
    bool SetCVAdvancedParameters(double keep0, int highlightShape, double keep100, int shadowShape);

    // y receives the curve at every x; 0 or the error code of the parameters or the model.
    int GetCorvaneCurvePoints(const std::vector<double>& x, std::vector<double>& y) const;
    // The curve at x (or its inverse at y); on failure the error code as a double.
    double GetY(double x) const;
    double GetX(double y) const;

    // Fits the parameters to points (x tone, y printed; fractions) between xLow and xHigh
    // (-0.01 to 1.01 unless given); 0 with deviation, else an error code with nothing changed.
    int FitCorvaneCurveToPoints(const std::vector<SarnithPoint>& points, int powerMode,
                                double& deviation);
    int FitCorvaneCurveToPoints(const std::vector<SarnithPoint>& points, int powerMode, double xLow,
                                double xHigh, double& deviation);
    // Deviation of the last successful fit; -1 before one.
    double GetStd() const;

private:
    CVCALC_CCorvaneCurve_i* m_impl;
};

} // namespace CorvaneCalculator
