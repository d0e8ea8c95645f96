// Compensation points from measured test charts: per ink the used press curve's value at the
// searched tone, the gray points from the searched gray compositions, and the helpers that every
// compensation routine shares.
#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CMeasurement.h>

#include "CVCALC_CCalculator_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

CVCALC_CMeasurement_i* CVCALC_CCalculator_i::measurementImpl() const
{
    return dynamic_cast<CVCALC_CMeasurement_i*>(mMeasurement);
}

CVCALC_CSetup_i* CVCALC_CCalculator_i::setupImpl() const
{
    return mMeasurement ? dynamic_cast<CVCALC_CSetup_i*>(mMeasurement->GetSetup()) : nullptr;
}

int CVCALC_CCalculator_i::invalidValue(const char* function, const std::string& channelID,
                                       const CVCALC_CInk& ink, const char* what) const
{
    return mErrorHandler->SetFormattedEvent(
        calculatorFunction(function).c_str(), CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
        "For Channel %s - Ink %s, %s is not valid", channelID.c_str(), ink.toString().c_str(), what);
}

int CVCALC_CCalculator_i::checkGrayInks(const char* function, int g) const
{
    const CVCALC_CSetup_i* setup = setupImpl();
    const std::size_t count = setup ? setup->GetGraySetup_i().GetGrayInks().size() : 0;
    if (count != 3 || g < 0 || g >= 3)
        return mErrorHandler->SetFormattedEvent(
            calculatorFunction(function).c_str(), CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
            "Gray balance needs three gray inks (the setup has %d, gray ink %d)", static_cast<int>(count), g);
    return 0;
}

CVCALC_CCVCalcResults& CVCALC_CCalculator_i::resultOf(const CVCALC_CInk& ink)
{
    auto found = mResults.find(ink);
    if (found == mResults.end())
        found = mResults.emplace(ink, CVCALC_CCVCalcResults(mErrorHandler, ink)).first;
    return found->second;
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_SingleInkedChannel_TestChart(
    const std::string& channelID, CVCALC_PointLists& tone, CVCALC_PointLists& gray, CVCALC_PointLists& fit)
{
    const std::string function =
        calculatorFunction("CalculateCompensationPoints_SingleInkedChannel_TestChart");
    std::vector<SarnithPoint> points;
    if (TestChart_Tone_SingleInk(channelID, points) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in toneFunction_SingleInkedChannel()");
    tone.assign(1, points);
    const CVCALC_CSetup_i* setup = setupImpl();
    const CVCALC_CInk& ink = setup->GetToneSetupChannel(channelID)->GetInk(0);
    const int g = setup->GetGraySetup_i().GetGrayInkProfileIndex(ink);
    if (mOptions.GetGrayBalanceAim() != eGreyBalanceAimNone && g >= 0) {
        if (checkGrayInks("CalculateCompensationPoints_SingleInkedChannel_TestChart", g) != 0)
            return mErrorHandler->GetEventNr();
        CVCALC_PointLists grayPoints;
        if (TestChart_Gray(0, grayPoints) != 0)
            return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                              "Error in TestChart_Gray()");
        std::vector<SarnithPoint> grayOut;
        std::vector<SarnithPoint> merged;
        if (MergeToneAndGrayCompensationPoints_SingleInk(ink, points, grayPoints[g], grayOut, merged) != 0)
            return mErrorHandler->AppendEvent(
                function.c_str(), 0, CErrorHandler::eInfo, false,
                "Error in MergeToneAndGrayCompensationPoints_SingleInkedChannel()");
        gray.assign(1, grayOut);
        fit.assign(1, merged);
        return 0;
    }
    gray.clear();
    fit = tone;
    return 0;
}

int CVCALC_CCalculator_i::CalculateCompensationPoints_ComposedChannel_TestChart(const std::string& channelID,
                                                                                CVCALC_PointLists& tone,
                                                                                CVCALC_PointLists& gray,
                                                                                CVCALC_PointLists& fit)
{
    const std::string function = calculatorFunction("CalculateCompensationPoints_ComposedChannel_TestChart");
    std::vector<SarnithPoint> measured;
    if (TestChart_Tone_ComposedInk(channelID, tone, measured) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in toneFunction_ComposedChannel()");
    if (mOptions.GetGrayBalanceAim() == eGreyBalanceAimNone) {
        fit = tone;
        gray.clear();
        return 0;
    }
    CVCALC_PointLists grayPoints;
    if (TestChart_Gray(0, grayPoints) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in grayFunction_ComposedChannel()");
    const std::vector<CVCALC_CInk> inks = setupImpl()->GetToneSetupChannel(channelID)->GetInks();
    if (MergeToneAndGrayCompensationPoints_ComposedInk(inks, tone, grayPoints, gray, fit) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in MergeToneAndGrayCompensationPoints()");
    return 0;
}

int CVCALC_CCalculator_i::TestChart_Tone_SingleInk(const std::string& channelID,
                                                   std::vector<SarnithPoint>& points)
{
    const std::string function = calculatorFunction("TestChart_Tone_SingleInk");
    points.clear();
    const CVCALC_CSetup_i* setup = setupImpl();
    if (!setup)
        return mErrorHandler->SetEvent(function.c_str(), -410, CErrorHandler::eError, "No setup");
    if (!setup->HasToneSetupChannel(channelID))
        return mErrorHandler->SetFormattedEvent(function.c_str(), -401, CErrorHandler::eError,
                                                "Tone channel %s not setup", channelID.c_str());
    double paper = 0.0, solid = 0.0, maximum = 0.0, maximumTone = 0.0;
    CVCALC_ToneRecords records;
    if (mMeasurement->GetToneMeasurements(channelID, paper, solid, maximum, maximumTone, records) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetToneMeasurements()");
    const CVCALC_CInk& ink = setup->GetToneSetupChannel(channelID)->GetInk(0);
    const CVCALC_CCorvaneStrategy& used = mMeasurement->GetUsedCorvaneStrategy();
    if (!used.HasInk(ink))
        return mErrorHandler->SetFormattedEvent(function.c_str(), -402, CErrorHandler::eError,
                                                "Ink %s not find in used Corvane strategy",
                                                ink.toString().c_str());
    const CVCALC_CCorvaneCurve& U = used.GetCorvaneCurve(ink);
    if (!U.IsValid())
        return invalidValue("TestChart_Tone_SingleInk", channelID, ink, "the used Corvane curve");
    points.emplace_back(0.0, U.GetCVMinimum(), 0.0);
    for (const SarnithPoint& pair : records)
        points.emplace_back(pair.x, U.GetY(pair.y), 0.0);
    points.emplace_back(1.0, U.GetCVMaximum(), 0.0);
    return 0;
}

int CVCALC_CCalculator_i::TestChart_Tone_ComposedInk(const std::string& channelID, CVCALC_PointLists& points,
                                                     std::vector<SarnithPoint>& measured)
{
    const std::string function = calculatorFunction("TestChart_Tone_ComposedInk");
    points.clear();
    measured.clear();
    const CVCALC_CSetup_i* setup = setupImpl();
    if (!setup)
        return mErrorHandler->SetEvent(function.c_str(), -410, CErrorHandler::eError, "No setup");
    if (!setup->HasToneSetupChannel(channelID))
        return mErrorHandler->SetFormattedEvent(function.c_str(), -401, CErrorHandler::eError,
                                                "Tone channel %s not setup", channelID.c_str());
    const CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(channelID);
    if (!channel->IsComposedChannel())
        return mErrorHandler->SetFormattedEvent(function.c_str(), -403, CErrorHandler::eError,
                                                "Channel %s is not a composed channel", channelID.c_str());
    const CVCALC_CGraySetup& graySetup = setup->GetGraySetup();
    double paper = 0.0, solid = 0.0, maximum = 0.0, maximumTone = 0.0;
    CVCALC_ToneRecords records;
    if (mMeasurement->GetToneMeasurements(channelID, paper, solid, maximum, maximumTone, records) != 0)
        return mErrorHandler->AppendEvent(function.c_str(), 0, CErrorHandler::eInfo, false,
                                          "Error in mMeasurement->GetToneMeasurements()");
    for (const SarnithPoint& pair : records)
        if (pair.x > 0.0)
            measured.push_back(pair);
    const CVCALC_CCorvaneStrategy& used = mMeasurement->GetUsedCorvaneStrategy();
    const std::vector<CVCALC_CInk>& inks = channel->GetInks();
    for (std::size_t i = 0; i < inks.size(); ++i) {
        if (!used.HasInk(inks[i]))
            return mErrorHandler->SetFormattedEvent(function.c_str(), -402, CErrorHandler::eError,
                                                    "Ink %s not find in used Corvane strategy",
                                                    inks[i].toString().c_str());
        const CVCALC_CCorvaneCurve& U = used.GetCorvaneCurve(inks[i]);
        if (!U.IsValid())
            return invalidValue("TestChart_Tone_ComposedInk", channelID, inks[i], "the used Corvane curve");
        const unsigned int c = static_cast<unsigned int>(i);
        std::vector<SarnithPoint> list{SarnithPoint(0.0, U.GetCVMinimum(), 0.0)};
        for (const SarnithPoint& pair : measured) {
            const CVCALC_CColorComposition atX = graySetup.GetGrayComposition(pair.x);
            const CVCALC_CColorComposition atY = graySetup.GetGrayComposition(pair.y);
            if (c >= atX.GetNumComponents() || c >= atY.GetNumComponents())
                return invalidValue("TestChart_Tone_ComposedInk", channelID, inks[i], "the gray composition");
            list.emplace_back(atX[c], U.GetY(atY[c]), 0.0);
        }
        list.emplace_back(1.0, U.GetCVMaximum(), 0.0);
        points.push_back(list);
    }
    return 0;
}

int CVCALC_CCalculator_i::TestChart_Gray(int /*unused*/, CVCALC_PointLists& points)
{
    const std::string function = calculatorFunction("TestChart_Gray");
    points.clear();
    const CVCALC_CSetup_i* setup = setupImpl();
    if (!setup)
        return mErrorHandler->SetEvent(function.c_str(), -410, CErrorHandler::eError, "No setup");
    const CVCALC_CGraySetup_i& graySetup = setup->GetGraySetup_i();
    const std::vector<CVCALC_CInk> grayInks = graySetup.GetGrayInks();
    if (grayInks.size() != 3)
        return checkGrayInks("TestChart_Gray", -1);
    CVCALC_CColorSample paper;
    CVCALC_CColorSample solid;
    CVCALC_GrayMeasurementMap grays;
    mMeasurement->GetGrayMeasurements(paper, solid, grays);
    const CVCALC_CCorvaneStrategy& used = mMeasurement->GetUsedCorvaneStrategy();
    for (unsigned int i = 0; i < grayInks.size(); ++i) {
        if (!used.HasInk(grayInks[i]))
            return mErrorHandler->SetFormattedEvent(function.c_str(), -402, CErrorHandler::eError,
                                                    "Ink %s not find in used Corvane strategy",
                                                    grayInks[i].toString().c_str());
        const CVCALC_CCorvaneCurve& U = used.GetCorvaneCurve(grayInks[i]);
        if (!U.IsValid())
            return invalidValue("TestChart_Gray", kComposedChannelCMY, grayInks[i], "the used Corvane curve");
        std::vector<SarnithPoint> list{SarnithPoint(0.0, U.GetCVMinimum(), 0.0)};
        for (const auto& [tint, entry] : grays) {
            const CVCALC_CColorComposition nominal = graySetup.GetGrayComposition(tint);
            if (i >= nominal.GetNumComponents() || i >= entry.first.GetNumComponents())
                return invalidValue("TestChart_Gray", kComposedChannelCMY, grayInks[i],
                                    "the gray composition");
            list.emplace_back(nominal[i], U.GetY(entry.first[i]), 0.0);
        }
        list.emplace_back(1.0, U.GetCVMaximum(), 0.0);
        points.push_back(list);
    }
    return 0;
}

} // namespace CorvaneCalculator
