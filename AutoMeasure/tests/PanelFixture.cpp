#include "PanelFixture.h"

#include <cstdlib>

#include <QPushButton>
#include <QTest>

#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/Pointer.h>

#include "Patch.h"

namespace UbrissetTest {

namespace {

// The colour library and the measuring library, started once for the whole run.
class Installation : public ::testing::Environment {
public:
    void SetUp() override
    {
        unsetenv("XJ_CMS");
        unsetenv("XJ_DATA_CMS_V010");
        unsetenv("TREVALLE_DENSITYFILTERSTANDARD");
        const std::string cms = (TestSupport::dataDir() / "cms").string() + "/";
        setenv("XJ_DATA_CMS", cms.c_str(), 1);
        // As CTest sets them, for a run of the binary on its own.
        const std::string data = TestSupport::dataDir().string();
        setenv("XJ_DATA_MONDAVEL", (data + "/mondavel/").c_str(), 0);
        setenv("XJ_DATA_DGC", (data + "/dgc/").c_str(), 0);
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

} // namespace

std::string measuredText(const std::vector<Patch>& patches)
{
    const std::size_t channels = patches.empty() ? 4 : patches[0].device.size();
    std::string fields = "SAMPLE_ID";
    static const char* const kCmyk[4] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (std::size_t c = 0; c < channels; ++c)
        fields += " " + (channels == 4 ? std::string(kCmyk[c])
                                       : std::to_string(channels) + "CLR_" + std::to_string(c + 1));
    fields += " LAB_L LAB_A LAB_B";
    std::string t = "CGATS.17\nORIGINATOR \"panel tests\"\nDESCRIPTOR \"small chart\"\n";
    t += "NUMBER_OF_FIELDS " + std::to_string(channels + 4) + "\nBEGIN_DATA_FORMAT\n" + fields +
         "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(patches.size()) + "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < patches.size(); ++i) {
        t += std::to_string(i + 1);
        for (double v : patches[i].device)
            t += " " + NumberText::format("%g", v);
        t += NumberText::format(" %.2f %.2f %.2f\n", patches[i].L, patches[i].a, patches[i].b);
    }
    return t + "END_DATA\n";
}

std::vector<Patch> smallChart()
{
    return {
        {{0, 0, 0, 0}, 95.0, 0.0, -2.0},     {{100, 0, 0, 0}, 55.0, -37.0, -50.0},
        {{0, 100, 0, 0}, 48.0, 74.0, -3.0},  {{0, 0, 100, 0}, 89.0, -5.0, 93.0},
        {{0, 0, 0, 100}, 16.0, 0.0, 0.0},    {{50, 0, 0, 0}, 74.0, -19.0, -27.0},
        {{0, 99.9, 0, 0}, 48.1, 73.9, -3.0}, {{50, 50, 0, 0}, 58.0, 12.0, -30.0},
        {{0, 0, 0, 50}, 57.0, 0.0, -1.0},    {{0, 0, 50, 0}, 92.0, -3.0, 45.0},
    };
}

UbrissetPanels::UbrissetPanels()
{
    std::vector<CorvaneCalculator::CVCALC_CInk> inks{
        CorvaneCalculator::CVCALC_CInk::CyanInk(), CorvaneCalculator::CVCALC_CInk::MagentaInk(),
        CorvaneCalculator::CVCALC_CInk::YellowInk(), CorvaneCalculator::CVCALC_CInk::BlackInk()};
    EXPECT_GE(curveSet.CreateCurveSet(CorvaneCalculator::eLogicCMYK, inks, {}), 0)
        << handler.GetEventString();
    // The setup a template gives: the default print profile, paper and solid of every channel.
    CorvaneCalculator::CVCALC_CSetup* setup = curveSet.GetNewSetup();
    EXPECT_NE(setup, nullptr);
    if (setup) {
        EXPECT_EQ(setup->SetTargetProfileName(""), 0) << handler.GetEventString();
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            EXPECT_EQ(setup->GetToneSetupChannel(id)->SetPaperAndSolidValues(0.0, 1.5), 0) << id;
    }
    handler.ClearEvent();
}

UbrissetPanels::~UbrissetPanels() = default;

std::string UbrissetPanels::writeChart(const std::string& name, const std::string& text) const
{
    const std::filesystem::path path = folder / name;
    TestSupport::writeFile(path, text);
    return path.string();
}

std::unique_ptr<Probe> UbrissetPanels::panel()
{
    auto probe = std::make_unique<Probe>(&handler, &curveSet, nullptr, nullptr);
    probe->resize(1100, 800);
    probe->show(static_cast<const char*>(nullptr));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(probe.get()));
    return probe;
}

void UbrissetPanels::load(Probe& probe, const std::string& path)
{
    // The base's load: a failure must not wait on the stored-measurement panel's message box.
    ASSERT_EQ(probe.baseLoad(path.c_str()), 0) << handler.GetEventString();
    QCoreApplication::processEvents();
}

void UbrissetPanels::clickSample(Probe& probe, unsigned int n)
{
    clickSample(*probe.mView, *probe.mModel, n);
}

QPoint UbrissetPanels::samplePoint(Measure::View& view, const Measure::Model& model, unsigned int n)
{
    unsigned int page = 0;
    const Measure::Position& at = model.position(n, view.layoutType(), &page);
    if (page != view.page())
        view.setPage(page);
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("Measure_View_Patch_%1_%2").arg(at.x()).arg(at.y());
    Measure::Patch* patch = nullptr;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* p = dynamic_cast<Measure::Patch*>(item))
            if (p->objectName() == name)
                patch = p;
    EXPECT_NE(patch, nullptr) << n;
    if (!patch)
        return QPoint();
    view.centerOn(patch);
    QCoreApplication::processEvents();
    return view.mapFromScene(patch->sceneBoundingRect().center());
}

void UbrissetPanels::clickSample(Measure::View& view, const Measure::Model& model, unsigned int n)
{
    const QPoint at = samplePoint(view, model, n);
    ASSERT_FALSE(at.isNull()) << n;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

void UbrissetPanels::pointAtSample(Measure::View& view, const Measure::Model& model, unsigned int n)
{
    const QPoint at = samplePoint(view, model, n);
    ASSERT_FALSE(at.isNull()) << n;
    TestSupport::restPointerOnView(&view, at);
}

void UbrissetPanels::click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace UbrissetTest
