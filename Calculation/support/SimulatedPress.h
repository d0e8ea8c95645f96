// A simulated CMYK press for the closed-loop tests: plate values (fractions, after the press
// curves) print as reflectance spectra, and whole chart layouts print through a strategy into
// measured CGATS files.
//
// Two press models:
// - ProcessPress: ink k prints as the colour-management process prints the dot area G_k(p),
//   G_k the inverse of a chosen press curve per ink, so that the chosen curves compensate the
//   press exactly.
// - MurrayDaviesPress: ink k prints the dot area a + gain·a(1 − a) (gain 0.8: 20 % tone value
//   increase at 50 %) as the Murray–Davies mix of the process's paper and solid spectra;
//   overprints multiply the inks' reflectances relative to paper.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Colvarin/Types.h>

#include <Brimtal/CVCALC_CCorvaneCurve.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Brimtal/CVCALC_CInk.h>

class TOneMeasurement;

namespace CorvaneCalculator {
class CErrorHandler;
class CVCALC_TCGats;
} // namespace CorvaneCalculator

namespace BrimtalTest {

class SimulatedPress {
public:
    // The process of the demo colour-management data the presses print with.
    static const char* const kProcess; // "FOGRA39L coated"

    // chosen: one press curve per process ink (cyan, magenta, yellow, black); the press prints
    // plate value p of ink k at chosen[k].GetX(p). Null when the process cannot be opened.
    static std::unique_ptr<SimulatedPress>
    ProcessPress(const std::vector<CorvaneCalculator::CVCALC_CCorvaneCurve>& chosen);
    static std::unique_ptr<SimulatedPress> MurrayDaviesPress(double gain = 0.8);
    ~SimulatedPress();

    // The dot area that ink k (0 cyan .. 3 black) prints at plate value p.
    double PrintedTint(int k, double plate) const;
    // The reflectance measurement of plate values (fractions C, M, Y, K).
    std::shared_ptr<TOneMeasurement> Print(const std::vector<double>& plate) const;
    // The Lab (D50, 2 degree) of plate values.
    void PrintLab(const std::vector<double>& plate, double lab[3]) const;
    // Prints every sample of layout: its tints (C, M, Y, K in percent) through the strategy's
    // curve of each ink become plate values; the measured chart is written to path. 0, or the
    // failure with its event in handler.
    int PrintChart(const CorvaneCalculator::CVCALC_TCGats& layout,
                   const CorvaneCalculator::CVCALC_CCorvaneStrategy& strategy, const std::string& path,
                   CorvaneCalculator::CErrorHandler& handler) const;

    static const std::vector<CorvaneCalculator::CVCALC_CInk>& Inks();

private:
    SimulatedPress() = default;
    bool open();

    TCMSLibraryPtr mLibrary;
    TProcPtr mProcess;
    bool mMurrayDavies = false;
    double mGain = 0.0;
    std::vector<CorvaneCalculator::CVCALC_CCorvaneCurve> mChosen;
    // Paper and solid spectra (380 nm in 10 nm steps) of the Murray–Davies press.
    std::vector<double> mPaper;
    std::vector<std::vector<double>> mSolids;
};

// Prints every sample of layout: its tints (C, M, Y, K in percent) through the strategy's curve
// of each ink become plate values, which print turns into a measurement; the measured chart is
// written to path. 0, or the failure with its event in handler.
int PrintLayout(const CorvaneCalculator::CVCALC_TCGats& layout,
                const CorvaneCalculator::CVCALC_CCorvaneStrategy& strategy,
                const std::function<std::shared_ptr<TOneMeasurement>(const std::vector<double>&)>& print,
                const std::string& path, CorvaneCalculator::CErrorHandler& handler);

} // namespace BrimtalTest
