// Gray-balance patch sets (P2P25) and the solver that finds, per cyan level, the composition
// printing the target neutral gray.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CP2P25GrayFinder {
public:
    // Row-major coefficients of a fitted model: one row per input term.
    using Model = std::vector<std::vector<double>>;

    CVCALC_CP2P25GrayFinder();

    // The process-wide finder, created once on first use (safely across threads).
    static std::shared_ptr<const CVCALC_CP2P25GrayFinder> getGrayFinder();

    // (c, P(c), P(c), 0, ...) with components components (at least 3).
    CVCALC_CColorComposition GetGrayComposition(double cyan, unsigned int components) const;
    bool IsGrayComposition(const CVCALC_CColorComposition& composition) const;
    bool IsP2P25Composition8Bit(const CVCALC_CColorComposition& composition) const;
    bool IsP2P25Composition(const CVCALC_CColorComposition& composition) const;
    // Modes: 0 any, 1 polynomial gray, 2 8-bit set, 3 gray or 8-bit set, 4 gray or either set.
    bool IsGrayFinderComposition(int mode, const CVCALC_CColorComposition& composition) const;
    // The (2 steps + 1)^2 compositions around the nominal gray of cyan, yellow index outer.
    std::vector<CVCALC_CColorComposition> GetCompositionsAroundGray(double cyan, int steps,
                                                                    unsigned int components) const;
    // The number of cyan levels solved; targets and compositions receive one entry per level.
    int FindGrayCompositions(double w, const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                             const std::map<double, CVCALC_CLab>* desired,
                             const std::map<CVCALC_CColorComposition, CVCALC_CLab>& samples,
                             std::vector<CVCALC_CLab>& targets,
                             std::vector<CVCALC_CColorComposition>& compositions) const;
    // 1, or -1 / -2 when the first / second model cannot be fitted.
    int PredictGrayComposition(const std::map<CVCALC_CColorComposition, CVCALC_CLab>& samples,
                               const CVCALC_CLab& paper, const CVCALC_CColorComposition& gray,
                               const CVCALC_CLab& target, CVCALC_CColorComposition& composition,
                               double& lightness) const;
    int FitGrayModels(int order, const std::map<CVCALC_CColorComposition, CVCALC_CLab>& samples,
                      const CVCALC_CLab& paper, const CVCALC_CColorComposition& gray, Model& first,
                      Model& second) const;

private:
    double Polynomial(double cyan) const;

    std::vector<double> m_coefficients; // lowest power first
};

} // namespace CorvaneCalculator
