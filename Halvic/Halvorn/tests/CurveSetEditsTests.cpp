// The curve set's linearisation edits over the real facade: the history texts each one leaves,
// the inks read back from them after a save and reload, default curves and copied screens.
#include "CurveSetFixture.h"

#include <HalvornCore/HVN_Exception.h>

#include <Brimtal/Brimtal.h>
#include <Scribbon/ErrorLogger.h>

#include "support/SimulatedPress.h"

#include <TestSupport/Files.h>

#include <filesystem>
#include <memory>

using namespace Halvic;
using namespace HalvornTest;
using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CCorvaneStrategy;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_CScreenInfo;

namespace {

template <typename F>
HVN_Exception raisedByEdit(F&& f)
{
    try {
        f();
    } catch (const HVN_Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no HVN_Exception";
    return HVN_Exception("", "");
}

struct UserInfo {
    std::string name;
    std::string info;
};

UserInfo activeRecordInfo(const HVN_CurveSet& curveSet)
{
    UserInfo u;
    curveSet.GetHistory().GetActiveRecord().GetUserInfo(u.name, u.info);
    return u;
}

const CorvaneCalculator::CVCALC_CToneSetupChannel& activeChannel(const HVN_CurveSet& curveSet, const CVCALC_CInk& ink)
{
    return *curveSet.GetActiveSetup()->GetToneSetupChannel(ink.GetID());
}

}  // namespace

class CurveSetEdits : public CurveRootTest {
protected:
    void SetUp() override
    {
        CurveRootTest::SetUp();
        curveSet = createFromTemplate("TQZ_Edits");
    }
    // Records a curve change with the given user information.
    void recordCurveChange(const std::string& info)
    {
        ASSERT_GE(curveSet->ChangeCorvaneStrategyCurves(curveSet->GetCurveSetCVStrategy(), "test", info), 0)
            << handler.GetEventString();
    }
    std::unique_ptr<HVN_CurveSet> curveSet;
};

TEST(CurveSetHistoryTexts, Constants)
{
    EXPECT_EQ(kHistoryLinearizing, "Linearizing [");
    EXPECT_EQ(kHistorySetDefaultCurve, "Set default curve for [");
    EXPECT_EQ(kHistoryMeasurementToneScale, "Measurement Tone Scale Linearizing [");
    EXPECT_EQ(kHistoryScreenAndTransition, "Screen and transition selected Linearizing [");
    EXPECT_EQ(kHistoryMeasurementToneScale + CVCALC_CInk("Process", "Cyan", "Cyan").toString() + "]",
              "Measurement Tone Scale Linearizing [Cyan (Process)]");
}

TEST(CurveSetHistoryTexts, InkFromText)
{
    const struct {
        const char* text;
        const char* book;  // null: the empty ink
        const char* name;
    } cases[] = {
        {"Cyan (Process)", "Process", "Cyan"},
        {"Pantone 185 C (PMS1000C)", "PMS1000C", "Pantone 185 C"},
        {"Other Inks ()", "", "Other Inks"},
        {"Cyan", nullptr, nullptr},
        {"Cyan (Process", nullptr, nullptr},
        {"Cyan Process)", nullptr, nullptr},
        {"(Process)", nullptr, nullptr},
        {"Cyan )Process(", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CVCALC_CInk ink = HVN_CurveSet::inkFromText(c.text);
        if (!c.book) {
            EXPECT_TRUE(ink.isEmptyInk());
            continue;
        }
        EXPECT_STREQ(ink.GetInkBookName(), c.book);
        EXPECT_STREQ(ink.GetInkName(), c.name);
        EXPECT_STREQ(ink.GetInkGenName(), c.name);
    }
}

TEST_F(CurveSetEdits, EachOperationLeavesItsHistoryTextAndASaveKeepsThem)
{
    // The measurement the measuring dialog fills.
    curveSet->addMeasurementHistory("Cyan");
    ASSERT_NE(curveSet->GetNewMeasurement(), nullptr);
    UserInfo measurement;
    curveSet->GetNewMeasurement()->GetUserInfo(measurement.name, measurement.info);
    EXPECT_EQ(measurement.name, "Vasterlin");
    EXPECT_EQ(measurement.info, "Measurement Tone Scale Linearizing [cyan (process)]");
    ASSERT_GE(curveSet->CloseMeasurement(false, false), 0);

    curveSet->setDefaultCurve("MAGENTA", "<D50>");
    UserInfo u = activeRecordInfo(*curveSet);
    EXPECT_EQ(u.name, "Halvorn");
    EXPECT_EQ(u.info, "Set default curve for [magenta (process)]");
    EXPECT_EQ(curveSet->getDefaultCurveInk(), CVCALC_CInk::MagentaInk());
    EXPECT_EQ(curveSet->getLinearizedInk(), CVCALC_CInk::MagentaInk());
    EXPECT_FALSE(curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(CVCALC_CInk::MagentaInk()).IsLinear());

    curveSet->copyCurve("Magenta", "yellow");
    u = activeRecordInfo(*curveSet);
    EXPECT_EQ(u.name, "Halvorn");
    EXPECT_EQ(u.info, "Copy curve of [Magenta] to [yellow]");
    EXPECT_EQ(curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(CVCALC_CInk::YellowInk()).toString(0),
              curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(CVCALC_CInk::MagentaInk()).toString(0));
    EXPECT_TRUE(curveSet->getDefaultCurveInk().isEmptyInk());

    const CVCALC_CScreenInfo screen("AM 150", 15.0, 150.0, 0, 0.0, false);
    EXPECT_EQ(curveSet->copyModifiedCurve(screen, 0.5f, 0.02, "Cyan", {"Magenta", "Yellow"}), 0)
        << handler.GetEventString();
    u = activeRecordInfo(*curveSet);
    EXPECT_EQ(u.info, "Copy Screen and transition of [Cyan] to [Magenta] [Yellow] ");
    EXPECT_EQ(curveSet->GetHistory().GetActiveRecord().GetActionType(), 1);
    double cyanX = 0.0, cyanY = 0.0, x = 0.0, y = 0.0;
    activeChannel(*curveSet, CVCALC_CInk::CyanInk()).GetTargetCurveTransition(cyanX, cyanY);
    for (const CVCALC_CInk& target : {CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()}) {
        EXPECT_EQ(activeChannel(*curveSet, target).GetScreenInfo(), screen);
        activeChannel(*curveSet, target).GetTargetCurveTransition(x, y);
        EXPECT_EQ(x, cyanX);
        EXPECT_EQ(y, cyanY);
    }
    EXPECT_NE(activeChannel(*curveSet, CVCALC_CInk::BlackInk()).GetScreenInfo(), screen);

    // The last record names the default-curve ink again; it survives a save and a reload.
    curveSet->setDefaultCurve("Black", "");
    curveSet->save();
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("TQZ_Edits"), lint)) << lint;
    std::unique_ptr<HVN_CurveSet> loaded(HVN_CurveSet::load("TQZ_Edits", &handler));
    EXPECT_EQ(activeRecordInfo(*loaded).info, "Set default curve for [black (process)]");
    EXPECT_EQ(loaded->getLinearizedInk(), CVCALC_CInk::BlackInk());
    EXPECT_EQ(loaded->getDefaultCurveInk(), CVCALC_CInk::BlackInk());
    EXPECT_STREQ(loaded->getLinearizedInk().GetInkBookName(), "process");
}

TEST_F(CurveSetEdits, LinearisingTextsNameTheInkUntilADefaultCurveFollows)
{
    recordCurveChange(kHistoryScreenAndTransition + "cyan (process)]");
    EXPECT_EQ(curveSet->getLinearizedInk(), CVCALC_CInk::CyanInk());
    // A curve change, but not a default-curve text.
    EXPECT_TRUE(curveSet->getDefaultCurveInk().isEmptyInk());

    // The prefix without a closing "]", a text without parentheses.
    recordCurveChange(kHistoryMeasurementToneScale + "cyan (process)");
    EXPECT_TRUE(curveSet->getLinearizedInk().isEmptyInk());
    recordCurveChange(kHistoryMeasurementToneScale + "cyan]");
    EXPECT_TRUE(curveSet->getLinearizedInk().isEmptyInk());
    recordCurveChange("nothing of the kind");
    EXPECT_TRUE(curveSet->getInkFromHistory(kHistoryLinearizing).isEmptyInk());
}

TEST_F(CurveSetEdits, DefaultCurveOfTheNamedInkChangesNothing)
{
    curveSet->setDefaultCurve("Cyan", "<D50>");
    const unsigned int records = curveSet->GetHistory().GetNumRecords();
    curveSet->setDefaultCurve("cyan", "<E40>");
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), records);
    CorvaneCalculator::CVCALC_CCorvaneCurve a50(&handler);
    ASSERT_TRUE(a50.SetCorvaneParameters("<D50>"));
    EXPECT_EQ(curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(CVCALC_CInk::CyanInk()).toString(0), a50.toString(0));
}

TEST_F(CurveSetEdits, ANewDefaultCurveInkResetsThePreviousOne)
{
    curveSet->setDefaultCurve("Cyan", "<D50>");
    curveSet->setDefaultCurve("Magenta", "<D50>");
    const auto strategy = curveSet->GetCurveSetCVStrategy();
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).IsLinear());
    EXPECT_FALSE(strategy.GetCorvaneCurve(CVCALC_CInk::MagentaInk()).IsLinear());

    // An empty curve text: linear.
    curveSet->setDefaultCurve("Yellow", "");
    const auto after = curveSet->GetCurveSetCVStrategy();
    EXPECT_TRUE(after.GetCorvaneCurve(CVCALC_CInk::YellowInk()).IsLinear());
    EXPECT_TRUE(after.GetCorvaneCurve(CVCALC_CInk::MagentaInk()).IsLinear());
    EXPECT_EQ(activeRecordInfo(*curveSet).info, "Set default curve for [yellow (process)]");
}

TEST_F(CurveSetEdits, DefaultCurveFailures)
{
    const HVN_Exception e = raisedByEdit([&] { curveSet->setDefaultCurve("Violet", "<D50>"); });
    EXPECT_EQ(e.getMessage(), "selected_ink_not_available");
    EXPECT_EQ(e.getDetail(), "Selected Ink: Violet");

    const HVN_Exception empty = raisedByEdit([&] { curveSet->strategyWithCurve(CVCALC_CInk(), "<D50>"); });
    EXPECT_EQ(empty.getMessage(), "failed_to_set_default_curve");
    EXPECT_EQ(empty.getDetail(), "Selected Ink: " + CVCALC_CInk().toString());

    // A curve text the curve does not accept changes nothing.
    const unsigned int records = curveSet->GetHistory().GetNumRecords();
    const HVN_Exception badCurve = raisedByEdit([&] { curveSet->setDefaultCurve("Cyan", "no curve"); });
    EXPECT_EQ(badCurve.getMessage(), "failed_to_set_default_curve");
    EXPECT_EQ(badCurve.getDetail(), "Curve: no curve");
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), records);
    EXPECT_THROW(curveSet->strategyWithCurve(CVCALC_CInk::CyanInk(), "<Q99>"), HVN_Exception);

    // A stale error of an earlier call does not fail the next one.
    handler.SetEvent("earlier", -77, CErrorHandler::eError, "stale error");
    EXPECT_NO_THROW(curveSet->setDefaultCurve("Black", "<D50>"));
    EXPECT_FALSE(handler.hasError());
}

TEST_F(CurveSetEdits, CopyModifiedCurveEdgeCases)
{
    const CVCALC_CScreenInfo screen("FM", 0.0, 0.0, 3, 0.1, false);
    const unsigned int records = curveSet->GetHistory().GetNumRecords();
    EXPECT_EQ(curveSet->copyModifiedCurve(screen, 1.0f, 0.0, "Violet", {"Cyan"}), 1);
    EXPECT_EQ(curveSet->copyModifiedCurve(screen, 1.0f, 0.0, "Cyan", {"Magenta", "Violet"}), 1);
    EXPECT_EQ(curveSet->GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), records);

    // No targets: a setup is still made; the text ends "] to ".
    EXPECT_EQ(curveSet->copyModifiedCurve(screen, 0.25f, 0.0, "Cyan", {}), 0) << handler.GetEventString();
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), records + 1);
    EXPECT_EQ(activeRecordInfo(*curveSet).info, "Copy Screen and transition of [Cyan] to ");
}

TEST_F(CurveSetEdits, CopyCurveOfAnUnknownInkIsLoggedNotRaised)
{
    EXPECT_NO_THROW(curveSet->copyCurve("Violet", "Cyan"));
    EXPECT_TRUE(curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(CVCALC_CInk::CyanInk()).IsLinear());
}

TEST(CurveSetMeasurementHistory, WithoutANewMeasurementRaises)
{
    CErrorHandler handler(0);
    HVN_CurveSet empty("TQZ_Empty", &handler);
    const HVN_Exception e = raisedByEdit([&] { empty.addMeasurementHistory("Cyan"); });
    EXPECT_EQ(e.getMessage(), "failed_to_start_measurement");
    EXPECT_FALSE(e.getDetail().empty());
}

namespace {

// A curve set whose setup workflow fails without recording an event.
class SilentSetupFailure : public HVN_CurveSet {
public:
    using HVN_CurveSet::HVN_CurveSet;
    int createSetupForModifiedCurve(const CSetupModifiedTargetData&, const std::vector<std::string>&) override
    {
        return -4;
    }
};

}  // namespace

class ModifiedTargetEdits : public CurveSetEdits {
protected:
    void SetUp() override
    {
        CurveSetEdits::SetUp();
        // The simulated press prints the P2P25 chart of the demo data through the curve set's
        // curves.
        const auto press = BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        ASSERT_TRUE(press);
        const CorvaneCalculator::CVCALC_TCGats layout((std::string(HALVORN_SOURCE_DIR) + "/data/mondavel/P2P25.it8").c_str(),
                                                      &handler);
        chart = (m_root.path() / "P2P25_measured.it8").string();
        ASSERT_EQ(press->PrintChart(layout, curveSet->GetCurveSetCVStrategy(), chart, handler), 0)
            << handler.GetEventString();
    }
    std::string chart;
};

TEST_F(ModifiedTargetEdits, MeasurementFromDataThenSetupKeepFilesUserAndBaseName)
{
    // A stale error of an earlier call does not fail the measurement.
    handler.SetEvent("earlier", -77, CErrorHandler::eError, "stale error");
    curveSet->makeMeasurementFromData("Magenta", {chart}, "");
    UserInfo u = activeRecordInfo(*curveSet);
    EXPECT_EQ(curveSet->GetHistory().GetActiveRecord().GetActionType(), 2);
    EXPECT_EQ(u.name, "Morrowick");
    EXPECT_EQ(u.info, "Measurement Tone Scale Linearizing [magenta (process)]");
    EXPECT_EQ(curveSet->getMeasurementFiles(), std::vector<std::string>{chart});
    EXPECT_EQ(curveSet->getLinearizedInk(), CVCALC_CInk::MagentaInk());
    // The result files carry the curve set's name and lie in the curve-set folder.
    const std::vector<std::string> results = curveSet->getResultFiles();
    ASSERT_FALSE(results.empty());
    for (const std::string& name : results) {
        EXPECT_EQ(name.rfind("TQZ_Edits", 0), 0u) << name;
        EXPECT_TRUE(std::filesystem::exists(folder() + name)) << name;
    }

    const unsigned int records = curveSet->GetHistory().GetNumRecords();
    const CVCALC_CScreenInfo screen("FM 25", 0.0, 150.0, 2, 0.05, false);
    curveSet->createSetup("magenta", screen, 0.5, 0.05, "");
    const CorvaneCalculator::CVCALC_CHistory& history = curveSet->GetHistory();
    ASSERT_EQ(history.GetNumRecords(), records + 2);
    // The setup, then its measurement from the same files and with the same user.
    const CorvaneCalculator::CVCALC_CHistory_element* setupRecord = history.GetRecord(records);
    ASSERT_NE(setupRecord, nullptr);
    EXPECT_EQ(setupRecord->GetActionType(), 1);
    setupRecord->GetUserInfo(u.name, u.info);
    EXPECT_EQ(u.name, "Morrowick");
    EXPECT_EQ(u.info, "Screen and transition selected Linearizing [magenta (process)]");
    EXPECT_EQ(activeChannel(*curveSet, CVCALC_CInk::MagentaInk()).GetScreenInfo(), screen);
    u = activeRecordInfo(*curveSet);
    EXPECT_EQ(history.GetActiveRecord().GetActionType(), 2);
    EXPECT_EQ(u.name, "Morrowick");
    EXPECT_EQ(u.info, "Measurement Tone Scale Linearizing [magenta (process)]");
    EXPECT_EQ(curveSet->getMeasurementFiles(), std::vector<std::string>{chart});
    EXPECT_EQ(curveSet->getResultFiles(), results);
    EXPECT_NE(curveSet->getReport().find("<body>"), std::string::npos);

    curveSet->save();
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("TQZ_Edits"), lint)) << lint;

    // The result files go; a second run finds none and raises nothing.
    curveSet->deleteResultFiles();
    for (const std::string& name : results) {
        EXPECT_FALSE(std::filesystem::exists(folder() + name)) << name;
    }
    EXPECT_NO_THROW(curveSet->deleteResultFiles());
    EXPECT_TRUE(std::filesystem::exists(file("TQZ_Edits")));
}

TEST_F(ModifiedTargetEdits, Failures)
{
    const HVN_Exception unknown = raisedByEdit([&] { curveSet->makeMeasurementFromData("Violet", {chart}, ""); });
    EXPECT_EQ(unknown.getMessage(), "failed_to_set_default_curve");
    EXPECT_EQ(unknown.getDetail(), "Selected Ink: " + CVCALC_CInk().toString());

    const HVN_Exception missing =
        raisedByEdit([&] { curveSet->makeMeasurementFromData("Cyan", {folder() + "none.it8"}, ""); });
    EXPECT_EQ(missing.getMessage(), "failed_to_make_measurement_from_data");
    EXPECT_FALSE(missing.getDetail().empty());
    EXPECT_STREQ(missing.getDetail().c_str(), handler.GetEventString());

    SilentSetupFailure silent("TQZ_Silent", &handler);
    handler.ClearEvent();
    ASSERT_GE(silent.CreateCurveSet(kTemplateName, nullptr), 0);
    silent.makeMeasurementFromData("Cyan", {chart}, "");
    const HVN_Exception setup =
        raisedByEdit([&] { silent.createSetup("Cyan", CVCALC_CScreenInfo(), 1.0, 0.0, ""); });
    EXPECT_EQ(setup.getMessage(), "failed_to_create_setup");
    EXPECT_EQ(setup.getDetail(), "error -4");
}

// The setup is always the named ink's: without a measurement of that ink since the curve set
// was opened (a record continued past its tone measurement, or the target of another ink) it is
// refused before any setup is made; once the ink is measured it is made for the ink.
TEST_F(ModifiedTargetEdits, SetupOfAnInkWithoutItsMeasurementIsRefused)
{
    const CVCALC_CScreenInfo screen("FM 25", 0.0, 150.0, 2, 0.05, false);
    const unsigned int fresh = curveSet->GetHistory().GetNumRecords();
    const HVN_Exception unmeasured = raisedByEdit([&] { curveSet->createSetup("Magenta", screen, 0.5, 0.05, ""); });
    EXPECT_EQ(unmeasured.getMessage(), "failed_to_create_setup");
    EXPECT_EQ(unmeasured.getDetail(), "No tone measurement of magenta (process)");
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), fresh);
    EXPECT_FALSE(curveSet->hasMeasurementOf("Magenta"));

    curveSet->makeMeasurementFromData("Cyan", {chart}, "");
    EXPECT_TRUE(curveSet->hasMeasurementOf("cyan"));
    EXPECT_FALSE(curveSet->hasMeasurementOf("Magenta"));
    const unsigned int measured = curveSet->GetHistory().GetNumRecords();
    const CVCALC_CScreenInfo cyanScreen = activeChannel(*curveSet, CVCALC_CInk::CyanInk()).GetScreenInfo();
    const HVN_Exception other = raisedByEdit([&] { curveSet->createSetup("Magenta", screen, 0.5, 0.05, ""); });
    EXPECT_EQ(other.getDetail(), "No tone measurement of magenta (process)");
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), measured);
    EXPECT_EQ(activeChannel(*curveSet, CVCALC_CInk::CyanInk()).GetScreenInfo(), cyanScreen);

    curveSet->makeMeasurementFromData("Magenta", {chart}, "");
    EXPECT_TRUE(curveSet->hasMeasurementOf("Magenta"));
    curveSet->createSetup("Magenta", screen, 0.5, 0.05, "");
    EXPECT_EQ(activeChannel(*curveSet, CVCALC_CInk::MagentaInk()).GetScreenInfo(), screen);
    EXPECT_EQ(activeRecordInfo(*curveSet).info, "Measurement Tone Scale Linearizing [magenta (process)]");
}

namespace {

// A curve set whose measurement workflow reports result files of its own choosing.
class NamedResults : public HVN_CurveSet {
public:
    using HVN_CurveSet::HVN_CurveSet;
    int createMeasurementForModifiedTarget(const CSetupModifiedTargetData&, const CVCALC_CCorvaneStrategy&,
                                           std::vector<std::string>* files, std::string*) override
    {
        if (files)
            *files = names;
        return 0;
    }
    std::vector<std::string> names;
};

}  // namespace

TEST_F(CurveSetEdits, DeleteResultFilesStaysInTheCurveSetFolder)
{
    NamedResults curveSet("TQZ_Named", &handler);
    ASSERT_GE(curveSet.CreateCurveSet(kTemplateName, nullptr), 0);
    const std::filesystem::path outside = m_root.path().parent_path() / ("victim_" + m_root.path().filename().string());
    TestSupport::writeFile(outside, "keep");
    std::filesystem::create_directories(m_root.path() / "sub");
    TestSupport::writeFile(m_root.path() / "sub" / "inner.dgc", "keep");
    TestSupport::writeFile(m_root.path() / "plain.dgc", "result");
    curveSet.names = {"../" + outside.filename().string(), "sub/inner.dgc", "sub\\inner.dgc", "", "plain.dgc",
                      "gone.dgc"};
    curveSet.makeMeasurementFromData("Cyan", {"measured.it8"}, "");
    EXPECT_EQ(curveSet.getResultFiles(), curveSet.names);
    EXPECT_NO_THROW(curveSet.deleteResultFiles());
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "plain.dgc"));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(m_root.path() / "sub" / "inner.dgc"));
    std::filesystem::remove(outside);
}

namespace {

// Keeps the information lines of the process log while it is installed.
class RecordingLogger : public Scribbon::ErrorLogger {
public:
    std::vector<std::string> lines;

private:
    void infoPrintImpl(const std::string& message) override { lines.push_back(message); }
    void errorPrintImpl(const std::string&) override {}
};

// A curve set whose curve changes fail.
class RefusedCurveChange : public HVN_CurveSet {
public:
    using HVN_CurveSet::HVN_CurveSet;
    int ChangeCorvaneStrategyCurves(const CVCALC_CCorvaneStrategy&, const std::string&, const std::string&) override
    {
        return GetErrorHandler().SetEvent("test", -503, CErrorHandler::eError, "refused change");
    }
};

}  // namespace

TEST_F(CurveSetEdits, AFailedCopyOfACurveGoesToTheProcessLog)
{
    RefusedCurveChange refusing("TQZ_Refusing", &handler);
    ASSERT_GE(refusing.CreateCurveSet(kTemplateName, nullptr), 0);
    auto* logger = new RecordingLogger;
    Scribbon::ErrorLogger::install(logger);
    EXPECT_NO_THROW(refusing.copyCurve("Cyan", "Magenta"));
    const std::vector<std::string> lines = logger->lines;
    Scribbon::ErrorLogger::install(nullptr);
    // The event text ends with its line break.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Failed to copy curves in curvesetrefused change\n");

    const HVN_Exception e = raisedByEdit([&] { refusing.setDefaultCurve("Cyan", "<D50>"); });
    EXPECT_EQ(e.getMessage(), "failed_to_change_CorvaneCurves_in_curveset");
    EXPECT_EQ(e.getDetail(), "refused change\n");
}

TEST(CurveSetDefaultCurves, EveryDefaultCurveOfTheScreenTableIsAccepted)
{
    const std::string table =
        TestSupport::readFile(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/resources/HalvicTable.tsv");
    CErrorHandler handler(0);
    std::size_t curves = 0;
    for (std::size_t start = table.find('\n'); start != std::string::npos && start + 1 < table.size();) {
        const std::size_t end = table.find('\n', start + 1);
        std::string line = table.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string curve = line.substr(line.rfind('\t') + 1);
        if (!curve.empty()) {
            CorvaneCalculator::CVCALC_CCorvaneCurve parsed(&handler);
            EXPECT_TRUE(parsed.SetCorvaneParameters(curve.c_str())) << curve;
            ++curves;
        }
        start = end;
    }
    EXPECT_GT(curves, 10u);
}
