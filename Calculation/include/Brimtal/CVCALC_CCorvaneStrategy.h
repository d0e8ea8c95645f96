// A press-curve strategy: one parametric press curve per ink of a curve set, with the pseudo-ink
// for all other inks.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CCorvaneCurve.h>
#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CCorvaneStrategy_i;

class BRIMTAL_EXPORT CVCALC_CCorvaneStrategy {
public:
    // An empty strategy (no inks) on errorHandler.
    explicit CVCALC_CCorvaneStrategy(CErrorHandler* errorHandler);
    CVCALC_CCorvaneStrategy(const CVCALC_CCorvaneStrategy& other);
    explicit CVCALC_CCorvaneStrategy(const CVCALC_CCorvaneStrategy_i& other);
    CVCALC_CCorvaneStrategy& operator=(const CVCALC_CCorvaneStrategy& other);
    ~CVCALC_CCorvaneStrategy();

    // Equal when the texts at detail level 1 without titles are equal.
    bool operator==(const CVCALC_CCorvaneStrategy& other) const;
    bool operator!=(const CVCALC_CCorvaneStrategy& other) const { return !(*this == other); }

    // The inks get the curves in order (linear ones where the curves run out); the pseudo-ink
    // for other inks is added unless one of the inks stands for it.
    int SetInks(const std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CCorvaneCurve>& curves);
    bool HasInk(const CVCALC_CInk& ink) const;
    std::vector<CVCALC_CInk> GetInks() const;
    // Whether the strategy holds exactly inks; toAdd and toRemove (either may be null) receive
    // the differences.
    bool HasSameInkNodes(const std::vector<CVCALC_CInk>& inks, std::vector<CVCALC_CInk>* toAdd,
                         std::vector<CVCALC_CInk>* toRemove) const;
    // Adds linear curves for missing inks and removes inks not listed.
    int UpdateInkNodes(const std::vector<CVCALC_CInk>& inks);
    bool hasValidNodes() const;
    int SetAllCVCurvesLinear();
    // The ink's curve. An ink without an entry gets a linear curve bound to no ink: changing it
    // changes nothing in the strategy.
    CVCALC_CCorvaneCurve& GetCorvaneCurve(const CVCALC_CInk& ink);
    const CVCALC_CCorvaneCurve& GetCorvaneCurve(const CVCALC_CInk& ink) const;
    // 0, or the Error event -402 when the ink has no entry.
    int SetCorvaneCurve(const CVCALC_CInk& ink, const CVCALC_CCorvaneCurve& curve);
    // An HTML table of inks and curves; kind "Used" (any case) titles it "Used curves", else
    // "New curves". Empty at level 0 or below.
    std::string toString(int level, const char* kind, const char* ignored = nullptr) const;

    // Reads the strategy of a curve-set strategy resource of the curve library. 0 with
    // *strategy a new strategy the caller owns, else an error code with *strategy untouched.
    static int SARNITH_GetCorvaneStrategyFromSarnithResource(void* resource,
                                                             CErrorHandler* errorHandler,
                                                             CVCALC_CCorvaneStrategy** strategy,
                                                             std::vector<CVCALC_CInk>& processInks,
                                                             std::vector<CVCALC_CInk>& processInksWithoutBlack);

    const CVCALC_CCorvaneStrategy_i& GetImplementation() const { return *m_impl; }

private:
    CVCALC_CCorvaneStrategy_i* m_impl;
};

} // namespace CorvaneCalculator
