// The program's curve set over the real facade: creating from the template, the ink-set sync,
// saving, finding and loading, ink lookups, the tone value formula and the shared handler.
#include "CurveSetFixture.h"

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_InkSwatch.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/Brimtal.h>

#include <TestSupport/Files.h>

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace Halvic;
using namespace HalvornTest;
using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;

namespace {

using Inks = std::vector<CVCALC_CInk>;

Inks strategyInks(const HVN_CurveSet& curveSet) { return curveSet.GetCurveSetCVStrategy().GetInks(); }

bool holds(const Inks& inks, const CVCALC_CInk& ink) { return std::find(inks.begin(), inks.end(), ink) != inks.end(); }

// Runs f and gives the HVN_Exception it raised; fails the test when it raised none.
template <typename F>
HVN_Exception raisedByCurveSet(F&& f)
{
    try {
        f();
    } catch (const HVN_Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no HVN_Exception";
    return HVN_Exception("", "");
}

// A curve set whose save ends in a warning.
class WarningSave : public HVN_CurveSet {
public:
    using HVN_CurveSet::HVN_CurveSet;
    int SaveCurveSet(const std::string& name, bool apply, bool force, const char* folder) override
    {
        const int result = HVN_CurveSet::SaveCurveSet(name, apply, force, folder);
        if (result < 0)
            return result;
        return GetErrorHandler().SetEvent("test", 7, CErrorHandler::eWarning, "saved with a warning");
    }
};

// A curve set whose save fails without recording an event.
class SilentFailingSave : public HVN_CurveSet {
public:
    using HVN_CurveSet::HVN_CurveSet;
    int SaveCurveSet(const std::string&, bool, bool, const char*) override { return -9; }
};

}  // namespace

using CurveSet = CurveRootTest;

TEST_F(CurveSet, CreateSyncSaveAndLoadThroughTheFacade)
{
    auto curveSet = createFromTemplate("TQZ_Press");
    EXPECT_EQ(curveSet->getName(), "TQZ_Press");
    EXPECT_EQ(&curveSet->GetErrorHandler(), &handler);
    const Inks before = strategyInks(*curveSet);
    ASSERT_TRUE(holds(before, CVCALC_CInk::CyanInk()) && holds(before, CVCALC_CInk::BlackInk()));
    EXPECT_FALSE(holds(before, CVCALC_CInk::OrangeInk()));

    curveSet->updateCurveSetFromInkset("CMYKOG");
    const Inks after = strategyInks(*curveSet);
    EXPECT_TRUE(holds(after, CVCALC_CInk::OrangeInk()));
    EXPECT_TRUE(holds(after, CVCALC_CInk::GreenInk()));
    // Process and other inks are neither added nor removed.
    for (const CVCALC_CInk& ink : before) {
        EXPECT_TRUE(holds(after, ink)) << ink.toString();
    }
    EXPECT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(curveSet->GetNewSetup(), nullptr);
    EXPECT_TRUE(curveSet->GetActiveSetup()->HasToneSetupChannel(CVCALC_CInk::OrangeInk().GetID()));

    curveSet->save();
    EXPECT_TRUE(HVN_CurveSet::exists("TQZ_Press"));
    EXPECT_FALSE(HVN_CurveSet::exists("TQZ_Other"));
    std::string lint;
    EXPECT_TRUE(xmllintValid(file("TQZ_Press"), lint)) << lint;

    std::unique_ptr<HVN_CurveSet> loaded(HVN_CurveSet::load("TQZ_Press", &handler));
    EXPECT_EQ(loaded->getName(), "TQZ_Press");
    EXPECT_EQ(strategyInks(*loaded), after);

    // Back to CMYK: the two inks go, the process inks stay.
    loaded->updateCurveSetFromInkset("CMYK");
    EXPECT_EQ(strategyInks(*loaded), before);
}

TEST_F(CurveSet, TemplateNameWithItsExtensionAndAMissingTemplate)
{
    std::unique_ptr<HVN_CurveSet> withExtension(
        HVN_CurveSet::create("TQZ_A", std::string(kTemplateName) + ".corvx", &handler));
    EXPECT_EQ(strategyInks(*withExtension).size(), strategyInks(*createFromTemplate("TQZ_B")).size());

    const HVN_Exception e = raisedByCurveSet([&] { HVN_CurveSet::create("TQZ_C", "NoSuchTemplate", &handler); });
    EXPECT_EQ(e.getMessage(), "failed_to_create_curveset");
    EXPECT_FALSE(e.getDetail().empty());
}

TEST_F(CurveSet, SyncClosesAnOpenSetupAlsoWhenNothingChanges)
{
    auto curveSet = createFromTemplate("TQZ_Same");
    const Inks before = strategyInks(*curveSet);
    const unsigned int records = curveSet->GetHistory().GetNumRecords();
    ASSERT_NE(curveSet->StartNewSetup(nullptr, nullptr), nullptr);
    curveSet->updateCurveSetFromInkset("CMYK");
    EXPECT_EQ(curveSet->GetNewSetup(), nullptr);
    EXPECT_EQ(curveSet->GetHistory().GetNumRecords(), records + 1);
    EXPECT_EQ(strategyInks(*curveSet), before);
}

TEST_F(CurveSet, InksOfAnInkSet)
{
    const Inks inks = HVN_CurveSet::inksOfInkSet("CMYKOG");
    ASSERT_EQ(inks.size(), 6u);
    EXPECT_EQ(inks[0], CVCALC_CInk::CyanInk());
    EXPECT_TRUE(inks[0].isProcessInk());
    EXPECT_EQ(inks[4], CVCALC_CInk::OrangeInk());
    EXPECT_STREQ(inks[4].GetInkGenName(), inks[4].GetInkName());
    EXPECT_TRUE(HVN_CurveSet::inksOfInkSet("No such set").empty());
}

TEST_F(CurveSet, LoadFailures)
{
    {
        const HVN_Exception e = raisedByCurveSet([] { HVN_CurveSet::load("TQZ_Missing", nullptr); });
        EXPECT_EQ(e.getMessage(), "curveset_does_not_exist");
        EXPECT_EQ(e.getDetail(), "Curveset: " + file("TQZ_Missing"));
    }
    TestSupport::writeFile(file("TQZ_Broken"), "<?xml version=\"1.0\"?><notACurveSet>");
    const HVN_Exception e = raisedByCurveSet([&] { HVN_CurveSet::load("TQZ_Broken", &handler); });
    EXPECT_EQ(e.getMessage(), "failed_to_load_curveset");
    const std::string head = "Curveset: " + file("TQZ_Broken") + "(";
    ASSERT_EQ(e.getDetail().compare(0, head.size(), head), 0) << e.getDetail();
    EXPECT_EQ(e.getDetail().back(), ')');
    EXPECT_EQ(e.getDetail().substr(head.size(), e.getDetail().size() - head.size() - 1), handler.GetEventString());
}

TEST_F(CurveSet, FindInkIgnoresCaseAndBooks)
{
    auto curveSet = createFromTemplate("TQZ_Find");
    curveSet->updateCurveSetFromInkset("CMYKOG");
    EXPECT_EQ(curveSet->findInk("CYAN"), CVCALC_CInk::CyanInk());
    EXPECT_EQ(curveSet->findInk("cyan"), CVCALC_CInk::CyanInk());
    EXPECT_EQ(curveSet->findInk("oRaNgE"), CVCALC_CInk::OrangeInk());
    EXPECT_TRUE(curveSet->findInk("process").isEmptyInk());
    EXPECT_TRUE(curveSet->findInk("ClassicColors").isEmptyInk());
    EXPECT_TRUE(curveSet->findInk("Violet").isEmptyInk());
    EXPECT_TRUE(curveSet->findInk("").isEmptyInk());
}

TEST_F(CurveSet, ToneValueFormulaFollowsTheChannelMetric)
{
    auto curveSet = createFromTemplate("TQZ_Metric");
    const struct {
        CorvaneCalculator::EMetric metric;
        Lumidra::ToneValueFormula formula;
    } cases[] = {
        {CorvaneCalculator::eMetricDensity, Lumidra::Density},
        {CorvaneCalculator::eMetricDotArea, Lumidra::Density},
        {CorvaneCalculator::eMetricDeltaE, Lumidra::SqrtDeltaE},
        {CorvaneCalculator::eMetricRelativeDeltaE, Lumidra::SqrtDeltaE},
        {CorvaneCalculator::eMetricSCTV, Lumidra::SCTV},
        {CorvaneCalculator::eMetricRelativeSCTV, Lumidra::SCTV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric);
        CorvaneCalculator::CVCALC_CSetup* setup = curveSet->StartNewSetup(nullptr, nullptr);
        ASSERT_NE(setup, nullptr);
        ASSERT_GE(setup->GetToneSetupChannel(CVCALC_CInk::MagentaInk().GetID())->SetMetric(c.metric), 0);
        ASSERT_GE(curveSet->CloseSetup(true), 0) << handler.GetEventString();
        EXPECT_EQ(curveSet->getToneValueFormula("Magenta"), c.formula);
    }

    const HVN_Exception e = raisedByCurveSet([&] { curveSet->getToneValueFormula("Orange"); });
    EXPECT_EQ(e.getMessage(), "failed_to_copy_curveset");
    EXPECT_NE(e.getDetail().find("Channel does not exist: Orange"), std::string::npos) << e.getDetail();
}

TEST_F(CurveSet, SaveAcceptsAWarningAndRefusesAnyFailure)
{
    WarningSave warned("TQZ_Warned", &handler);
    ASSERT_GE(warned.CreateCurveSet(kTemplateName, nullptr), 0) << handler.GetEventString();
    // A stale error of an earlier call does not turn the save into a failure.
    handler.SetEvent("earlier", -77, CErrorHandler::eError, "stale error");
    EXPECT_NO_THROW(warned.save());
    EXPECT_TRUE(handler.hasWarning());
    EXPECT_TRUE(HVN_CurveSet::exists("TQZ_Warned"));

    SilentFailingSave silent("TQZ_Silent", &handler);
    const HVN_Exception e = raisedByCurveSet([&] { silent.save(); });
    EXPECT_EQ(e.getMessage(), "failed_to_save_curveset_file");
    EXPECT_EQ(e.getDetail(), "error -9");

    // An invalid name: the facade's own error.
    HVN_CurveSet badName("../outside", &handler);
    ASSERT_GE(badName.CreateCurveSet(kTemplateName, nullptr), 0);
    const HVN_Exception refused = raisedByCurveSet([&] { badName.save(); });
    EXPECT_EQ(refused.getMessage(), "failed_to_save_curveset_file");
    EXPECT_STREQ(refused.getDetail().c_str(), handler.GetEventString());
    EXPECT_FALSE(std::filesystem::exists(m_root.path().parent_path() / "outside.corvx"));
}

TEST_F(CurveSet, DeleteResultFilesWithoutFiles)
{
    auto curveSet = createFromTemplate("TQZ_Clean");
    EXPECT_NO_THROW(curveSet->deleteResultFiles());
    EXPECT_TRUE(std::filesystem::exists(file(kTemplateName)));
}

TEST_F(CurveSet, NonLinearInks)
{
    auto curveSet = createFromTemplate("TQZ_Linear");
    CorvaneCalculator::CVCALC_CCorvaneStrategy strategy = curveSet->GetCurveSetCVStrategy();
    std::vector<CVCALC_CInk> inks{CVCALC_CInk::RedInk()};
    EXPECT_FALSE(HVN_CurveSet::getNonLinearInks(strategy, inks));
    EXPECT_TRUE(inks.empty());
    ASSERT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::YellowInk()).SetCorvaneParameters("<D50>"));
    EXPECT_TRUE(HVN_CurveSet::getNonLinearInks(strategy, inks));
    EXPECT_EQ(inks, std::vector<CVCALC_CInk>{CVCALC_CInk::YellowInk()});
}

TEST(CurveSetSharedHandler, MadeOnceForEveryThreadWithItsLogInTheTemporaryFolder)
{
    CErrorHandler* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = HVN_CurveSet::getSharedErrorHandler(); });
    for (auto& t : threads)
        t.join();
    for (CErrorHandler* h : seen)
        EXPECT_EQ(h, HVN_CurveSet::getSharedErrorHandler());
    CErrorHandler* shared = HVN_CurveSet::getSharedErrorHandler();
    EXPECT_EQ(shared->GetDetailLevel(), 0);
    EXPECT_TRUE(shared->IsLoggingOn());
    const std::filesystem::path log(shared->GetLogFile());
    EXPECT_EQ(log.parent_path(), std::filesystem::path(QDir::tempPath().toStdString()));
    const std::string fileName = log.filename().string();
    EXPECT_NE(fileName.find("Halvorn"), std::string::npos) << fileName;

    HVN_CurveSet curveSet("TQZ_Shared");
    EXPECT_EQ(&curveSet.GetErrorHandler(), shared);
}

TEST_F(CurveSet, InkSwatchShowsTheColourOfTheCurveSetsInk)
{
    HVN_PrintingCondition printingCondition;
    printingCondition.printUnits.resize(2);
    printingCondition.printUnits[0].inkData.inkName = "Cyan";
    printingCondition.printUnits[1].inkData.inkName = "orange";
    printingCondition.indexSelectedForLinearizing = 1;
    printingCondition.curveSet.reset(HVN_CurveSet::create("TQZ_Swatch", kTemplateName, &handler));
    printingCondition.curveSet->updateCurveSetFromInkset("CMYKOG");

    const unsigned int orange = CVCALC_CInk::OrangeInk().GetRGBCode256(0);
    ASSERT_NE(orange, CVCALC_CInk::CyanInk().GetRGBCode256(0));
    std::unique_ptr<QHBoxLayout> layout(createInkSwatch(printingCondition));
    ASSERT_EQ(layout->count(), 3);
    std::unique_ptr<QLabel> square(qobject_cast<QLabel*>(layout->itemAt(0)->widget()));
    std::unique_ptr<QLabel> name(qobject_cast<QLabel*>(layout->itemAt(1)->widget()));
    ASSERT_TRUE(square && name);
    EXPECT_EQ(name->text(), "orange");
    const QImage image = square->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(image.pixel(8, 8) & 0xFFFFFFu, orange);
}
