// The zoom model's value and range, and the scale slider driven by keys and a handle drag.
#include <Lembrac/ScaleSlider.h>
#include <Lembrac/ZoomModel.h>

#include <TestSupport/ImageReference.h>

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

struct ZoomLog {
    explicit ZoomLog(ZoomModel& model)
    {
        model.valueChanged.connect([this](double v) { text += "v" + QString::number(v).toStdString() + " "; });
        model.rangeChanged.connect([this](double lo, double hi) {
            text += "r" + QString::number(lo).toStdString() + "," + QString::number(hi).toStdString() + " ";
        });
    }
    std::string text;
};

// The centre of the slider's handle, in slider coordinates.
QPoint handleCentre(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance();
    option.rect = slider->rect();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

}  // namespace

TEST(ZoomModel, ValuesAndRanges)
{
    struct Case {
        const char* what;
        std::function<void(ZoomModel&)> change;
        const char* emitted;
        double min, max, value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"inside", [](ZoomModel& m) { m.setValue(0.25); }, "v0.25 ", 0, 1, 0.25},
        {"above the maximum, twice", [](ZoomModel& m) { m.setValue(3); m.setValue(3); }, "v1 ", 0, 1, 1},
        {"below the minimum", [](ZoomModel& m) { m.setValue(-1); }, "v0 ", 0, 1, 0},
        {"the same value", [](ZoomModel& m) { m.setValue(0.5); }, "", 0, 1, 0.5},
        {"not a number", [nan](ZoomModel& m) { m.setValue(nan); m.setMin(nan); m.setRange(0, nan); }, "", 0, 1, 0.5},
        {"same minimum", [](ZoomModel& m) { m.setMin(0); }, "", 0, 1, 0.5},
        {"new minimum keeps the value", [](ZoomModel& m) { m.setMin(0.7); }, "r0.7,1 ", 0.7, 1, 0.5},
        {"new maximum", [](ZoomModel& m) { m.setMax(4); m.setMax(4); }, "r0,4 ", 0, 4, 0.5},
        {"reversed range", [](ZoomModel& m) { m.setRange(0.5, 0.2); }, "r0.5,0.5 ", 0.5, 0.5, 0.5},
        {"same range", [](ZoomModel& m) { m.setRange(0, 1); }, "", 0, 1, 0.5},
        {"narrowed range leaves the value", [](ZoomModel& m) { m.setRange(0.6, 0.8); }, "r0.6,0.8 ", 0.6, 0.8, 0.5},
        {"then a value is clamped", [](ZoomModel& m) { m.setRange(0.6, 0.8); m.setValue(0.5); }, "r0.6,0.8 v0.6 ", 0.6, 0.8, 0.6},
        {"minimum above maximum", [](ZoomModel& m) { m.setMin(2); m.setValue(0.1); }, "r2,1 v1 ", 2, 1, 1},
    };
    for (const Case& c : cases) {
        ZoomModel model;
        ZoomLog log(model);
        c.change(model);
        EXPECT_EQ(log.text, c.emitted) << c.what;
        EXPECT_DOUBLE_EQ(model.getMin(), c.min) << c.what;
        EXPECT_DOUBLE_EQ(model.getMax(), c.max) << c.what;
        EXPECT_DOUBLE_EQ(model.getValue(), c.value) << c.what;
    }
    const ZoomModel unclamped(1, 2, 5);
    EXPECT_EQ(unclamped.getValue(), 5);
}

TEST(ScaleSlider, FollowsTheModelInTruncatedHundredths)
{
    auto model = std::make_shared<ZoomModel>();
    ScaleSlider scale(nullptr, model);
    QSlider* slider = scale.getSlider();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 50);
    model->setValue(0.999);
    EXPECT_EQ(slider->value(), 99);
    model->setRange(0, 2);
    EXPECT_EQ(slider->maximum(), 200);
    EXPECT_EQ(ScaleSlider::toSliderPosition(-0.019), -1);
    EXPECT_EQ(ScaleSlider::toSliderPosition(1e300), std::numeric_limits<int>::max());
}

TEST(ScaleSlider, KeysAndHandleDragSetTheModel)
{
    auto model = std::make_shared<ZoomModel>(0, 2, 0.5);
    ScaleSlider scale(nullptr, model);
    scale.setFixedWidth(400);
    scale.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scale));
    QSlider* slider = scale.getSlider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(model->getValue(), 0.51);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_DOUBLE_EQ(model->getValue(), 2);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(model->getValue(), 0);

    // Drag the handle to the pixel that stands for 137.
    const QPoint start = handleCentre(slider);
    QStyleOptionSlider option;
    option.initFrom(slider);
    const int span = slider->width() - slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider);
    int target = -1;
    for (int x = 0; x <= span && target < 0; ++x) {
        if (QStyle::sliderValueFromPosition(0, 200, x, span) == 137)
            target = x;
    }
    ASSERT_GE(target, 0);
    // Through the window, so that the moves carry the pressed button.
    QWindow* window = scale.windowHandle();
    auto inWindow = [&](int dx) { return slider->mapTo(&scale, QPoint(start.x() + dx, start.y())); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(0));
    QTest::mouseMove(window, inWindow(target / 2));
    QTest::mouseMove(window, inWindow(target));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(target));
    EXPECT_EQ(slider->value(), 137);
    EXPECT_DOUBLE_EQ(model->getValue(), 1.37);
    EXPECT_EQ(slider->value(), 137);  // the model's notice did not move it back
}

TEST(ScaleSlider, TwoSlidersOnOneModelFollowEachOther)
{
    auto model = std::make_shared<ZoomModel>(0, 2, 1);
    ScaleSlider first(nullptr, model);
    {
        ScaleSlider second(nullptr, model);
        first.getSlider()->setValue(150);
        EXPECT_EQ(second.getSlider()->value(), 150);
        second.getSlider()->setValue(20);
        EXPECT_EQ(first.getSlider()->value(), 20);
        EXPECT_DOUBLE_EQ(model->getValue(), 0.2);
    }
    // The model outlives the second slider without reaching it.
    model->setValue(1.5);
    model->setRange(0, 3);
    EXPECT_EQ(first.getSlider()->value(), 150);
    EXPECT_EQ(first.getSlider()->maximum(), 300);
}

TEST(ScaleSlider, MatchesItsReferencePicture)
{
    auto model = std::make_shared<ZoomModel>(0, 2, 1.5);
    QWidget panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    auto* scale = new ScaleSlider(&panel, model);
    scale->setGeometry(4, 4, 160, 20);
    panel.setFixedSize(168, 28);
    TestSupport::expectMatchesReference(panel.grab().toImage(), "LembracScaleSlider");
}
