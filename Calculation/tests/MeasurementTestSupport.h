// Helpers of the measurement tests: a setup with process and spot channels, a linear strategy
// over its inks, measurements of each type, samples from Lab values and a check that an HTML
// fragment's tags are balanced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace BrimtalTest {

using namespace CorvaneCalculator;

inline const CVCALC_CInk& spotInk()
{
    static const CVCALC_CInk ink("PANTONE+ Solid Coated", "PANTONE 185 C", "PANTONE 185 C");
    return ink;
}

inline const std::vector<CVCALC_CInk>& cmyInks()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk()};
    return inks;
}

inline CVCALC_CColorSample labSample(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const CVCALC_CLab lab(L, a, b);
    s.setSampleWithNoPaperInfo(lab, lab.toXYZ(), -1, nullptr, false, 1);
    return s;
}

// A default CMYK setup whose channels are the given inks (patches 0.25, 0.5 and 0.75 of both
// chart kinds, paper 0 and solid 1 of the dot area, the G7 gray target), with a linear strategy
// over the setup's inks.
class MeasurementFixture {
public:
    explicit MeasurementFixture(const std::vector<CVCALC_CInk>& channels)
        : setup(&handler, cmyInks()), strategy(&handler)
    {
        setup.CreateDefaultSetup(eLogicCMYK, channels, nullptr);
        for (const std::string& id : setup.GetToneSetupChannelIDs())
            setup.GetToneSetupChannel_i(id)->SetPaperAndSolidValues(0.0, 1.0);
        strategy.SetInks(setup.GetInks(false), {});
        handler.ClearEvent();
    }

    std::unique_ptr<CVCALC_CMeasurement_i> make(EMeasurementType type,
                                                const CVCALC_CCVCalcOptions& options = CVCALC_CCVCalcOptions())
    {
        return std::make_unique<CVCALC_CMeasurement_i>(&handler, CVCALC_TimeStamp(1700000000654321LL), type,
                                                       strategy, &setup, options);
    }

    CErrorHandler handler;
    CVCALC_CSetup_i setup;
    CVCALC_CCorvaneStrategy strategy;
};

// Every start tag of each fragment has its end tag in the right nesting; an end tag that HTML
// lets a row or cell omit may be missing. Empty when all balance, else a line per complaint.
std::string tagBalanceProblems(const std::vector<std::string>& fragments);

} // namespace BrimtalTest
