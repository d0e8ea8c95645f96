// The history: its lookups, actions, removals, identifiers, ownership and text.
#include <gtest/gtest.h>

#include <memory>

#include "CVCALC_CHistory_i.h"
#include "HandlerLog.h"
#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

using Record = CVCALC_CHistory_element_i;

class History : public ::testing::Test {
protected:
    History() : fixture(cmyInks()), history(fixture.handler) {}

    CErrorHandler& handler() { return fixture.handler; }

    // A heap setup the history may take over, with the given identifier.
    CVCALC_CSetup_i* newSetup(long long id)
    {
        auto* setup = new CVCALC_CSetup_i(fixture.setup, &handler(), id);
        setup->SetUserInfo("setup user", "setup info");
        return setup;
    }
    CVCALC_CMeasurement_i* newMeasurement(long long id, CVCALC_CSetup_i* setup)
    {
        auto* m = new CVCALC_CMeasurement_i(&handler(), CVCALC_TimeStamp(id), eMeasurementTestChart,
                                            fixture.strategy, setup, CVCALC_CCVCalcOptions());
        m->SetUserInfo("meter user", "meter info");
        handler().ClearEvent();
        return m;
    }
    Record action(int type, bool completed = false)
    {
        Record r(handler());
        r.SetActionType(type);
        r.SetCompleted(completed);
        r.SetCorvaneStrategy(fixture.strategy);
        r.SetUserInfo("template user", "template info");
        return r;
    }
    Record stored(long long id, int type, long long setupID = -1, long long measurementID = -1)
    {
        Record r(handler());
        r.SetID(CVCALC_TimeStamp(id));
        r.SetActionType(type);
        r.SetSetupID(CVCALC_TimeStamp(setupID));
        r.SetMeasurementID(CVCALC_TimeStamp(measurementID));
        return r;
    }

    MeasurementFixture fixture;
    CVCALC_CHistory_i history;
};

TEST_F(History, NewHistoryIsEmpty)
{
    EXPECT_EQ(history.GetNumRecords(), 0u);
    EXPECT_EQ(history.GetRecord(0u), nullptr);
    EXPECT_EQ(history.GetActiveRecord().GetID().count(), -1);
    EXPECT_EQ(history.toString(0, "H"), "");
    const std::string text = history.toString(1, "H");
    EXPECT_EQ(text.rfind("<u><b>H</b></u><br/>\n<u><b>Active record:</b></u><br/>\n", 0), 0u) << text;
    EXPECT_NE(text.find("<br/>Records:<ul></ul>\n<br/>\n"), std::string::npos) << text;
    EXPECT_EQ(history.GetSetup(history.GetActiveRecord()), nullptr);
    EXPECT_EQ(history.GetMeasurement(history.GetActiveRecord()), nullptr);
}

TEST_F(History, LookupsByIndexIdentifierAndDateTime)
{
    for (long long id : {1700000000000003LL, 1700000000000001LL, 1700000000000002LL})
        ASSERT_EQ(history.AddRecord(stored(id, Record::eCurveChanges)), 0);
    ASSERT_EQ(history.GetNumRecords(), 3u);
    EXPECT_EQ(history.GetRecord(0u)->GetID().count(), 1700000000000001LL);
    EXPECT_EQ(history.GetRecord(2u)->GetID().count(), 1700000000000003LL);
    EXPECT_EQ(history.GetRecord(3u), nullptr);
    EXPECT_EQ(history.GetRecord(CVCALC_TimeStamp(1700000000000002LL))->GetID().count(), 1700000000000002LL);
    EXPECT_EQ(history.GetRecord(CVCALC_TimeStamp(5)), nullptr);
    const std::string text = GetDateTimeFromTID(CVCALC_TimeStamp(1700000000000002LL), true);
    ASSERT_NE(history.GetRecord(text), nullptr) << text;
    EXPECT_EQ(history.GetRecord(text)->GetID().count(), 1700000000000002LL);
    EXPECT_EQ(history.GetRecord(std::string("not a date")), nullptr);
}

TEST_F(History, DuplicateRecordIsRefused)
{
    ASSERT_EQ(history.AddRecord(stored(1700000000000001LL, Record::eSetup)), 0);
    EXPECT_EQ(history.AddRecord(stored(1700000000000001LL, Record::eMeasurement)), -810);
    EXPECT_EQ(handler().GetEventNr(), -810);
    EXPECT_EQ(std::string(handler().GetEventString()),
              "Duplicate History Record ID (" + GetDateTimeFromTID(CVCALC_TimeStamp(1700000000000001LL), true) +
                  ").\n");
    EXPECT_EQ(history.GetNumRecords(), 1u);
    EXPECT_EQ(history.GetRecord(0u)->GetActionType(), Record::eSetup);
}

TEST_F(History, MakeRecordIDUniqueSkipsStoredIdentifiers)
{
    for (long long id : {100LL, 101LL, 102LL, 104LL})
        history.AddRecord(stored(id, Record::eCurveChanges));
    Record r = stored(100, Record::eCurveChanges);
    history.MakeRecordIDUnique(r);
    EXPECT_EQ(r.GetID().count(), 103);
    Record free = stored(50, Record::eCurveChanges);
    history.MakeRecordIDUnique(free);
    EXPECT_EQ(free.GetID().count(), 50);
}

TEST_F(History, SetupActionsReplaceTheSetupsOlderRecord)
{
    CVCALC_CSetup_i* setup = newSetup(1000);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), setup, nullptr), 0);
    const CVCALC_TimeStamp first = history.GetActiveRecord().GetID();
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), setup, nullptr), 0);
    ASSERT_EQ(history.GetNumRecords(), 1u);
    const CVCALC_CHistory_element& r = *history.GetRecord(0u);
    EXPECT_GT(r.GetID(), first);
    EXPECT_EQ(r.GetActionType(), Record::eSetup);
    EXPECT_EQ(r.GetSetupID().count(), 1000);
    EXPECT_EQ(r.GetMeasurementID().count(), -1);
    std::string name, info;
    r.GetUserInfo(name, info);
    EXPECT_EQ(name + "/" + info, "setup user/setup info");
    EXPECT_TRUE(history.IsActiveRecord(r));
    EXPECT_TRUE(history.GetActiveRecord().IsNewRecord());
    EXPECT_FALSE(r.IsNewRecord());
    EXPECT_EQ(history.GetSetup(r), setup);
}

TEST_F(History, ActionsTakeIdentifiersFromTheObjectsNotTheTemplate)
{
    CVCALC_CSetup_i* setup = newSetup(1000);
    CVCALC_CMeasurement_i* m = newMeasurement(2000, setup);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), setup, nullptr), 0);
    Record templ = action(Record::eMeasurement, true);
    templ.SetSetupID(CVCALC_TimeStamp(77));
    templ.SetMeasurementID(CVCALC_TimeStamp(88));
    ASSERT_EQ(history.AddHistoryAction(templ, setup, m), 0);
    const CVCALC_CHistory_element& r = history.GetActiveRecord();
    EXPECT_EQ(r.GetSetupID().count(), 1000);
    EXPECT_EQ(r.GetMeasurementID().count(), 2000);
    EXPECT_TRUE(r.IsCompleted());
    std::string name, info;
    r.GetUserInfo(name, info);
    EXPECT_EQ(name, "meter user");
    EXPECT_EQ(history.GetMeasurement(r), m);

    Record curves = action(Record::eCurveChanges);
    ASSERT_EQ(history.AddHistoryAction(curves, nullptr, nullptr), 0);
    history.GetActiveRecord().GetUserInfo(name, info);
    EXPECT_EQ(name, "template user");
    EXPECT_EQ(history.GetActiveRecord().GetSetupID().count(), -1);
    EXPECT_EQ(history.GetNumRecords(), 3u);
}

TEST_F(History, RefusedActionsAddNothing)
{
    EXPECT_EQ(history.AddHistoryAction(action(Record::eMeasurement), nullptr, nullptr), -803);
    EXPECT_STREQ(handler().GetEventString(), "No Valid Measurement\n");
    handler().ClearEvent();
    EXPECT_EQ(history.AddHistoryAction(action(Record::eSetup), nullptr, nullptr), -804);
    EXPECT_STREQ(handler().GetEventString(), "No Valid Setup\n");
    handler().ClearEvent();
    std::unique_ptr<CVCALC_CSetup_i> unnumbered(newSetup(-1));
    EXPECT_EQ(history.AddHistoryAction(action(Record::eSetup), unnumbered.get(), nullptr), 0);
    EXPECT_EQ(history.GetNumRecords(), 0u);
    EXPECT_EQ(history.GetActiveRecord().GetID().count(), -1);
}

// A history whose next action gets an identifier that a stored record already has.
class ClashingHistory : public CVCALC_CHistory_i {
public:
    using CVCALC_CHistory_i::CVCALC_CHistory_i;
    CVCALC_TimeStamp next{1700000000000000LL};

protected:
    CVCALC_TimeStamp NewRecordID() const override { return next; }
};

TEST_F(History, FailedStoreLeavesTheCallersObjectsUnfiled)
{
    ClashingHistory clashing(handler());
    clashing.AddRecord(stored(clashing.next.count(), Record::eCurveChanges));
    std::unique_ptr<CVCALC_CSetup_i> setup(newSetup(1000));
    std::unique_ptr<CVCALC_CMeasurement_i> m(newMeasurement(2000, setup.get()));
    EXPECT_EQ(clashing.AddHistoryAction(action(Record::eSetup), setup.get(), nullptr), -810);
    EXPECT_EQ(clashing.AddHistoryAction(action(Record::eMeasurement), setup.get(), m.get()), -810);
    EXPECT_EQ(clashing.GetSetup(stored(0, Record::eSetup, 1000)), nullptr);
    EXPECT_EQ(clashing.GetMeasurement(stored(0, Record::eMeasurement, -1, 2000)), nullptr);
    EXPECT_EQ(clashing.GetNumRecords(), 1u);
    EXPECT_EQ(clashing.GetActiveRecord().GetID().count(), -1);
}

TEST_F(History, FailedStorePutsBackWhatItReplaced)
{
    ClashingHistory clashing(handler());
    CVCALC_CSetup_i* filed = newSetup(1000);
    ASSERT_EQ(clashing.AddHistoryAction(action(Record::eSetup), filed, nullptr), 0);
    const CVCALC_TimeStamp setupRecord = clashing.next;
    clashing.next = CVCALC_TimeStamp(1700000000000005LL);
    clashing.AddRecord(stored(clashing.next.count(), Record::eCurveChanges));
    std::unique_ptr<CVCALC_CSetup_i> again(newSetup(1000));
    EXPECT_EQ(clashing.AddHistoryAction(action(Record::eSetup), again.get(), nullptr), -810);
    EXPECT_EQ(clashing.GetSetup(stored(0, Record::eSetup, 1000)), filed);
    ASSERT_NE(clashing.GetRecord(setupRecord), nullptr); // the older record is back
    EXPECT_EQ(clashing.GetNumRecords(), 2u);
    EXPECT_EQ(clashing.GetActiveRecord().GetID(), setupRecord);
}

TEST_F(History, RemovalRefusals)
{
    CVCALC_CSetup_i* setup = newSetup(1000);
    CVCALC_CMeasurement_i* m = newMeasurement(2000, setup);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), setup, nullptr), 0);
    const Record setupRecord(static_cast<const Record&>(*history.GetRecord(0u)));
    ASSERT_EQ(history.AddHistoryAction(action(Record::eMeasurement), setup, m), 0);
    const Record measurementRecord(static_cast<const Record&>(history.GetActiveRecord()));

    HandlerLog log(handler());
    EXPECT_EQ(history.RemoveHistoryRecord(measurementRecord), -808);
    EXPECT_EQ(history.RemoveHistoryRecord(setupRecord), -809);
    // By identifier the same refusals apply; the first one is returned.
    EXPECT_EQ(history.RemoveHistoryRecords({CVCALC_TimeStamp(5), setupRecord.GetID(), measurementRecord.GetID()}),
              -809);
    const std::string out = log.take();
    EXPECT_NE(out.find("CorvaneCalculator::CVCALC_CHistory_i::RemoveHistoryRecord: Active record cannot be removed.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("RemoveHistoryRecord: Setup to remove is in use by other measurements. Please remove the "
                       "other items first\n"),
              std::string::npos);
    EXPECT_EQ(history.GetNumRecords(), 2u);
    EXPECT_EQ(history.GetSetup(setupRecord), setup);
    log.take();
    EXPECT_EQ(history.RemoveHistoryRecords({CVCALC_TimeStamp(5), measurementRecord.GetID()}), -808);
    log.take();
    EXPECT_EQ(history.GetNumRecords(), 2u);
}

TEST_F(History, RemovingRecordsKeepsMeasurementsAndTheirSetups)
{
    CVCALC_CSetup_i* setup = newSetup(1000);
    CVCALC_CMeasurement_i* m = newMeasurement(2000, setup);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), setup, nullptr), 0);
    const Record setupRecord(static_cast<const Record&>(*history.GetRecord(0u)));
    ASSERT_EQ(history.AddHistoryAction(action(Record::eMeasurement), setup, m), 0);
    const Record measurementRecord(static_cast<const Record&>(history.GetActiveRecord()));
    ASSERT_EQ(history.AddHistoryAction(action(Record::eCurveChanges), nullptr, nullptr), 0);

    EXPECT_EQ(history.RemoveHistoryRecord(measurementRecord), 0);
    EXPECT_EQ(history.GetMeasurement(measurementRecord), m);
    // The filed measurement still uses the setup, so the setup stays.
    HandlerLog log(handler());
    EXPECT_EQ(history.RemoveHistoryRecords({setupRecord.GetID()}), -809);
    log.take();
    EXPECT_EQ(history.GetSetup(setupRecord), setup);
    EXPECT_EQ(history.GetNumRecords(), 2u);
}

TEST_F(History, UnusedSetupGoesWithItsRecord)
{
    CVCALC_CSetup_i* a = newSetup(1000);
    CVCALC_CSetup_i* b = newSetup(1001);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), a, nullptr), 0);
    const CVCALC_TimeStamp first = history.GetActiveRecord().GetID();
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), b, nullptr), 0);
    EXPECT_EQ(history.RemoveHistoryRecords({first}), 0);
    EXPECT_EQ(history.GetNumRecords(), 1u);
    EXPECT_EQ(history.GetSetup(stored(0, Record::eSetup, 1000)), nullptr);
    EXPECT_EQ(history.GetSetup(stored(0, Record::eSetup, 1001)), b);
}

TEST_F(History, FilingReplacesAndClearDestroys)
{
    EXPECT_EQ(history.AddSetup(nullptr), 0);
    std::unique_ptr<CVCALC_CSetup_i> unnumbered(newSetup(-1));
    EXPECT_EQ(history.AddSetup(unnumbered.get()), -1);
    CVCALC_CSetup_i* first = newSetup(1000);
    CVCALC_CSetup_i* second = newSetup(1000);
    EXPECT_EQ(history.AddSetup(first), 0);
    EXPECT_EQ(history.AddSetup(first), 0); // the same object again stays filed
    EXPECT_EQ(history.AddSetup(second), 0); // the replaced one is destroyed (checked by the sanitizers)
    EXPECT_EQ(history.GetSetup(stored(0, Record::eSetup, 1000)), second);
    CVCALC_CMeasurement_i* m = newMeasurement(2000, second);
    EXPECT_EQ(history.AddMeasurement(m), 0);
    EXPECT_EQ(history.GetMeasurement(stored(0, Record::eMeasurement, -1, 2000)), m);
    EXPECT_EQ(history.GetMeasurement(stored(0, Record::eMeasurement, -1, -5)), nullptr);
    history.AddRecord(stored(3, Record::eSetup, 1000));
    history.Clear();
    EXPECT_EQ(history.GetNumRecords(), 0u);
    EXPECT_EQ(history.GetSetup(stored(0, Record::eSetup, 1000)), nullptr);
    EXPECT_EQ(history.GetMeasurement(stored(0, Record::eMeasurement, -1, 2000)), nullptr);
    EXPECT_FALSE(history.GetActiveRecord().IsNewRecord());
}

TEST_F(History, TextListsRecordsByLevel)
{
    CVCALC_CSetup_i* setup = newSetup(1000);
    CVCALC_CMeasurement_i* m = newMeasurement(2000, setup);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eSetup), setup, nullptr), 0);
    ASSERT_EQ(history.AddHistoryAction(action(Record::eMeasurement), setup, m), 0);
    const std::string brief = history.toString(1, "H");
    const std::string date = GetDateTimeFromTID(history.GetRecord(0u)->GetID(), true);
    EXPECT_NE(brief.find("<li>Record: Setup Date:" + date + "</li>\n<li>Record: Measurement Date:"),
              std::string::npos)
        << brief;
    // Each item: the record, then the measurement's text or else the setup's.
    const std::string full = history.toString(4, "H");
    const std::size_t setupText = full.find("<p>Setup ID: " + GetDateTimeFromTID(CVCALC_TimeStamp(1000), true));
    EXPECT_NE(setupText, std::string::npos) << full;
    EXPECT_LT(full.find("<u><b>Record:</b></u>"), setupText);
    EXPECT_LT(setupText, full.find("Measurement version:"));
    EXPECT_EQ(tagBalanceProblems({history.toString(2, "H")}), "");
}

} // namespace
