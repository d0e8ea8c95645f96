#include "FrameFixture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <Ivrolek/Meter.h>

namespace UbrissetTest {

namespace {

// A pointer to a virtual member holds 1 + the slot's byte offset in the virtual table
// (Itanium C++ ABI).
template <typename P>
long slotOf(P member)
{
    struct Raw {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } raw{};
    static_assert(sizeof(P) == sizeof(Raw), "Itanium member pointer");
    std::memcpy(&raw, &member, sizeof raw);
    if (!(raw.ptr & 1))
        return -1;
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

} // namespace

std::vector<long> FrameProbe::addedSlots()
{
    using F = Measure::HVNAutoMeasureFrame;
    return {slotOf(static_cast<Measure::CVMeasureFrameResultType (F::*)(std::vector<std::string>&) const>(
                &F::getCVMeasureResult)),
            slotOf(&F::LoadExistingMeasurement),
            slotOf(&F::resetMeasurementsList),
            slotOf(&FrameProbe::initMemberVars),
            slotOf(&FrameProbe::layoutWindow),
            slotOf(&FrameProbe::GetLayoutNameFullPath),
            slotOf(&FrameProbe::activeateLayout),
            slotOf(&FrameProbe::loadCGATS),
            slotOf(&FrameProbe::ReloadMeasurementWithInkMappedLayout),
            slotOf(&FrameProbe::enableControlls),
            slotOf(&FrameProbe::loadCGATSLayouts),
            slotOf(&FrameProbe::SetMeasureState)};
}

long FrameProbe::lastBaseSlot()
{
    return slotOf(&FrameProbe::clearAllMeasurements);
}

void RecordingListener::onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks,
                                          const std::string& targetType, const std::string& fileDescriptor)
{
    Call call{inks, targetType, fileDescriptor, {}};
    if (frame)
        frame->getCVMeasureResult(call.filesThen);
    calls.push_back(call);
}

UbrissetFrames::UbrissetFrames()
{
    setenv("TREVALLE_AUTOMEAS_DUMMYMETER", "1", 1);
}

UbrissetFrames::~UbrissetFrames()
{
    unsetenv("TREVALLE_AUTOMEAS_DUMMYMETER");
    Measure::Meter::instance().setDummy(Measure::NoMeter);
}

std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> UbrissetFrames::chartOf(const std::string& path)
{
    auto chart = std::make_shared<CorvaneCalculator::CVCALC_TCGats>(path.c_str(), &handler);
    EXPECT_FALSE(handler.hasError()) << handler.GetEventString();
    return chart;
}

std::unique_ptr<FrameProbe> UbrissetFrames::chartFrame(const std::vector<std::string>& paths, bool feedback,
                                                       bool patchMode)
{
    Measure::HVNAutoMeasureFrame::Charts charts;
    for (const std::string& p : paths)
        charts.push_back(chartOf(p));
    auto frame = std::make_unique<FrameProbe>(&handler, &curveSet, nullptr, charts, feedback, patchMode);
    frame->resize(1100, 800);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    waitConnected(*frame);
    return frame;
}

std::unique_ptr<FrameProbe> UbrissetFrames::folderFrame(const std::string& folderPath)
{
    auto frame = std::make_unique<FrameProbe>(&handler, &curveSet, nullptr, folderPath, true, false);
    frame->resize(1100, 800);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    waitConnected(*frame);
    return frame;
}

void UbrissetFrames::waitConnected(FrameProbe& frame)
{
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame.mConnectionLabel->text() != QLatin1String("Connecting..."); }, kBound));
}

void UbrissetFrames::measureToTheEnd(FrameProbe& frame)
{
    ASSERT_TRUE(frame.mStartButton->isEnabled());
    QTest::mouseClick(frame.mStartButton, Qt::LeftButton);
    for (int presses = 0; presses < 100; ++presses) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return frame.GetMeasureState() == FrameProbe::MeasurementDone ||
                       frame.GetMeasureState() == FrameProbe::MeasureError || frame.mStartButton->isEnabled();
            },
            kBound));
        if (frame.GetMeasureState() == FrameProbe::MeasurementDone)
            return;
        ASSERT_NE(frame.GetMeasureState(), FrameProbe::MeasureError) << frame.mMessageLabel->text().toStdString();
        QTest::mouseClick(frame.mStartButton, Qt::LeftButton);
    }
    FAIL() << "the run did not end";
}

std::string UbrissetFrames::smallLayout(const std::string& name)
{
    return writeChart(name, withTableLayout(measuredText(smallChart()), 2, 5, 1));
}

std::string UbrissetFrames::tableFogra(const std::string& name)
{
    std::ifstream in(kFogra);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("NUMBER_OF_FIELDS") == std::string::npos) {
        ADD_FAILURE() << kFogra << " is not readable";
        return std::string();
    }
    return writeChart(name, withTableLayout(text.str(), 21, 28, 3));
}

std::string withTableLayout(std::string text, int rows, int columns, int pages)
{
    std::string layout;
    for (const auto& kv : std::vector<std::pair<const char*, std::string>>{
             {"NUMBER_OF_ROWS", std::to_string(rows)}, {"NUMBER_OF_COLUMNS", std::to_string(columns)},
             {"NUMBER_OF_PAGES", std::to_string(pages)}, {"LAYOUT_KIND", "0"}, {"PATCH_HEIGHT", "8"},
             {"PATCH_WIDTH", "8"}, {"GAP_HEIGHT", "1"}, {"GAP_WIDTH", "1"}})
        layout += std::string("KEYWORD \"") + kv.first + "\"\n" + kv.first + " " + kv.second + "\n";
    const std::size_t at = text.find("NUMBER_OF_FIELDS");
    text.insert(at == std::string::npos ? 0 : at, layout);
    return text;
}

} // namespace UbrissetTest

QString UbrissetTest::FrameProbe::mLabelText() const
{
    return mMessageLabel->text();
}
