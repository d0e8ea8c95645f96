// Loading a measured CGATS file as chart and measurement, the file dialogs, saving the measured
// values (read back by LittleCMS's IT8 reader), removing them, and the failure texts of a load.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/View.h>
#include <Nucleorin/TOneMeasurement.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/WhenShown.h>

#include "PanelCharts.h"
#include "PanelFixture.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CColorSample;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_CSetup;
using CorvaneCalculator::CVCALC_TCGats;

namespace UbrissetTest {
namespace {

std::vector<std::string> linesOf(const char* text)
{
    std::vector<std::string> lines;
    std::istringstream in(text ? text : "");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The calculation library marks appended lines with their event type ("Info-APPEND: ...").
bool endsWith(const std::string& line, const std::string& text)
{
    return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
}

// The file dialog that opens next: its start folder and the file name it offers, then choosing
// path (empty: cancelling).
void inFileDialog(QString* startFolder, const std::string& path, QString* offered = nullptr)
{
    TestSupport::whenShown([startFolder, path, offered](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (startFolder)
            *startFolder = dialog->directory().absolutePath();
        if (offered) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            *offered = edit->text();
        }
        if (path.empty()) {
            dialog->reject();
        } else {
            dialog->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

using UbrissetCharts = UbrissetPanels;

TEST_F(UbrissetCharts, CancellingTheChoiceChangesNothing)
{
    std::unique_ptr<Probe> probe = panel();
    inFileDialog(nullptr, "");
    EXPECT_EQ(probe->LoadCGATSAsMeasurement(nullptr), 1);
    EXPECT_TRUE(probe->mFileName.empty());
    EXPECT_EQ(probe->mModel, nullptr);
    EXPECT_EQ(probe->mCurrentCgatsLayout, nullptr);
    EXPECT_TRUE(probe->mLayoutName.empty());
    EXPECT_TRUE(probe->mLastFilePath.isEmpty());
    EXPECT_FALSE(handler.hasEvent());
}

TEST_F(UbrissetCharts, LoadRegistersTheLayoutNamedAfterTheFile)
{
    std::unique_ptr<Probe> probe = panel();
    const std::string path = writeChart("run 1.it8", measuredText(smallChart()));
    ASSERT_NO_FATAL_FAILURE(load(*probe, path));
    EXPECT_EQ(TCMS_LayoutExists("run 1.meas"), 1);
    EXPECT_EQ(probe->mLayoutName, "run 1.meas");
    EXPECT_EQ(probe->mFileName, path);
    EXPECT_TRUE(probe->mSaveButton->isEnabled());
    EXPECT_EQ(probe->mView->greyOutMode(), Measure::View::GreyOutUnmeasured);
    EXPECT_EQ(probe->mView->selectionMode(), Measure::View::SelectionHover);
    EXPECT_EQ(probe->mColumnHeader[0]->text(), "Desired");
    EXPECT_EQ(probe->mShownInks.size(), 4u);
    EXPECT_EQ(probe->mChannelInks.size(), 4u);
    // Loading again replaces the panel's own layout under the same name.
    ASSERT_NO_FATAL_FAILURE(load(*probe, path));
    EXPECT_EQ(TCMS_LayoutExists("run 1.meas"), 1);
    EXPECT_EQ(probe->mLayoutName, "run 1.meas");

    // A second panel that lives on beside it loads another file of that name: its layout is
    // stored under a name of its own, the first panel's is not taken over, each shows its own
    // file, and the second takes only its own layout with it.
    std::vector<Patch> darker = smallChart();
    for (Patch& patch : darker)
        patch.L -= 10.0;
    const std::string other = writeChart("other run 1.it8", measuredText(darker));
    const std::string sameName = (folder / "other" / "run 1.it8").string();
    std::filesystem::create_directories(folder / "other");
    std::filesystem::rename(other, sameName);
    std::unique_ptr<Probe> second = panel();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("load " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(load(*second, sameName));
        EXPECT_EQ(second->mLayoutName, "run 1.meas");
        EXPECT_EQ(TCMS_LayoutExists("run 1.meas"), 1);
        EXPECT_EQ(TCMS_LayoutExists("run 1.meas (2)"), 1);
        EXPECT_EQ(TCMS_LayoutExists("run 1.meas (3)"), 0);
    }
    EXPECT_NEAR(probe->mModel->sample(0).measurement(Measure::Measured).lab().L(), 95.0, 0.01);
    EXPECT_NEAR(second->mModel->sample(0).measurement(Measure::Measured).lab().L(), 85.0, 0.01);
    second.reset();
    EXPECT_EQ(TCMS_LayoutExists("run 1.meas"), 1);
    EXPECT_EQ(TCMS_LayoutExists("run 1.meas (2)"), 0);
    probe.reset();
    EXPECT_EQ(TCMS_LayoutExists("run 1.meas"), 0);
}

TEST_F(UbrissetCharts, DialogsStartAtTheLastFileAndAnEmptyFolder)
{
    std::unique_ptr<Probe> probe = panel();
    const std::string path = writeChart("chosen.it8", measuredText(smallChart()));
    inFileDialog(nullptr, path);
    ASSERT_EQ(probe->LoadCGATSAsMeasurement(nullptr), 0) << handler.GetEventString();
    EXPECT_EQ(probe->mLastFilePath, QString::fromStdString(path));
    EXPECT_EQ(probe->mFileName, path);

    QString start, offered;
    inFileDialog(&start, "", &offered);
    click(probe->mLoadButton);
    EXPECT_EQ(start, QString::fromStdString(folder.path().string()));
    EXPECT_EQ(offered, "chosen.it8");

    // The export dialog is given no start: it offers no file (Qt opens it in the folder it
    // visited last).
    const std::string out = (folder / "exported.it8").string();
    inFileDialog(&start, out, &offered);
    click(probe->mSaveButton);
    EXPECT_EQ(offered, "");
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(probe->mLastFilePath, QString::fromStdString(out));
    EXPECT_FALSE(handler.hasEvent()) << handler.GetEventString();
}

TEST_F(UbrissetCharts, SavingWithoutAChartWritesNothing)
{
    std::unique_ptr<Probe> probe = panel();
    const std::string out = (folder / "none.it8").string();
    bool changed = true;
    std::vector<CVCALC_CInk> inks;
    std::string target = "kept", descriptor = "kept";
    EXPECT_EQ(probe->doSaveCgats(out, "", changed, inks, target, descriptor), -1);
    EXPECT_STREQ(handler.GetEventString(), "No Layout\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(target, "kept");
    handler.ClearEvent();
}

TEST(UbrissetInksChanged, CountAndOrder)
{
    const CVCALC_CInk c = CVCALC_CInk::CyanInk(), m = CVCALC_CInk::MagentaInk(), k = CVCALC_CInk::BlackInk();
    struct Case {
        std::vector<CVCALC_CInk> saved, desired;
        bool changed;
    };
    const Case cases[] = {
        {{c, m, k}, {c, m, k}, false}, {{m, c, k}, {c, m, k}, true},
        {{c, m}, {c, m, k}, true},     {{}, {}, false},
        {{c, m, k}, {c, m, c}, true},
    };
    for (const Case& x : cases)
        EXPECT_EQ(Measure::Panel::inksChanged(x.saved, x.desired), x.changed);
}

TEST_F(UbrissetCharts, SavedFileHoldsTheModelsValuesLocale)
{
    std::unique_ptr<Probe> probe = panel();
    ASSERT_NO_FATAL_FAILURE(load(*probe, writeChart("measured.it8", measuredText(smallChart()))));
    const std::string out = (folder / "saved.it8").string();
    bool changed = true;
    std::vector<CVCALC_CInk> inks;
    std::string target, descriptor;
    ASSERT_EQ(probe->doSaveCgats(out, probe->mLayoutName, changed, inks, target, descriptor), 0)
        << handler.GetEventString();
    EXPECT_FALSE(changed);
    std::vector<CVCALC_CInk> desiredInks;
    probe->mCurrentCgatsLayout->getInksInCGATS(desiredInks, nullptr, false);
    EXPECT_EQ(inks, desiredInks);

    const TestSupport::LcmsIt8 it8(out);
    ASSERT_TRUE(it8);
    const Measure::Model& model = *probe->mModel;
    ASSERT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), model.nrSamples());
    static const char* const kDevice[4] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (unsigned int n = 0; n < model.nrSamples(); ++n) {
        const Measure::Sample& sample = model.sample(n);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(it8.value(static_cast<int>(n), kDevice[c]),
                        sample.deviceCoordinates()[static_cast<std::size_t>(c)], 1e-6)
                << n;
        const Measure::LabValue& lab = sample.measurement(Measure::Measured).lab();
        EXPECT_NEAR(it8.value(static_cast<int>(n), "LAB_L"), lab.L(), 0.01) << n;
        EXPECT_NEAR(it8.value(static_cast<int>(n), "LAB_A"), lab.a(), 0.01) << n;
        EXPECT_NEAR(it8.value(static_cast<int>(n), "LAB_B"), lab.b(), 0.01) << n;
        // And the file's own values came through.
        EXPECT_NEAR(lab.L(), smallChart()[n].L, 0.01) << n;
    }
}

TEST_F(UbrissetCharts, ClearingKeepsTheDesiredValues)
{
    std::unique_ptr<Probe> probe = panel();
    ASSERT_NO_FATAL_FAILURE(load(*probe, writeChart("measured.it8", measuredText(smallChart()))));
    const Measure::Model& model = *probe->mModel;
    std::vector<std::string> desiredBefore;
    for (unsigned int n = 0; n < model.nrSamples(); ++n) {
        EXPECT_FALSE(model.sample(n).measurement(Measure::Measured).empty()) << n;
        const Measure::Measurement& d = model.sample(n).measurement(Measure::LayoutReference);
        desiredBefore.push_back(d.empty() ? "" : std::to_string(d.lab().L()));
    }
    probe->clearAllMeasurements();
    QCoreApplication::processEvents();
    for (unsigned int n = 0; n < model.nrSamples(); ++n) {
        EXPECT_TRUE(model.sample(n).measurement(Measure::Measured).empty()) << n;
        const Measure::Measurement& d = model.sample(n).measurement(Measure::LayoutReference);
        EXPECT_EQ(d.empty() ? "" : std::to_string(d.lab().L()), desiredBefore[n]) << n;
    }
}

TEST_F(UbrissetCharts, FailureTextsOfAnUnreadableFile)
{
    std::unique_ptr<Probe> probe = panel();
    const std::string missing = (folder / "missing.it8").string();
    // Appended lines are kept from detail level 1.
    handler.SetDetailLevel(1);
    EXPECT_LT(probe->baseLoad(missing.c_str()), 0);
    EXPECT_TRUE(handler.hasError());
    const std::vector<std::string> lines = linesOf(handler.GetEventString());
    ASSERT_GE(lines.size(), 3u) << handler.GetEventString();
    EXPECT_TRUE(endsWith(lines[lines.size() - 2],
                         "Error in mCurveSet->GetActiveSetup()->CreateCGATSDesiredFromMeasurement()"));
    EXPECT_TRUE(endsWith(lines.back(), "Error in CreateDesiredCGATS()")) << lines.back();
    EXPECT_EQ(probe->mFileName, missing);
    EXPECT_EQ(probe->mModel, nullptr);
    EXPECT_EQ(probe->getCVMeasureResult(), Measure::CVMeasureFrameResultError);
    handler.ClearEvent();
}

TEST_F(UbrissetCharts, FailureTextsOfARefusingLayoutStore)
{
    std::unique_ptr<Probe> probe = panel();
    const std::string path = writeChart("refused.it8", measuredText(smallChart()));
    // With the measuring library stopped there is no layout store to take the chart.
    const TCMSLibraryPtr library = Measure::GetCMSLib();
    handler.SetDetailLevel(1);
    ASSERT_EQ(Measure::finalize(), 0);
    const int r = probe->baseLoad(path.c_str());
    ASSERT_EQ(Measure::initialize(library), 0);
    EXPECT_LT(r, 0);
    const std::vector<std::string> lines = linesOf(handler.GetEventString());
    ASSERT_EQ(lines.size(), 2u) << handler.GetEventString();
    EXPECT_EQ(lines[0], "Error -1 in load cgats file refused.meas as layout");
    EXPECT_TRUE(endsWith(lines[1], "Error in AddLayoutFromCgats()")) << lines[1];
    EXPECT_EQ(probe->mCurrentCgatsLayout, nullptr);
    EXPECT_TRUE(probe->mLayoutName.empty());
    handler.ClearEvent();
}

// A measured file of `sets` patches, all alike, with the layout keywords given (may be empty);
// written straight, as a 50 MB file must be made quickly.
std::string uniformMeasuredText(long sets, const std::string& layoutKeywords)
{
    std::string t = "CGATS.17\nORIGINATOR \"panel tests\"\n" + layoutKeywords +
                    "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A "
                    "LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS " +
                    std::to_string(sets) + "\nBEGIN_DATA\n";
    const std::string rest = " 10 20 30 40 50.00 10.00 -10.00\n";
    t.reserve(t.size() + static_cast<std::size_t>(sets) * (rest.size() + 7) + 16);
    for (long i = 1; i <= sets; ++i)
        t.append(std::to_string(i)).append(rest);
    return t + "END_DATA\n";
}

// A chart larger than a layout's chart tables is refused with the store's reason as the event's
// second line: a file whose header already says so before its data is read.
TEST_F(UbrissetCharts, ChartsTooLargeForTheTablesAreRefusedWithTheReason)
{
    struct Case {
        const char* file;
        long sets;
        const char* keywords;
        const char* reason; // the line after "Error 1 in load cgats file <layout> as layout"
        bool unread;        // refused from the header alone
    };
    const Case cases[] = {
        // 992 columns of 991 rows on the one page (255 of each at most).
        {"huge.it8", 983136, "", "layout huge.meas: the file %s declares 983136 samples on 1 page; the chart "
                                  "tables hold at most 65025 (255 rows of 255 columns) on each page", true},
        {"two pages.it8", 130051, "NUMBER_OF_PAGES 2\n",
         "layout two pages.meas: the file %s declares 130051 samples on 2 pages; the chart tables hold at most "
         "65025 (255 rows of 255 columns) on each page", true},
        // Two pages could hold them, but a chart without rows is laid out on one page, 257
        // columns of 256 rows: the header allows it, the layout store refuses the chart.
        {"wide.it8", 66000, "NUMBER_OF_PAGES 2\n",
         "layout wide.meas: rows 256, columns 257; the chart tables hold at most 255 of each", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<Probe> probe = panel();
        const std::string path = writeChart(c.file, uniformMeasuredText(c.sets, c.keywords));
        const std::string layout = Measure::Panel::layoutNameOf(QString::fromStdString(path));
        handler.SetDetailLevel(1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_LT(probe->baseLoad(path.c_str()), 0);
        const auto took = std::chrono::steady_clock::now() - start;
        const std::vector<std::string> lines = linesOf(handler.GetEventString());
        ASSERT_EQ(lines.size(), 3u) << handler.GetEventString();
        EXPECT_EQ(lines[0], "Error 1 in load cgats file " + layout + " as layout");
        EXPECT_EQ(lines[1], NumberText::format(c.reason, path.c_str()));
        EXPECT_TRUE(endsWith(lines[2], "Error in AddLayoutFromCgats()")) << lines[2];
        if (c.unread) {
            // Parsing the file alone takes many seconds; nothing of the window changes.
            EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
            EXPECT_TRUE(probe->mShownInks.empty());
            EXPECT_EQ(probe->mCurrentCgatsLayout, nullptr);
        }
        EXPECT_EQ(probe->mModel, nullptr);
        EXPECT_EQ(TCMS_LayoutExists(layout.c_str()), 0);
        handler.ClearEvent();
    }
}

// The curve set's active setup, except that it takes a measured file as it stands, with one
// channel ink per channel of the file: a setup with as many inks as the file has channels.
class AsItStandsSetup : public CVCALC_CSetup {
public:
    AsItStandsSetup(const CVCALC_CSetup& inner, CErrorHandler& handler) : m(inner), h(handler) {}
    CorvaneCalculator::CVCALC_TimeStamp GetID() const override { return m.GetID(); }
    void GetUserInfo(std::string& a, std::string& b) const override { m.GetUserInfo(a, b); }
    void SetUserInfo(const std::string&, const std::string&) override {}
    std::string toString(int l, const char* t) const override { return m.toString(l, t); }
    std::vector<CVCALC_CInk> GetInks(bool f) const override { return m.GetInks(f); }
    CorvaneCalculator::ELogic GetLogic() const override { return m.GetLogic(); }
    int SetTargetProfileName(const std::string&) override { return 0; }
    bool IsTargetProfileNameEmpty() const override { return m.IsTargetProfileNameEmpty(); }
    const char* GetTargetProfileName() const override { return m.GetTargetProfileName(); }
    int GetTargetProfileDescription(int u, std::string& d) const override
    {
        return m.GetTargetProfileDescription(u, d);
    }
    const CorvaneCalculator::CVCALC_CProfile_i& GetTargetProfile() const override
    {
        return m.GetTargetProfile();
    }
    int GetListOfToneTargetCurves(std::vector<std::string>&, std::string&, std::string&) const override
    {
        return 0;
    }
    int GetListOfGrayTargets(std::vector<std::string>&, std::string&, std::string&) const override
    {
        return 0;
    }
    int GetListOfTargetProfiles(std::vector<std::string>&, std::string&, std::string&) const override
    {
        return 0;
    }
    std::vector<std::string> GetToneSetupChannelIDs() const override { return m.GetToneSetupChannelIDs(); }
    bool HasToneSetupChannel(const std::string& id) const override { return m.HasToneSetupChannel(id); }
    CorvaneCalculator::CVCALC_CToneSetupChannel* GetToneSetupChannel(const std::string&) override
    {
        return nullptr;
    }
    const CorvaneCalculator::CVCALC_CToneSetupChannel*
    GetToneSetupChannel(const std::string& id) const override
    {
        return m.GetToneSetupChannel(id);
    }
    CorvaneCalculator::CVCALC_CGraySetup& GetGraySetup() override
    {
        return const_cast<CVCALC_CSetup&>(m).GetGraySetup();
    }
    const CorvaneCalculator::CVCALC_CGraySetup& GetGraySetup() const override { return m.GetGraySetup(); }
    int SetCGATSDesiredValues(const CVCALC_TCGats& l, int f, CVCALC_TCGats** d,
                              std::vector<CVCALC_CInk>& i) const override
    {
        return m.SetCGATSDesiredValues(l, f, d, i);
    }
    int CreateCGATSLayoutAndDesiredFromMeasurement(const char* path, int, CVCALC_TCGats** desired,
                                                   CVCALC_TCGats** measured,
                                                   std::vector<CVCALC_CInk>& inks) const override
    {
        *desired = new CVCALC_TCGats(path, &h);
        *measured = new CVCALC_TCGats(path, &h);
        inks.assign(static_cast<std::size_t>((*measured)->getNrInkChannels()), CVCALC_CInk::OtherInks());
        return 0;
    }
    int CreateCGATSLayout(int o, CVCALC_TCGats** l) const override { return m.CreateCGATSLayout(o, l); }
    int GetDesiredSampleForComposition(const CVCALC_CInk& i, double t, CVCALC_CColorSample& s, bool a,
                                       bool c) const override
    {
        return m.GetDesiredSampleForComposition(i, t, s, a, c);
    }
    int GetDesiredGraySampleForComposition(bool a, const CorvaneCalculator::CVCALC_CColorComposition& c,
                                           CVCALC_CColorSample& s) const override
    {
        return m.GetDesiredGraySampleForComposition(a, c, s);
    }
    bool GetUserFlag() const override { return false; }
    void SetUserFlag(bool) override {}

private:
    const CVCALC_CSetup& m;
    CErrorHandler& h;
};

class AsItStandsCurveSet : public CorvaneCalculator::CVCALC_CCVCurveSet {
public:
    AsItStandsCurveSet(CErrorHandler& handler, const CVCALC_CSetup& inner)
        : CVCALC_CCVCurveSet(handler), setup(inner, handler)
    {
    }
    const CVCALC_CSetup* GetActiveSetup() const override { return &setup; }

private:
    AsItStandsSetup setup;
};

TEST_F(UbrissetCharts, ChartsOfMoreThanTenChannelsAreRefused)
{
    // The curve set's own setup refuses inks it does not know; one that takes every channel
    // hands the panel a chart of 12 channels and 12 channel inks.
    std::vector<Patch> patches;
    for (int i = 0; i <= 12; ++i) {
        std::vector<double> device(12, 0.0);
        if (i > 0)
            device[static_cast<std::size_t>(i - 1)] = 100.0;
        patches.push_back({device, 90.0 - 5 * i, 2.0 * i, -3.0 * i});
    }
    ASSERT_NE(curveSet.GetActiveSetup(), nullptr);
    AsItStandsCurveSet twelve(handler, *curveSet.GetActiveSetup());
    Probe probe(&handler, &twelve, nullptr, nullptr);
    const int r = probe.baseLoad(writeChart("twelve.it8", measuredText(patches)).c_str());
    EXPECT_EQ(r, -1);
    EXPECT_STREQ(handler.GetEventString(), "Chart has 12 ink channels, at most 10 are supported\n");
    EXPECT_EQ(TCMS_LayoutExists("twelve.meas"), 0);
    EXPECT_EQ(probe.mModel, nullptr);
    EXPECT_TRUE(probe.mChannelInks.empty());
    EXPECT_TRUE(probe.mShownInks.empty());
    handler.ClearEvent();

    // Ten channels pass; more tint values than channel inks do not.
    for (Patch& p : patches)
        p.device.resize(10);
    patches.resize(11);
    const CVCALC_TCGats ten(writeChart("ten.it8", measuredText(patches)).c_str(), &handler);
    ASSERT_EQ(ten.getNrInkChannels(), 10);
    const Measure::Panel::ChartContext context{&handler, &twelve, 0, "Measure::HVNAutoMeasureBase"};
    EXPECT_EQ(Measure::Panel::checkInkChannels(context, "LoadCGATSAsMeasurement", ten, 10), 0);
    EXPECT_EQ(Measure::Panel::checkInkChannels(context, "LoadCGATSAsMeasurement", ten, 9), -1);
    EXPECT_STREQ(handler.GetEventString(), "Chart samples have 10 tint values for 9 channel inks\n");
    handler.ClearEvent();
}

} // namespace
} // namespace UbrissetTest
