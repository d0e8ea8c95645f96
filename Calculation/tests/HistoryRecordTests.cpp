// History records: a new record, its text, ordering, copies, comparison, reset and the
// interface's slot order.
#include <gtest/gtest.h>

#include <memory>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CHistory.h>

#include "CVCALC_CHistory_element_i.h"
#include "SetupTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::slotOf;

namespace {

CVCALC_CCorvaneStrategy strategyOf(CErrorHandler& handler, const char* curve)
{
    CVCALC_CCorvaneStrategy strategy(&handler);
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
    CVCALC_CCorvaneCurve c(&handler);
    EXPECT_TRUE(c.SetCorvaneParameters(curve));
    strategy.SetInks(inks, {c, c, c});
    return strategy;
}

TEST(HistoryRecord, NewRecordHasNoIdentifiersAndDefaults)
{
    CErrorHandler handler;
    CVCALC_CHistory_element_i r(handler);
    EXPECT_EQ(r.GetID().count(), -1);
    EXPECT_EQ(r.GetActionType(), 0);
    EXPECT_EQ(r.GetSetupID().count(), -1);
    EXPECT_EQ(r.GetMeasurementID().count(), -1);
    EXPECT_FALSE(r.IsCompleted());
    EXPECT_FALSE(r.IsNewRecord());
    std::string name = "x", info = "y";
    r.GetUserInfo(name, info);
    EXPECT_EQ(name, "");
    EXPECT_EQ(info, "");
    CVCALC_CCVCalcOptions defaults;
    defaults.SetDefaults();
    EXPECT_TRUE(r.GetCalcOptions() == defaults);
    EXPECT_TRUE(r.GetCorvaneStrategy().GetInks().empty());
}

TEST(HistoryRecord, TextByLevel)
{
    CErrorHandler handler;
    CVCALC_CHistory_element_i r(handler);
    EXPECT_EQ(r.toString(0, "T"), "");
    EXPECT_EQ(r.toString(-3, "T"), "");
    const std::string text = r.toString(1, "T");
    EXPECT_EQ(text.rfind("<u><b>T</b></u><br/>\nDate: ", 0), 0u) << text;
    for (const char* piece : {"Record ID: -1<br/>UserName: <br/>UserInfo: <br/>Action Type: CurveChanges<br/>"
                              "Setup ID: -1<br/>Measurement ID: -1<br/>Is Completed: 0<br/>"})
        EXPECT_NE(text.find(piece), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "<br/>");

    r.SetID(CVCALC_TimeStamp(1700000000000000LL));
    r.SetActionType(CVCALC_CHistory_element_i::eMeasurement);
    r.SetUserInfo("Ann", "100% & <ok>");
    r.SetCompleted(true);
    const std::string filled = r.toString(1, "T");
    EXPECT_NE(filled.find("Date: 2023-11-14T22:13:20+0<br/>Record ID: 1700000000000000<br/>"), std::string::npos)
        << filled;
    EXPECT_NE(filled.find("UserInfo: 100% & <ok><br/>Action Type: Measurement<br/>"), std::string::npos);
    EXPECT_NE(filled.find("Is Completed: 1<br/>"), std::string::npos);
}

TEST(HistoryRecord, OrderingIsBySignedIdentifier)
{
    CErrorHandler handler;
    CVCALC_CHistory_element_i fresh(handler), zero(handler), later(handler);
    zero.SetID(CVCALC_TimeStamp(0));
    later.SetID(CVCALC_TimeStamp(5));
    EXPECT_FALSE(zero.IsOlderThan(zero));
    EXPECT_TRUE(zero.IsSameRecord(zero));
    EXPECT_TRUE(fresh.IsOlderThan(zero));
    EXPECT_TRUE(zero.IsOlderThan(later));
    EXPECT_FALSE(later.IsOlderThan(zero));
    EXPECT_FALSE(zero.IsSameRecord(later));
}

TEST(HistoryRecord, CloneKeepsNewFlagAssignDoesNot)
{
    CErrorHandler handler;
    CVCALC_CHistory_element_i active(handler);
    active.SetID(CVCALC_TimeStamp(42));
    active.SetNewRecord(true);
    active.SetUserInfo("u", "i");
    active.SetCorvaneStrategy(strategyOf(handler, "<B40>"));

    CVCALC_CHistory_element* clone = active.Clone();
    EXPECT_TRUE(clone->IsNewRecord());
    EXPECT_EQ(clone->GetID().count(), 42);
    EXPECT_TRUE(active.IsEqual(*clone));
    clone->Release();

    CVCALC_CHistory_element_i target(handler);
    target.Assign(active);
    EXPECT_FALSE(target.IsNewRecord());
    EXPECT_TRUE(target.IsEqual(active));
    std::string name, info;
    target.GetUserInfo(name, info);
    EXPECT_EQ(name + info, "ui");

    CVCALC_CHistory_element_i copy(active);
    EXPECT_TRUE(copy.IsNewRecord());
}

TEST(HistoryRecord, EqualityIgnoresUserStringsOnly)
{
    CErrorHandler handler;
    CVCALC_CHistory_element_i base(handler);
    base.SetID(CVCALC_TimeStamp(7));
    base.SetCorvaneStrategy(strategyOf(handler, "<B40>"));

    struct Case {
        const char* what;
        void (*change)(CVCALC_CHistory_element_i&, CErrorHandler&);
        bool equal;
    };
    const Case cases[] = {
        {"user name", [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetUserInfo("other", ""); }, true},
        {"new flag", [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetNewRecord(true); }, true},
        {"identifier", [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetID(CVCALC_TimeStamp(8)); }, false},
        {"action", [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetActionType(1); }, false},
        {"setup", [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetSetupID(CVCALC_TimeStamp(1)); }, false},
        {"measurement",
         [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetMeasurementID(CVCALC_TimeStamp(1)); }, false},
        {"completed", [](CVCALC_CHistory_element_i& r, CErrorHandler&) { r.SetCompleted(true); }, false},
        {"strategy",
         [](CVCALC_CHistory_element_i& r, CErrorHandler& h) { r.SetCorvaneStrategy(strategyOf(h, "<D50>")); },
         false},
        {"options",
         [](CVCALC_CHistory_element_i& r, CErrorHandler&) {
             // Gray feathering switched off from 10 % instead of 50 %.
             const CVCALC_CCVCalcOptions changed(eGreyBalanceAimHalf, 1 | (11 << 8));
             r.SetCalcOptions(changed);
         },
         false},
    };
    for (const Case& c : cases) {
        CVCALC_CHistory_element_i changed(base);
        c.change(changed, handler);
        EXPECT_EQ(base.IsEqual(changed), c.equal) << c.what;
    }
}

TEST(HistoryRecord, ResetKeepsInksWithLinearCurves)
{
    CErrorHandler handler;
    CVCALC_CHistory_element_i r(handler);
    r.SetID(CVCALC_TimeStamp(9));
    r.SetActionType(2);
    r.SetCompleted(true);
    r.SetNewRecord(true);
    r.SetUserInfo("a", "b");
    r.SetCorvaneStrategy(strategyOf(handler, "<B40>"));
    const std::vector<CVCALC_CInk> inks = r.GetCorvaneStrategy().GetInks();
    r.Reset();
    EXPECT_EQ(r.GetCorvaneStrategy().GetInks(), inks);
    for (const CVCALC_CInk& ink : inks)
        EXPECT_TRUE(r.GetCorvaneStrategy().GetCorvaneCurve(ink).IsLinear()) << ink.toString();
    EXPECT_EQ(r.GetID().count(), -1);
    EXPECT_EQ(r.GetActionType(), 0);
    EXPECT_FALSE(r.IsCompleted());
    EXPECT_FALSE(r.IsNewRecord());
    std::string name, info;
    r.GetUserInfo(name, info);
    EXPECT_EQ(name + info, "");
}

TEST(HistoryRecord, InterfaceSlotOrder)
{
    using E = CVCALC_CHistory_element;
    const std::ptrdiff_t element[] = {
        slotOf(&E::Clone),        slotOf(&E::Release),         slotOf(&E::IsSameRecord),
        slotOf(&E::IsOlderThan),  slotOf(&E::GetID),           slotOf(&E::GetActionType),
        slotOf(&E::GetCorvaneStrategy), slotOf(&E::GetSetupID), slotOf(&E::GetMeasurementID),
        slotOf(&E::IsCompleted),  slotOf(&E::GetCalcOptions),  slotOf(&E::GetUserInfo),
        slotOf(&E::IsNewRecord),  slotOf(&E::toString)};
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(std::size(element)); ++i)
        EXPECT_EQ(element[i], i);

    using H = CVCALC_CHistory;
    const std::ptrdiff_t history[] = {
        slotOf(&H::IsActiveRecord),
        slotOf(&H::GetActiveRecord),
        slotOf(&H::GetNumRecords),
        slotOf(static_cast<const CVCALC_CHistory_element* (H::*)(unsigned int) const>(&H::GetRecord)),
        slotOf(static_cast<const CVCALC_CHistory_element* (H::*)(CVCALC_TimeStamp) const>(&H::GetRecord)),
        slotOf(static_cast<const CVCALC_CHistory_element* (H::*)(const std::string&) const>(&H::GetRecord)),
        slotOf(&H::GetMeasurement),
        slotOf(&H::GetSetup),
        slotOf(&H::toString)};
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(std::size(history)); ++i)
        EXPECT_EQ(history[i], i);
}

} // namespace
