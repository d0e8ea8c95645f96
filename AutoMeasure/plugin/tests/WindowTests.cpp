// The plug-in's window base and stored-measurement window: the order of the virtual slots, the
// "Patch Mode" box, the feedback rows, loading two files in turn and the saved file, read back
// by LittleCMS.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_CToneSetupChannel.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Controller.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Meter.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/BoxCloser.h>
#include <TestSupport/Files.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include <lcms2.h>

#include "CCVMeasureFrame.h"
#include "CCVMeasureInfoFrame.h"
#include "LabChecks.h"
#include "RowEndGate.h"

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

class Installation : public ::testing::Environment {
public:
    void SetUp() override
    {
        unsetenv("XJ_CMS");
        unsetenv("XJ_DATA_CMS_V010");
        const std::string cms = (TestSupport::dataDir() / "cms").string() + "/";
        setenv("XJ_DATA_CMS", cms.c_str(), 1);
        m_writable = std::make_unique<TestSupport::TempDir>();
        m_library = TCMS_Init(cms, m_writable->str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        ASSERT_EQ(Measure::initialize(m_library), 0);
    }
    void TearDown() override
    {
        Measure::finalize();
        m_library.reset();
        m_writable.reset();
    }

private:
    std::unique_ptr<TestSupport::TempDir> m_writable;
    TCMSLibraryPtr m_library;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new Installation);

// The vtable slot of a virtual member function (Itanium ABI: the pointer holds 1 + the byte
// offset in the table).
template <class P> std::ptrdiff_t slotOf(P member)
{
    static_assert(sizeof(P) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    EXPECT_EQ(words[0] & 1, 1) << "not virtual";
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

class Probe : public Measure::CCVMeasureInfoFrame {
public:
    using CCVMeasureBase::BrowseCGATSFileName;
    using CCVMeasureBase::doSaveCgats;
    using CCVMeasureBase::mColumnFrame;
    using CCVMeasureBase::mCurrentCgatsLayout;
    using CCVMeasureBase::mDeltaEPSLabel;
    using CCVMeasureBase::mDensityLabel;
    using CCVMeasureBase::mDotAreaLabel;
    using CCVMeasureBase::mLayoutName;
    using CCVMeasureBase::mModel;
    using CCVMeasureBase::mPatchModeCheckBox;
    using CCVMeasureBase::mSctvLabel;
    using CCVMeasureBase::mView;
    using CCVMeasureInfoFrame::CCVMeasureInfoFrame;
    int baseLoad(const char* file) { return CCVMeasureBase::LoadCGATSAsMeasurement(file); }

    static std::vector<std::ptrdiff_t> slotOrder()
    {
        using B = Measure::CCVMeasureBase;
        return {slotOf(&B::getCVMeasureResult),
                slotOf(&Probe::createMeasurementConditionFrame),
                slotOf(static_cast<void (B::*)()>(&B::show)),
                slotOf(&Probe::init),
                slotOf(&Probe::initAllControlls),
                slotOf(&Probe::initFeedbackControlls),
                slotOf(&Probe::initSignals),
                slotOf(&Probe::setModel),
                slotOf(&Probe::setDisplay),
                slotOf(&Probe::SelectBadSamples),
                slotOf(&Probe::clearAllMeasurements),
                slotOf(&Probe::UpdateDeviceCoordinatesPanel),
                slotOf(&Probe::LoadCGATSAsMeasurement),
                slotOf(&Probe::BrowseCGATSFileName),
                slotOf(&Probe::loadLayout),
                slotOf(&Probe::CreateDesiredCGATSFromMeasurement),
                slotOf(&Probe::CreateDesiredCGATSFromLayout),
                slotOf(&Probe::AddLayoutFromCgats),
                slotOf(&Probe::doSaveCgats),
                slotOf(&Probe::CreateInkChannelWidget),
                slotOf(&Probe::SetPaperBackground)};
    }
};

class YarnovalWindows : public ::testing::Test {
protected:
    YarnovalWindows()
    {
        std::vector<CorvaneCalculator::CVCALC_CInk> inks{
            CorvaneCalculator::CVCALC_CInk::CyanInk(), CorvaneCalculator::CVCALC_CInk::MagentaInk(),
            CorvaneCalculator::CVCALC_CInk::YellowInk(), CorvaneCalculator::CVCALC_CInk::BlackInk()};
        EXPECT_GE(curveSet.CreateCurveSet(CorvaneCalculator::eLogicCMYK, inks, {}), 0) << handler.GetEventString();
        CorvaneCalculator::CVCALC_CSetup* setup = curveSet.GetNewSetup();
        if (setup) {
            EXPECT_EQ(setup->SetTargetProfileName(""), 0) << handler.GetEventString();
            for (const std::string& id : setup->GetToneSetupChannelIDs())
                EXPECT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5), 0) << id;
        }
        handler.ClearEvent();
    }

    std::unique_ptr<Probe> window()
    {
        auto probe = std::make_unique<Probe>(&handler, &curveSet, nullptr, nullptr);
        probe->resize(1200, 800);
        probe->show(static_cast<const char*>(nullptr));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(probe.get()));
        return probe;
    }

    std::string copyOfFogra(const std::string& name) const
    {
        const std::filesystem::path path = folder / name;
        std::filesystem::copy_file(kFogra, path);
        return path.string();
    }

    TestSupport::TempDir folder;
    CorvaneCalculator::CErrorHandler handler{0};
    CorvaneCalculator::CVCALC_CCVCurveSet curveSet{handler};
};

TEST_F(YarnovalWindows, VirtualSlotsFollowTheMainWindowsInOrder)
{
    const std::ptrdiff_t last = slotOf(&QMainWindow::createPopupMenu);
    const std::vector<std::ptrdiff_t> order = Probe::slotOrder();
    ASSERT_EQ(order.size(), 21u);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], last + 1 + static_cast<std::ptrdiff_t>(i)) << "operation " << i + 1;
}

TEST_F(YarnovalWindows, PatchModeBoxAndFeedbackRows)
{
    auto probe = window();
    QCheckBox* box = probe->mPatchModeCheckBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Patch Mode"));
    EXPECT_FALSE(box->isChecked());
    auto* frameBox = qobject_cast<QBoxLayout*>(box->parentWidget()->layout());
    ASSERT_NE(frameBox, nullptr);
    EXPECT_EQ(frameBox->itemAt(0)->widget(), box);
    auto* next = qobject_cast<QLabel*>(frameBox->itemAt(1)->widget());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QStringLiteral("Measurement Illumination Condition M0"));
    EXPECT_EQ(frameBox->itemAt(frameBox->count() - 1)->spacerItem(), nullptr);
    EXPECT_EQ(frameBox->alignment(), Qt::Alignment());

    for (int c = 0; c < 2; ++c) {
        QFormLayout* form = nullptr;
        for (QFormLayout* f : probe->mColumnFrame[c]->findChildren<QFormLayout*>())
            if (f->indexOf(probe->mSctvLabel[c]) >= 0)
                form = f;
        ASSERT_NE(form, nullptr);
        int sctv = -1, eps = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(probe->mSctvLabel[c], &sctv, &role);
        form->getWidgetPosition(probe->mDeltaEPSLabel[c], &eps, &role);
        EXPECT_EQ(sctv + 1, eps) << c;
        auto* caption = qobject_cast<QLabel*>(form->itemAt(sctv, QFormLayout::LabelRole)->widget());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("SCTV:"));
    }
}

TEST_F(YarnovalWindows, SecondFileReplacesTheFirstLayoutAndSavesWithTheResultsHeader)
{
    auto probe = window();
    const std::string first = copyOfFogra("first.it8");
    const std::string second = copyOfFogra("second.it8");
    ASSERT_EQ(probe->baseLoad(first.c_str()), 0) << handler.GetEventString();
    EXPECT_EQ(TCMS_LayoutExists("first.meas"), 1);
    EXPECT_EQ(probe->mView->minimumSize(), QSize(640, 480));
    ASSERT_EQ(probe->baseLoad(second.c_str()), 0) << handler.GetEventString();
    EXPECT_EQ(TCMS_LayoutExists("first.meas"), 0);
    EXPECT_EQ(TCMS_LayoutExists("second.meas"), 1);
    EXPECT_EQ(probe->mLayoutName, "second.meas");
    ASSERT_NE(probe->mCurrentCgatsLayout, nullptr);

    const std::string saved = (folder / "run.it8").string();
    bool changed = true;
    ASSERT_EQ(probe->doSaveCgats(saved, "run.meas", changed), 0) << handler.GetEventString();
    TestSupport::LcmsIt8 out(saved), reference(kFogra);
    ASSERT_TRUE(out);
    EXPECT_STREQ(out.property("FILE_DESCRIPTOR"), "Automatic Measurement - Layout: run.meas - Trevalle 18.0 Build 64");
    const int sets = static_cast<int>(reference.propertyDbl("NUMBER_OF_SETS"));
    ASSERT_EQ(static_cast<int>(out.propertyDbl("NUMBER_OF_SETS")), sets);
    for (int row : {0, 7, sets / 2, sets - 1})
        for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
            EXPECT_NEAR(out.value(row, field), reference.value(row, field), 0.02) << row << field;
}

// CIELAB (D50) to sRGB and back, by LittleCMS on its own sRGB profile.
class IndependentSrgb {
public:
    IndependentSrgb()
    {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        toRgb = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                   cmsFLAGS_NOCACHE);
        toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                   cmsFLAGS_NOCACHE);
        cmsCloseProfile(lab);
        cmsCloseProfile(srgb);
    }
    ~IndependentSrgb()
    {
        cmsDeleteTransform(toRgb);
        cmsDeleteTransform(toLab);
    }
    // Each channel clipped to the screen's range, then in 8-bit steps as a screen shows it.
    std::array<int, 3> clippedRgb(const double* lab) const
    {
        double rgb[3];
        cmsDoTransform(toRgb, lab, rgb, 1);
        std::array<int, 3> out{};
        for (int c = 0; c < 3; ++c)
            out[static_cast<std::size_t>(c)] =
                static_cast<int>(std::lround(255.0 * std::clamp(rgb[c], 0.0, 1.0)));
        return out;
    }
    std::array<double, 3> labOf(const std::array<int, 3>& rgb) const
    {
        const double in[3] = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
        std::array<double, 3> lab{};
        cmsDoTransform(toLab, in, lab.data(), 1);
        return lab;
    }

private:
    cmsHTRANSFORM toRgb;
    cmsHTRANSFORM toLab;
};

double deltaE76(const double* a, const double* b)
{
    return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
}

TEST_F(YarnovalWindows, EveryMeasuredPatchOfFograShowsItsColourAndCanBeSelected)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    auto probe = window();
    ASSERT_EQ(probe->baseLoad(copyOfFogra("colours.it8").c_str()), 0) << handler.GetEventString();
    ASSERT_TRUE(probe->mModel);
    const Measure::Model& model = *probe->mModel;
    const TestSupport::LcmsIt8 fogra(kFogra);
    ASSERT_TRUE(fogra);
    const int sets = static_cast<int>(fogra.propertyDbl("NUMBER_OF_SETS"));
    ASSERT_EQ(static_cast<int>(model.nrSamples()), sets);

    // Differences are CIE76 dE*ab. In gamut (the clipped colour lies within 1 of the patch): within 1 of
    // LittleCMS's colour, about one 8-bit step. Out of gamut: the closest colour of the screen,
    // within 10 of the colour clipped channel by channel and no farther from the patch than it
    // (0.5 for the 8-bit steps).
    const IndependentSrgb srgb;
    std::vector<unsigned int> outside;
    for (int n = 0; n < sets; ++n) {
        const double lab[3] = {fogra.value(n, "LAB_L"), fogra.value(n, "LAB_A"), fogra.value(n, "LAB_B")};
        const Measure::Measurement& measured =
            model.sample(static_cast<unsigned int>(n)).measurement(Measure::Measured);
        ASSERT_NEAR(measured.lab().L(), lab[0], 0.05) << "patch " << n;
        ASSERT_FALSE(measured.rgb().empty()) << "patch " << n << " has no screen colour";
        const std::array<int, 3> shown{measured.rgb().R(), measured.rgb().G(), measured.rgb().B()};
        const std::array<int, 3> clipped = srgb.clippedRgb(lab);
        const std::array<double, 3> shownLab = srgb.labOf(shown), clippedLab = srgb.labOf(clipped);
        const double toClipped = deltaE76(shownLab.data(), clippedLab.data());
        if (deltaE76(clippedLab.data(), lab) <= 1.0) {
            EXPECT_LE(toClipped, 1.0) << "patch " << n;
        } else {
            outside.push_back(static_cast<unsigned int>(n));
            EXPECT_LE(toClipped, 10.0) << "patch " << n;
            EXPECT_LE(deltaE76(shownLab.data(), lab), deltaE76(clippedLab.data(), lab) + 0.5)
                << "patch " << n;
        }
    }
    EXPECT_GT(outside.size(), 100u); // the saturated solids and overprints among them

    // Every patch outside the gamut, and every 40th of the others, drawn in full colour and
    // selected by a click on it.
    Measure::View& view = *probe->mView;
    std::vector<unsigned int> clicked = outside;
    for (int n = 0; n < sets; n += 40)
        clicked.push_back(static_cast<unsigned int>(n));
    for (unsigned int n : clicked) {
        unsigned int page = 0;
        const Measure::Position& at = model.position(n, view.layoutType(), &page);
        ASSERT_TRUE(at.valid()) << n;
        if (view.page() != page) {
            ASSERT_EQ(view.setPage(page), 0);
        }
        const QString name = QStringLiteral("Measure_View_Patch_%1_%2").arg(at.x()).arg(at.y());
        QGraphicsRectItem* patch = nullptr;
        for (QGraphicsItem* item : view.scene()->items())
            if (auto* object = dynamic_cast<QObject*>(item); object && object->objectName() == name)
                patch = dynamic_cast<QGraphicsRectItem*>(item);
        ASSERT_NE(patch, nullptr) << n;
        EXPECT_EQ(patch->zValue(), 1.0) << "patch " << n << " is drawn as unmeasured";
        view.ensureVisible(patch);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.mapFromScene(patch->sceneBoundingRect().center()));
        EXPECT_EQ(view.selectedSample(), n) << "patch " << n;
    }
}

// The check of a file before it is shown and the load that follows read it once; a file changed
// in between is read again, so the window shows what the file holds when it is loaded. Either
// way the chart is built and the view rebuilds again afterwards.
TEST_F(YarnovalWindows, ALoadAfterTheCheckShowsTheFileAsItIsThen)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    const std::string path = copyOfFogra("checked.it8");
    std::string shorter;
    {
        std::ifstream in(kFogra);
        std::string line;
        int rows = -1;
        while (std::getline(in, line)) {
            if (line.rfind("NUMBER_OF_SETS", 0) == 0)
                line = "NUMBER_OF_SETS 100";
            if (rows >= 0 && line.rfind("END_DATA", 0) != 0 && ++rows > 100)
                continue;
            if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0)
                rows = 0;
            shorter += line + "\n";
        }
    }
    for (const bool changed : {false, true}) {
        auto probe = window();
        ASSERT_TRUE(probe->canShowFile(path.c_str())) << handler.GetEventString();
        if (changed)
            TestSupport::writeFile(path, shorter);
        probe->show(path.c_str());
        ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
        ASSERT_TRUE(probe->mModel);
        EXPECT_EQ(probe->mModel->nrSamples(), changed ? 100u : 1617u);
        EXPECT_EQ(probe->windowTitle(), QString::fromStdString(path));
        EXPECT_TRUE(probe->mView->sceneUpdatesEnabled());
        ASSERT_TRUE(probe->mView->scene());
        std::size_t patches = 0;
        for (QGraphicsItem* item : probe->mView->scene()->items())
            if (auto* object = dynamic_cast<QObject*>(item);
                object && object->objectName().startsWith(QStringLiteral("Measure_View_Patch_")))
                ++patches;
        EXPECT_EQ(patches, changed ? 100u : 1617u);
    }
}

// The screen colours the window shows for a file, measured and reference, are the ones recorded
// for it: FOGRA39L as measured, and with CIELAB a and b times 1.5, most of its colours then
// beyond the screen. A few patches are given (paper, magenta, the darkest, saturated ones); the
// checksum covers every patch, so that a faster road to the colours changes none of them.
TEST_F(YarnovalWindows, ShownColoursOfFograAndOfColoursBeyondTheScreenAreTheRecordedOnes)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    struct Recorded {
        double chroma;
        std::uint64_t checksum;
        std::vector<std::array<int, 7>> patches; // patch, measured R G B, reference R G B
    };
    const std::vector<Recorded> recorded = {
        {1.0,
         18277493218023923199ull,
         {{0, 239, 241, 244, 239, 241, 245},
          {8, 216, 11, 123, 217, 11, 122},
          {500, 212, 129, 85, 213, 129, 86},
          {1000, 143, 153, 123, 143, 153, 123},
          {1616, 50, 45, 119, 49, 45, 119}}},
        {1.5,
         12028635731194036794ull,
         {{0, 239, 241, 246, 239, 241, 245},
          {8, 255, 0, 150, 217, 11, 122},
          {500, 236, 115, 49, 213, 129, 86},
          {1000, 139, 155, 109, 143, 153, 123},
          {1616, 28, 39, 154, 49, 45, 119}}}};
    for (const Recorded& r : recorded) {
        std::ifstream in(kFogra);
        std::string text, line;
        bool inData = false;
        while (std::getline(in, line)) {
            if (line.rfind("END_DATA", 0) == 0 && line.rfind("END_DATA_FORMAT", 0) != 0)
                inData = false;
            if (inData) {
                // SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B: XYZ
                // dropped, a and b scaled.
                std::istringstream fields(line);
                std::vector<std::string> v(11);
                for (std::string& f : v)
                    fields >> f;
                line = v[0] + " " + v[1] + " " + v[2] + " " + v[3] + " " + v[4] + " " + v[8] + " " +
                       NumberText::format("%.2f %.2f", NumberText::atof(v[9].c_str()) * r.chroma,
                                          NumberText::atof(v[10].c_str()) * r.chroma);
            } else if (line.rfind("NUMBER_OF_FIELDS", 0) == 0) {
                line = "NUMBER_OF_FIELDS 8";
            } else if (line.rfind("SAMPLE_ID", 0) == 0) {
                line = "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B";
            }
            if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0)
                inData = true;
            text += line + "\n";
        }
        const std::string path = (folder / NumberText::format("chroma%.1f.it8", r.chroma)).string();
        TestSupport::writeFile(path, text);

        auto probe = window();
        ASSERT_TRUE(probe->canShowFile(path.c_str())) << handler.GetEventString();
        probe->show(path.c_str());
        ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
        ASSERT_TRUE(probe->mModel);
        const Measure::Model& model = *probe->mModel;
        ASSERT_EQ(model.nrSamples(), 1617u);
        std::uint64_t checksum = 14695981039346656037ull; // FNV-1a over every channel
        const auto rgbOf = [&](unsigned int n, Measure::MeasurementType type) {
            const Measure::RGBValue& rgb = model.sample(n).measurement(type).rgb();
            return rgb.empty() ? std::array<int, 3>{-1, -1, -1} : std::array<int, 3>{rgb.R(), rgb.G(), rgb.B()};
        };
        for (unsigned int n = 0; n < model.nrSamples(); ++n)
            for (const Measure::MeasurementType type : {Measure::Measured, Measure::LayoutReference})
                for (const int c : rgbOf(n, type))
                    checksum = (checksum ^ static_cast<std::uint64_t>(c & 0x1ff)) * 1099511628211ull;
        EXPECT_EQ(checksum, r.checksum) << "chroma " << r.chroma;
        for (const std::array<int, 7>& p : r.patches) {
            const auto n = static_cast<unsigned int>(p[0]);
            EXPECT_EQ(rgbOf(n, Measure::Measured), (std::array<int, 3>{p[1], p[2], p[3]})) << "patch " << n;
            EXPECT_EQ(rgbOf(n, Measure::LayoutReference), (std::array<int, 3>{p[4], p[5], p[6]})) << "patch " << n;
        }
    }
}

// FOGRA39L's colours (no spectra) measured against the setup's desired colours: a click on its
// cyan 50 % patch shows the X density in both columns, and the condition frame names the
// tristimulus rule.
TEST_F(YarnovalWindows, ColoursWithoutSpectraShowTheTristimulusRule)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    auto probe = window();
    ASSERT_EQ(probe->baseLoad(copyOfFogra("colours.it8").c_str()), 0) << handler.GetEventString();
    ASSERT_TRUE(probe->mModel);
    const Measure::Model& model = *probe->mModel;
    unsigned int half = model.nrSamples();
    for (unsigned int n = 0; n < model.nrSamples(); ++n)
        if (model.sample(n).deviceCoordinates() == std::vector<double>{50, 0, 0, 0})
            half = n;
    ASSERT_LT(half, model.nrSamples());
    Measure::View& view = *probe->mView;
    unsigned int page = 0;
    const Measure::Position& at = model.position(half, view.layoutType(), &page);
    if (view.page() != page)
        ASSERT_EQ(view.setPage(page), 0);
    const QString name = QStringLiteral("Measure_View_Patch_%1_%2").arg(at.x()).arg(at.y());
    QGraphicsRectItem* patch = nullptr;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* object = dynamic_cast<QObject*>(item); object && object->objectName() == name)
            patch = dynamic_cast<QGraphicsRectItem*>(item);
    ASSERT_NE(patch, nullptr);
    view.ensureVisible(patch);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.mapFromScene(patch->sceneBoundingRect().center()));
    ASSERT_EQ(view.selectedSample(), half);
    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE(probe->mDensityLabel[c]->text().endsWith(QStringLiteral(" (X)")))
            << probe->mDensityLabel[c]->text().toStdString();
    bool named = false;
    for (const QLabel* label : probe->findChildren<QLabel*>())
        named = named || label->text().startsWith(QStringLiteral("XYZ (tristimulus)"));
    EXPECT_TRUE(named);
}

TEST_F(YarnovalWindows, NoLayoutToSave)
{
    auto probe = window();
    bool changed = false;
    EXPECT_EQ(probe->doSaveCgats((folder / "x.it8").string(), "x", changed), -1);
    EXPECT_EQ(std::string(handler.GetEventString()).rfind("No Layout", 0), 0u) << handler.GetEventString();
    EXPECT_FALSE(std::filesystem::exists(folder / "x.it8"));
    handler.ClearEvent();
}

class FrameProbe : public Measure::CCVMeasureFrame {
public:
    using CCVMeasureFrame::CCVMeasureFrame;
    using CCVMeasureFrame::LoadCGATSAsMeasurement;
    using CCVMeasureFrame::mConnectButton;
    using CCVMeasureFrame::mConnectionLabel;
    using CCVMeasureFrame::mController;
    using CCVMeasureFrame::mCurrentCgatsLayout;
    using CCVMeasureFrame::mExitOkButton;
    using CCVMeasureFrame::mLastMessageKind;
    using CCVMeasureFrame::mLayoutComboBox;
    using CCVMeasureFrame::mLayoutName;
    using CCVMeasureFrame::mMeasurementFiles;
    using CCVMeasureFrame::mMeasureState;
    using CCVMeasureFrame::mMessageLabel;
    using CCVMeasureFrame::mModel;
    using CCVMeasureFrame::mPatchModeCheckBox;
    using CCVMeasureFrame::mPauseButton;
    using CCVMeasureFrame::mStartButton;
    using CCVMeasureFrame::mStopButton;
    using CCVMeasureFrame::mTemporaryLayoutEntry;
    using CCVMeasureFrame::mView;
    using CCVMeasureFrame::ReloadMeasurementWithInkMappedLayout;
    using CCVMeasureFrame::SetMeasureState;

    // When set, a load takes its measured values from this file instead of its own: a file of
    // other samples, which the model refuses once the layout is loaded.
    std::string measuredInstead;

protected:
    int CreateDesiredCGATSFromMeasurement(const std::string& fileName, int options,
                                          CorvaneCalculator::CVCALC_TCGats** desired,
                                          CorvaneCalculator::CVCALC_TCGats** measured) override
    {
        const int r =
            CCVMeasureFrame::CreateDesiredCGATSFromMeasurement(fileName, options, desired, measured);
        if (r == 0 && !measuredInstead.empty()) {
            delete *measured;
            *measured = new CorvaneCalculator::CVCALC_TCGats(measuredInstead.c_str(), mErrorHandler);
        }
        return r;
    }
};

using TestSupport::BoxCloser;

TEST_F(YarnovalWindows, SelectingWithoutConnectionExportsTheDesiredValuesThenGoesBack)
{
    FrameProbe frame(&handler, &curveSet, nullptr);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Automatic Measurement"));
    // State 0: no connection, the combo box is off.
    EXPECT_FALSE(frame.mLayoutComboBox->isEnabled());
    ASSERT_GE(frame.mLayoutComboBox->count(), 1);
    EXPECT_EQ(frame.mLayoutComboBox->itemText(0), QStringLiteral("From Setup"));
    EXPECT_EQ(frame.mLayoutComboBox->currentIndex(), -1);

    const std::filesystem::path exported = folder / "From Setup__Desired.it8";
    for (bool withFolder : {false, true}) {
        if (withFolder)
            setenv("TREVALLE_CORVANE_DESIREDCGATSPATH", folder.path().c_str(), 1);
        else
            unsetenv("TREVALLE_CORVANE_DESIREDCGATSPATH");
        BoxCloser closer;
        closer.arm();
        frame.mLayoutComboBox->setCurrentIndex(0);
        EXPECT_TRUE(closer.seen);
        EXPECT_EQ(closer.text, QStringLiteral("Error Loading Layout From Setup"));
        EXPECT_TRUE(closer.informative.contains(
            QStringLiteral("Layout could not be loaded: No Connection with spectrophotometer")))
            << closer.informative.toStdString();
        // The meter's own failed attempt may have answered meanwhile.
        const QString label = frame.mConnectionLabel->text();
        EXPECT_TRUE(label == QStringLiteral("No connection with spectrophotometer.") ||
                    label == QStringLiteral("No spectrophotometer found."))
            << label.toStdString();
        EXPECT_EQ(frame.mLayoutComboBox->currentIndex(), -1);
        EXPECT_FALSE(handler.hasError());
        EXPECT_EQ(std::filesystem::exists(exported), withFolder);
    }
    unsetenv("TREVALLE_CORVANE_DESIREDCGATSPATH");
    TestSupport::LcmsIt8 desired(exported.string());
    ASSERT_TRUE(desired);
    EXPECT_GT(desired.propertyDbl("NUMBER_OF_SETS"), 0);
    EXPECT_GE(desired.findDataFormat("LAB_L"), 0);

    // Start stays off after a loaded measurement.
    frame.SetMeasureState(Measure::CCVMeasureFrame::MeasurementLoaded, QString());
    EXPECT_FALSE(frame.mStartButton->isEnabled());
}

TEST_F(YarnovalWindows, LoadedFileBecomesTheTemporaryEntryAndAFailedLoadChangesNothing)
{
    FrameProbe frame(&handler, &curveSet, nullptr);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const int entries = frame.mLayoutComboBox->count();

    const std::string broken = (folder / "broken.it8").string();
    TestSupport::writeFile(broken, "CGATS.17\nBEGIN_DATA\nnonsense\n");
    BoxCloser closer;
    closer.arm();
    EXPECT_EQ(frame.LoadCGATSAsMeasurement(broken.c_str()), 0);
    EXPECT_TRUE(closer.seen);
    EXPECT_EQ(closer.text, QStringLiteral("Error in loading CGATS measurement file."));
    EXPECT_EQ(frame.mLayoutComboBox->count(), entries);
    EXPECT_EQ(frame.mLayoutComboBox->findText(QStringLiteral("broken.meas")), -1);
    EXPECT_FALSE(handler.hasError());

    for (const char* name : {"first.it8", "second.it8"})
        ASSERT_EQ(frame.LoadCGATSAsMeasurement(copyOfFogra(name).c_str()), 0) << handler.GetEventString();
    // The second load's entry replaced the first's.
    EXPECT_EQ(frame.mLayoutComboBox->count(), entries + 1);
    EXPECT_EQ(frame.mLayoutComboBox->currentText(), QStringLiteral("second.meas"));
    EXPECT_EQ(frame.mLayoutComboBox->findText(QStringLiteral("first.meas")), -1);
    EXPECT_FALSE(frame.mStartButton->isEnabled());
}

TEST_F(YarnovalWindows, SimulatedTableConnectsAndTheSetupLayoutActivates)
{
    setenv("TREVALLE_AUTOMEAS_DUMMYMETER", "1", 1);
    {
        FrameProbe frame(&handler, &curveSet, nullptr);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTRY_VERIFY_WITH_TIMEOUT(frame.mConnectionLabel->text().endsWith(QStringLiteral(" connected.")), 20000);
        EXPECT_TRUE(frame.mLayoutComboBox->isEnabled());
        EXPECT_FALSE(frame.mStartButton->isEnabled());
        frame.mLayoutComboBox->setCurrentIndex(0);
        EXPECT_FALSE(handler.hasError()) << handler.GetEventString();
        EXPECT_TRUE(frame.mStartButton->isEnabled());
    }
    unsetenv("TREVALLE_AUTOMEAS_DUMMYMETER");
    Measure::Meter::instance().setDummy(Measure::NoMeter);
}

// The measured samples of the window's model.
std::size_t measuredCount(const FrameProbe& frame)
{
    std::size_t n = 0;
    if (frame.mModel)
        for (Measure::Model::Iterator it = frame.mModel->iterator(Measure::DefaultLayout); !it.end(); ++it)
            if (it.sample().measurement(Measure::Measured).measurement())
                ++n;
    return n;
}

// The state once the run has come to rest: done, failed, or waiting for Start.
bool waitForRest(FrameProbe& frame)
{
    return QTest::qWaitFor(
        [&] {
            return frame.mMeasureState == FrameProbe::MeasurementDone ||
                   frame.mMeasureState == FrameProbe::MeasureError || frame.mStartButton->isEnabled();
        },
        60000);
}

// Presses Start whenever the table waits for it, until the chart is measured.
void measureToTheEnd(FrameProbe& frame, bool started = false)
{
    if (!started) {
        ASSERT_TRUE(frame.mStartButton->isEnabled());
        QTest::mouseClick(frame.mStartButton, Qt::LeftButton);
    }
    // A run started after a finished one leaves the finished state first (a chart of several
    // pages cannot end before Start is pressed again).
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.mMeasureState != FrameProbe::MeasurementDone; }, 60000));
    for (int presses = 0; presses < 100; ++presses) {
        ASSERT_TRUE(waitForRest(frame));
        if (frame.mMeasureState == FrameProbe::MeasurementDone)
            return;
        ASSERT_NE(frame.mMeasureState, FrameProbe::MeasureError) << frame.mMessageLabel->text().toStdString();
        QTest::mouseClick(frame.mStartButton, Qt::LeftButton);
    }
    FAIL() << "the run did not end";
}

// The simulated table with a copy of FOGRA39L among the curve set's layouts (the installation's
// standard layouts), laid out on three pages of 21 x 28 patches.
class YarnovalRun : public YarnovalWindows {
protected:
    void SetUp() override
    {
        setenv("TREVALLE_AUTOMEAS_DUMMYMETER", "1", 1);
        std::filesystem::create_directory(folder / "layouts");
        for (const auto& entry : std::filesystem::directory_iterator(TestSupport::dataDir() / "mondavel"))
            if (entry.path().extension() == ".it8")
                std::filesystem::copy_file(entry.path(), folder / "layouts" / entry.path().filename());
        std::ifstream in(kFogra);
        std::stringstream text;
        text << in.rdbuf();
        std::string chart = text.str();
        const std::size_t at = chart.find("NUMBER_OF_FIELDS");
        ASSERT_NE(at, std::string::npos);
        std::string layout;
        for (const auto& kv : std::vector<std::pair<const char*, const char*>>{
                 {"NUMBER_OF_ROWS", "21"}, {"NUMBER_OF_COLUMNS", "28"}, {"NUMBER_OF_PAGES", "3"},
                 {"LAYOUT_KIND", "0"}, {"PATCH_HEIGHT", "8"}, {"PATCH_WIDTH", "8"}, {"GAP_HEIGHT", "1"},
                 {"GAP_WIDTH", "1"}})
            layout += std::string("KEYWORD \"") + kv.first + "\"\n" + kv.first + " " + kv.second + "\n";
        chart.insert(at, layout);
        TestSupport::writeFile((folder / "layouts" / "FOGRA39L.it8").string(), chart);
        CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->GetCGATSLayout_Spec(previousLayouts, extension);
        ASSERT_EQ(CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(
                      (folder / "layouts").string() + "/"),
                  0);
        frame = std::make_unique<FrameProbe>(&handler, &curveSet, nullptr);
        frame->resize(1200, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame->mConnectionLabel->text().endsWith(QStringLiteral(" connected.")); }, 20000));
    }
    void TearDown() override
    {
        frame.reset();
        CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(previousLayouts);
        unsetenv("TREVALLE_AUTOMEAS_DUMMYMETER");
        Measure::Meter::instance().setDummy(Measure::NoMeter);
    }

    void selectFogra()
    {
        const int entry = frame->mLayoutComboBox->findText(QStringLiteral("FOGRA39L.it8"));
        ASSERT_GT(entry, 0);
        frame->mLayoutComboBox->setCurrentIndex(entry);
        ASSERT_EQ(frame->mMeasureState, FrameProbe::ReadyToMeasure) << handler.GetEventString();
    }

    std::string previousLayouts, extension;
    std::unique_ptr<FrameProbe> frame;
};

TEST_F(YarnovalRun, PatchModeRunWritesTheLayoutFilesValuesIntoThePrivateFolder)
{
    QTest::mouseClick(frame->mPatchModeCheckBox, Qt::LeftButton,
                      Qt::NoModifier, QPoint(2, frame->mPatchModeCheckBox->height() / 2));
    ASSERT_TRUE(frame->mPatchModeCheckBox->isChecked());
    selectFogra();
    measureToTheEnd(*frame);
    EXPECT_EQ(frame->mModel->measureMode(), Ostrivo::MIFMeasurementMode(0));
    EXPECT_EQ(frame->mMessageLabel->text(), QStringLiteral("1 Measurement completed."));
    ASSERT_EQ(frame->mMeasurementFiles.size(), 1u);
    const std::filesystem::path written = frame->mMeasurementFiles[0];
    EXPECT_EQ(written.filename(), "FOGRA39L__AutoMeas_0.it8");
    const std::filesystem::path privateFolder = written.parent_path();
    EXPECT_EQ(privateFolder.parent_path(), std::filesystem::path(QDir::tempPath().toStdString()));
    EXPECT_EQ(privateFolder.filename().string().rfind("ubrisset-", 0), 0u);
    EXPECT_EQ(std::filesystem::status(privateFolder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The folder is handed to the panel library's frames of this process, tagged with its id.
    EXPECT_EQ(qgetenv("HALVORN_MEASURE_PRIVATE_TMPDIR").toStdString(),
              std::to_string(getpid()) + ":" + privateFolder.string());

    const TestSupport::LcmsIt8 result(written.string());
    const TestSupport::LcmsIt8 fogra(kFogra);
    ASSERT_TRUE(result);
    ASSERT_TRUE(fogra);
    EXPECT_EQ(std::string(result.property("FILE_DESCRIPTOR") ? result.property("FILE_DESCRIPTOR") : ""),
              "Automatic Measurement - Layout: " + frame->mLayoutName + " - Trevalle 18.0 Build 64");
    ASSERT_EQ(result.propertyDbl("NUMBER_OF_SETS"), 1617.0);
    // The simulated table answered each patch with a spectrum matched to the layout file's colour:
    // the file's Lab is the CIE Lab of its XYZ under D50 (computed here), near the layout file's
    // Lab on average (a few saturated patches match less well); the paper is the file's own.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    double total = 0.0;
    for (int s = 0; s < 1617; ++s) {
        const double fx = f(result.value(s, "XYZ_X") / 96.422), fy = f(result.value(s, "XYZ_Y") / 100.0),
                     fz = f(result.value(s, "XYZ_Z") / 82.521);
        ASSERT_NEAR(result.value(s, "LAB_L"), 116.0 * fy - 16.0, 0.01) << s;
        ASSERT_NEAR(result.value(s, "LAB_A"), 500.0 * (fx - fy), 0.01) << s;
        ASSERT_NEAR(result.value(s, "LAB_B"), 200.0 * (fy - fz), 0.01) << s;
        double sum = 0.0;
        for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
            sum += std::pow(result.value(s, field) - fogra.value(s, field), 2);
        total += std::sqrt(sum);
    }
    EXPECT_LT(total / 1617.0, 8.0) << total / 1617.0;
    for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
        EXPECT_NEAR(result.value(0, field), fogra.value(0, field), 0.05) << field;


    // Start after the finished run clears its measurements before measuring again; the next file
    // is numbered on.
    ASSERT_EQ(measuredCount(*frame), 1617u);
    QTest::mouseClick(frame->mStartButton, Qt::LeftButton);
    EXPECT_EQ(measuredCount(*frame), 0u);
    measureToTheEnd(*frame, true);
    ASSERT_EQ(frame->mMeasurementFiles.size(), 2u);
    EXPECT_EQ(measuredCount(*frame), 1617u); // every page again, from the first
    EXPECT_EQ(std::filesystem::path(frame->mMeasurementFiles[1]).filename(), "FOGRA39L__AutoMeas_1.it8");
    EXPECT_EQ(std::filesystem::path(frame->mMeasurementFiles[1]).parent_path(), privateFolder);

    QTest::mouseClick(frame->mExitOkButton, Qt::LeftButton);
    std::vector<std::string> files;
    EXPECT_EQ(frame->getCVMeasureResult(files), Measure::CVMeasureFrameResultOK);
    EXPECT_EQ(files, frame->mMeasurementFiles);
    for (const std::string& file : files)
        std::filesystem::remove(file);
}

} // namespace

namespace {

// Stop in the middle of a run cancels it; the window is ready to measure again and writes nothing.
// The layout shown activated again (the meter reconnected), or its file loaded again (the same
// file, then one of that name from another folder): stored in place of the one before, never
// taken out of the store before its model is built; no box, and the window measures on.
TEST_F(YarnovalRun, ALayoutShownAgainIsStoredInPlaceOfTheOneBefore)
{
    selectFogra();
    const std::string activated = frame->mLayoutName;
    BoxCloser closer;
    closer.arm();
    ASSERT_EQ(frame->mConnectButton->text(), QStringLiteral("Reconnect"));
    QTest::mouseClick(frame->mConnectButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return frame->mConnectButton->isEnabled() &&
                   frame->mConnectionLabel->text().endsWith(" connected.");
        },
        20000));
    EXPECT_FALSE(closer.seen) << (closer.text + ": " + closer.informative).toStdString();
    EXPECT_EQ(frame->mMeasureState, FrameProbe::ReadyToMeasure);
    EXPECT_EQ(frame->mLayoutName, activated);
    EXPECT_EQ(TCMS_LayoutExists(activated.c_str()), 1);
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd(*frame));

    const std::string file = copyOfFogra("again.it8");
    std::filesystem::create_directories(folder / "other");
    const std::string sameName = (folder / "other" / "again.it8").string();
    std::filesystem::copy_file(file, sameName);
    for (const std::string& load : {file, file, sameName}) {
        SCOPED_TRACE(load);
        EXPECT_EQ(frame->LoadCGATSAsMeasurement(load.c_str()), 0);
        EXPECT_FALSE(closer.seen) << (closer.text + ": " + closer.informative).toStdString();
        EXPECT_EQ(frame->mMeasureState, FrameProbe::MeasurementLoaded);
        EXPECT_EQ(frame->mLayoutName, "again.meas");
        EXPECT_EQ(TCMS_LayoutExists("again.meas"), 1);
        EXPECT_EQ(measuredCount(*frame), 1617u);
    }
    for (const std::string& written : frame->mMeasurementFiles)
        std::filesystem::remove(written);
}

// A file refused once its layout is loaded (its measured values are another file's, of other
// samples): the layout loaded had taken the one shown out of the store, the model and the
// controller had followed it; the window shows the run again with its layout, model and
// controller, and measures on.
TEST_F(YarnovalRun, AFileRefusedAfterItsLayoutLoadedPutsBackTheLayoutShown)
{
    selectFogra();
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd(*frame));
    const std::string shownLayout = frame->mLayoutName;
    const std::shared_ptr<Measure::Model> model = frame->mModel;
    const std::shared_ptr<Measure::Controller> controller = frame->mController;
    ASSERT_NE(frame->mCurrentCgatsLayout, nullptr);
    const int samples = frame->mCurrentCgatsLayout->GetNrSamples(0);
    const QString message = frame->mMessageLabel->text();

    const std::string fogra = copyOfFogra("refused.it8");
    // The first ten patches of FOGRA39L (its lines end with CR LF).
    const std::string whole = TestSupport::readFile(fogra);
    const std::size_t sets = whole.find("NUMBER_OF_SETS");
    const std::size_t data = whole.find("BEGIN_DATA", sets);
    ASSERT_NE(data, std::string::npos);
    std::size_t rowsEnd = whole.find('\n', data) + 1;
    for (int row = 0; row < 10; ++row)
        rowsEnd = whole.find('\n', rowsEnd) + 1;
    const std::string few =
        whole.substr(0, sets) + "NUMBER_OF_SETS 10\n" + whole.substr(data, rowsEnd - data) + "END_DATA\n";
    const std::string fewFile = (folder / "few.it8").string();
    TestSupport::writeFile(fewFile, few);
    frame->measuredInstead = fewFile;

    BoxCloser closer;
    closer.arm();
    EXPECT_EQ(frame->LoadCGATSAsMeasurement(fogra.c_str()), 0);
    frame->measuredInstead.clear();
    EXPECT_TRUE(closer.seen);
    EXPECT_EQ(closer.text, QStringLiteral("Error in loading CGATS measurement file."));
    EXPECT_TRUE(closer.informative.contains("mModel->addCgats()")) << closer.informative.toStdString();
    EXPECT_FALSE(handler.hasError());

    EXPECT_EQ(frame->mLayoutName, shownLayout);
    EXPECT_EQ(TCMS_LayoutExists(shownLayout.c_str()), 1);
    EXPECT_EQ(TCMS_LayoutExists("refused.meas"), 0);
    EXPECT_EQ(frame->mModel, model);
    EXPECT_EQ(frame->mController, controller);
    ASSERT_NE(frame->mCurrentCgatsLayout, nullptr);
    EXPECT_EQ(frame->mCurrentCgatsLayout->GetNrSamples(0), samples);
    EXPECT_EQ(frame->mMeasureState, FrameProbe::MeasurementDone);
    EXPECT_EQ(frame->mMessageLabel->text(), message);
    EXPECT_EQ(measuredCount(*frame), 1617u);
    ASSERT_NO_FATAL_FAILURE(measureToTheEnd(*frame));
    ASSERT_EQ(frame->mMeasurementFiles.size(), 2u);
    for (const std::string& written : frame->mMeasurementFiles)
        std::filesystem::remove(written);
}

TEST_F(YarnovalRun, StopCancelsTheRun)
{
    selectFogra();
    EXPECT_FALSE(frame->mPatchModeCheckBox->isChecked());
    QTest::mouseClick(frame->mStartButton, Qt::LeftButton);
    EXPECT_EQ(frame->mModel->measureMode(), Ostrivo::MIFMeasurementMode(1));
    ASSERT_TRUE(waitForRest(*frame));
    ASSERT_EQ(frame->mMeasureState, FrameProbe::Measuring) << frame->mMessageLabel->text().toStdString();
    // Connect, Load and the combo box are off while a run is under way.
    EXPECT_FALSE(frame->mLayoutComboBox->isEnabled());
    EXPECT_FALSE(frame->mConnectButton->isEnabled());
    ASSERT_TRUE(frame->mStopButton->isEnabled());
    QTest::mouseClick(frame->mStopButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mMeasureState == FrameProbe::ReadyToMeasure; }, 60000))
        << frame->mMessageLabel->text().toStdString();
    EXPECT_TRUE(frame->mMeasurementFiles.empty());
    EXPECT_TRUE(frame->mLayoutComboBox->isEnabled());
    EXPECT_TRUE(frame->mStartButton->isEnabled());
}

} // namespace

namespace {

// Pause holds a run under way; Start goes on with it to the end.
TEST_F(YarnovalRun, PauseHoldsTheRunAndStartResumesIt)
{
    selectFogra();
    // The pause falls at the end of the first row, however fast the simulated table measures.
    IvrolekTest::RowEndGate rowEnd{std::chrono::milliseconds(60000)};
    // Start whenever the table waits for it, until rows are measured and Pause can be pressed.
    bool pausable = false;
    for (int presses = 0; presses < 10 && !pausable; ++presses) {
        ASSERT_TRUE(frame->mStartButton->isEnabled()) << frame->mMessageLabel->text().toStdString();
        QTest::mouseClick(frame->mStartButton, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mPauseButton->isEnabled() || frame->mStartButton->isEnabled() ||
                                                 frame->mMeasureState != FrameProbe::Measuring; },
                                    60000));
        ASSERT_EQ(frame->mMeasureState, FrameProbe::Measuring) << frame->mMessageLabel->text().toStdString();
        pausable = frame->mPauseButton->isEnabled();
    }
    ASSERT_TRUE(pausable);
    QTest::mouseClick(frame->mPauseButton, Qt::LeftButton);
    rowEnd.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mMeasureState == FrameProbe::Paused; }, 60000))
        << frame->mMessageLabel->text().toStdString();
    EXPECT_EQ(frame->mMessageLabel->text(), QStringLiteral("Measurement paused."));
    EXPECT_FALSE(frame->mLayoutComboBox->isEnabled());
    measureToTheEnd(*frame);
    EXPECT_EQ(frame->mMeasurementFiles.size(), 1u);
    for (const std::string& file : frame->mMeasurementFiles)
        std::filesystem::remove(file);
}

// The combo box and Start by state, connected: the combo box is off without a connection state
// and while a run is under way; Start is off after a loaded measurement.
TEST_F(YarnovalRun, ComboBoxAndStartFollowTheState)
{
    struct Row {
        int state;
        bool combo, start;
    };
    for (const Row& r : {Row{FrameProbe::NoConnection, false, false}, Row{FrameProbe::NoLayout, true, false},
                         Row{FrameProbe::ReadyToMeasure, true, true}, Row{FrameProbe::MeasureError, true, true},
                         Row{FrameProbe::MeasurementDone, true, true},
                         Row{FrameProbe::MeasurementLoaded, true, false}}) {
        frame->SetMeasureState(r.state, QStringLiteral("x"));
        EXPECT_EQ(frame->mMeasureState, r.state);
        EXPECT_EQ(frame->mLayoutComboBox->isEnabled(), r.combo) << r.state;
        EXPECT_EQ(frame->mStartButton->isEnabled(), r.start) << r.state;
        EXPECT_FALSE(frame->mPauseButton->isEnabled()) << r.state;
        EXPECT_FALSE(frame->mStopButton->isEnabled()) << r.state;
    }
    handler.ClearEvent();
}

} // namespace

namespace {

// Describes the held chart's fourth ink as a green its black patches are not.
void describeFourthInkAsGreen(CorvaneCalculator::CVCALC_TCGats& chart)
{
    ASSERT_EQ(chart.SetCustomProcessColorDescriptions(
                  {"process/cyan", "process/magenta", "process/yellow", "ClassicColors/Green"}),
              0);
}

std::string fourthInk(const std::string& file)
{
    const TestSupport::LcmsIt8 it8(file);
    const char* ink = it8 ? it8.property("PROCESS_COLOR_DESCRIPTION_4") : nullptr;
    return ink ? ink : "";
}

// The merge maps the inks by colour only when the held chart has no ink set: then the green
// fourth ink becomes the setup's black and the save reports changed inks.
TEST_F(YarnovalWindows, TheMergeMapsInksOnlyForAChartWithoutInkSet)
{
    struct Case {
        int inkSet;
        const char* savedInk;
        bool changed;
    };
    for (const Case& c : {Case{22, "ClassicColors/Green", false}, Case{-1, "process/black", true}}) {
        auto probe = window();
        const std::string name = "set" + std::to_string(c.inkSet + 1);
        ASSERT_EQ(probe->baseLoad(copyOfFogra(name + ".it8").c_str()), 0) << handler.GetEventString();
        ASSERT_NE(probe->mCurrentCgatsLayout, nullptr);
        describeFourthInkAsGreen(*probe->mCurrentCgatsLayout);
        probe->mCurrentCgatsLayout->SetInkSet(c.inkSet);
        const std::string saved = (folder / (name + "_saved.it8")).string();
        bool changed = !c.changed;
        ASSERT_EQ(probe->doSaveCgats(saved, name + ".meas", changed), 0) << handler.GetEventString();
        EXPECT_EQ(fourthInk(saved), c.savedInk) << c.inkSet;
        EXPECT_EQ(changed, c.changed) << c.inkSet;
    }
}

TEST_F(YarnovalWindows, AReloadWithoutFilesDoesNothingAndAFailedOneIsShownAndCleared)
{
    FrameProbe frame(&handler, &curveSet, nullptr);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const int entries = frame.mLayoutComboBox->count();
    EXPECT_EQ(frame.ReloadMeasurementWithInkMappedLayout(), 0);
    EXPECT_EQ(frame.mLayoutComboBox->count(), entries);
    EXPECT_TRUE(frame.mTemporaryLayoutEntry.empty());

    const std::string broken = (folder / "lost.it8").string();
    TestSupport::writeFile(broken, "CGATS.17\nBEGIN_DATA\nnonsense\n");
    frame.mMeasurementFiles.push_back(broken);
    BoxCloser closer;
    closer.arm();
    EXPECT_EQ(frame.ReloadMeasurementWithInkMappedLayout(), 0);
    EXPECT_TRUE(closer.seen);
    EXPECT_EQ(closer.text, QStringLiteral("Error in re-loading measurement."));
    EXPECT_FALSE(closer.informative.isEmpty());
    EXPECT_FALSE(handler.hasError()) << handler.GetEventString();
}

// A run on a chart whose inks the merge maps anew writes the file, then loads it back as a
// measurement on its ink-mapped layout, which becomes the current, temporary entry.
TEST_F(YarnovalRun, AnInkChangedChartIsReloadedWithItsMappedLayout)
{
    selectFogra();
    ASSERT_NE(frame->mCurrentCgatsLayout, nullptr);
    ASSERT_EQ(frame->mCurrentCgatsLayout->GetInkSetNumber(), -1);
    describeFourthInkAsGreen(*frame->mCurrentCgatsLayout);
    const int entries = frame->mLayoutComboBox->count();
    // A box would stop the run: one that came up is closed and fails the test.
    BoxCloser closer;
    closer.arm();
    measureToTheEnd(*frame);
    EXPECT_FALSE(closer.seen) << closer.informative.toStdString();
    EXPECT_FALSE(handler.hasError()) << handler.GetEventString();
    ASSERT_EQ(frame->mMeasurementFiles.size(), 1u);
    const std::string written = frame->mMeasurementFiles[0];
    EXPECT_EQ(fourthInk(written), "process/black");

    EXPECT_EQ(frame->mTemporaryLayoutEntry, "FOGRA39L__AutoMeas_0.meas");
    EXPECT_EQ(frame->mLayoutComboBox->count(), entries + 1);
    EXPECT_EQ(frame->mLayoutComboBox->currentText(), QStringLiteral("FOGRA39L__AutoMeas_0.meas"));
    EXPECT_EQ(frame->mLayoutName, "FOGRA39L__AutoMeas_0.meas");
    EXPECT_EQ(TCMS_LayoutExists("FOGRA39L__AutoMeas_0.meas"), 1);
    EXPECT_EQ(frame->mLastMessageKind, static_cast<int>(Measure::MessageMeasured));
    EXPECT_EQ(frame->mMeasureState, FrameProbe::MeasurementDone);
    // The window now holds the reloaded file: its chart has the mapped inks and every sample
    // its measured value.
    std::vector<CorvaneCalculator::CVCALC_CInk> inks;
    ASSERT_NE(frame->mCurrentCgatsLayout, nullptr);
    frame->mCurrentCgatsLayout->getInksInCGATS(inks, nullptr, false);
    ASSERT_EQ(inks.size(), 4u);
    EXPECT_EQ(inks[3], CorvaneCalculator::CVCALC_CInk::BlackInk());
    EXPECT_EQ(measuredCount(*frame), 1617u);
    std::filesystem::remove(written);
}

} // namespace

namespace {

// The open dialog of the Load button: its caption and filters, none preselected; cancelled.
TEST_F(YarnovalWindows, TheOpenDialogPreselectsNoFilter)
{
    auto probe = window();
    QString caption, selected;
    QStringList filters;
    bool seen = false;
    QObject context;
    std::function<void()> poll = [&] {
        QTimer::singleShot(1, &context, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                caption = dialog->windowTitle();
                selected = dialog->selectedNameFilter();
                filters = dialog->nameFilters();
                dialog->reject();
            } else {
                poll();
            }
        });
    };
    poll();
    std::string chosen = "stale";
    EXPECT_EQ(probe->BrowseCGATSFileName(chosen), -1);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(caption, QStringLiteral("Load Measured Data"));
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("All files (*.*)"), QStringLiteral("Cgats files(*.it8 *.txt)")}));
    // The first filter is in force when none is preselected.
    EXPECT_EQ(selected, QStringLiteral("All files (*.*)"));
}

// The export of the desired values keeps to its folder: an entry that names another folder
// writes nothing, a plain entry its file.
TEST_F(YarnovalRun, TheDesiredValuesExportKeepsToItsFolder)
{
    const std::filesystem::path exports = folder / "exports";
    std::filesystem::create_directories(exports / "sub");
    std::filesystem::create_directories(folder / "layouts" / "sub");
    const std::filesystem::path layout = folder / "layouts" / "FOGRA39L.it8";
    std::filesystem::copy_file(layout, folder / "outside.it8");
    std::filesystem::copy_file(layout, folder / "layouts" / "sub" / "inner.it8");
    setenv("TREVALLE_CORVANE_DESIREDCGATSPATH", exports.c_str(), 1);
    for (const char* entry : {"../outside.it8", "sub/inner.it8"}) {
        frame->mLayoutComboBox->addItem(QString::fromUtf8(entry));
        BoxCloser closer;
        closer.arm();
        frame->mLayoutComboBox->setCurrentIndex(frame->mLayoutComboBox->count() - 1);
        // The entry's chart was made and activated: the export step was reached.
        EXPECT_FALSE(closer.seen) << entry << ": " << closer.informative.toStdString();
        EXPECT_EQ(frame->mMeasureState, FrameProbe::ReadyToMeasure) << entry;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.it8__Desired.it8"));
    EXPECT_TRUE(std::filesystem::is_empty(exports / "sub"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(exports), std::filesystem::directory_iterator()),
        1);
    selectFogra();
    unsetenv("TREVALLE_CORVANE_DESIREDCGATSPATH");
    const TestSupport::LcmsIt8 desired((exports / "FOGRA39L.it8__Desired.it8").string());
    ASSERT_TRUE(desired);
    EXPECT_EQ(desired.propertyDbl("NUMBER_OF_SETS"), 1617.0);
}

// "From Setup" names no file: the simulated table answers with the desired values, which the
// export wrote before the run.
TEST_F(YarnovalRun, FromSetupMeasuresTheDesiredValues)
{
    setenv("TREVALLE_CORVANE_DESIREDCGATSPATH", folder.path().c_str(), 1);
    frame->mLayoutComboBox->setCurrentIndex(0);
    unsetenv("TREVALLE_CORVANE_DESIREDCGATSPATH");
    ASSERT_EQ(frame->mMeasureState, FrameProbe::ReadyToMeasure) << handler.GetEventString();
    const TestSupport::LcmsIt8 desired((folder / "From Setup__Desired.it8").string());
    ASSERT_TRUE(desired);
    measureToTheEnd(*frame);
    ASSERT_EQ(frame->mMeasurementFiles.size(), 1u);
    const TestSupport::LcmsIt8 measured(frame->mMeasurementFiles[0]);
    ASSERT_TRUE(measured);
    YarnovalTest::expectReadingsOf(measured, desired);
    std::filesystem::remove(frame->mMeasurementFiles[0]);
}

// The measuring window connected to the simulated table with FOGRA39L ready to measure: the
// "Patch Mode" box above the measurement condition.
TEST_F(YarnovalRun, ReferencePicture)
{
    selectFogra();
    QCoreApplication::processEvents();
    TestSupport::expectMatchesReference(frame->grab().toImage(), "measuring-window-ready");
}

} // namespace
