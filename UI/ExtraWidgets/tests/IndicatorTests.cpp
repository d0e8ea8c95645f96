// Level bars lit by rounding and laid out over the width, the busy animation's frames and the
// busy label's delay, checked on what is shown.
#include <Pellix/BusyIndicator.h>
#include <Pellix/LevelIndicator.h>

#include <TestSupport/ImageReference.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Tessary;

TEST(LevelIndicator, LitBarsByRounding)
{
    struct Case { double level; unsigned down, nearest, up; };
    const Case cases[] = {
        {0.5, 2, 3, 3}, {0.41, 2, 2, 3}, {0.0, 0, 0, 0}, {1.0, 5, 5, 5}, {1.7, 5, 5, 5}, {-0.3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelIndicator::LitBars(5, c.level, LevelIndicator::Down), c.down) << c.level;
        EXPECT_EQ(LevelIndicator::LitBars(5, c.level, LevelIndicator::Nearest), c.nearest) << c.level;
        EXPECT_EQ(LevelIndicator::LitBars(5, c.level, LevelIndicator::Up), c.up) << c.level;
    }
}

TEST(LevelIndicator, SpacingHintAndOffsetOverAHundredPixels)
{
    const std::pair<LevelIndicator::Alignment, int> cases[] = {
        {LevelIndicator::Left, 0}, {LevelIndicator::Center, 0}, {LevelIndicator::Right, 1}};
    for (const auto& [alignment, offset] : cases) {
        LevelIndicator bars(nullptr, 5, LevelIndicator::Blue, LevelIndicator::Down, alignment);
        EXPECT_EQ(bars.minimumSizeHint(), QSize(35, 16));
        EXPECT_EQ(bars.height(), 16);
        bars.resize(100, 16);
        bars.show();  // a hidden widget gets its resize event only when shown
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars));
        EXPECT_EQ(bars.GetSpacing(), 16u);  // (100 - 35) / 4
        EXPECT_EQ(bars.sizeHint(), QSize(99, 16));
        EXPECT_EQ(bars.GetOffset(), offset);
    }
    // One bar has no gap: spacing 0, and nothing divides by zero.
    LevelIndicator one(nullptr, 1, LevelIndicator::Red, LevelIndicator::Down, LevelIndicator::Left);
    one.resize(50, 11);
    one.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&one));
    EXPECT_EQ(one.GetSpacing(), 0u);
    EXPECT_EQ(one.sizeHint(), QSize(5, 11));
}

TEST(LevelIndicator, PaintsLitAndDimBarsGreyedWhenDisabled)
{
    LevelIndicator bars(nullptr, 5, LevelIndicator::Blue, LevelIndicator::Down, LevelIndicator::Left);
    bars.resize(100, 16);
    bars.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars));
    bars.SetLevel(0.41);  // two lit
    const QImage on = QPixmap(LevelIndicator::ImagePath(LevelIndicator::Blue, true)).toImage();
    const QImage off = QPixmap(LevelIndicator::ImagePath(LevelIndicator::Blue, false)).toImage();
    auto barAt = [](const QImage& shown, int i) { return shown.copy(i * 23, 0, 7, 16).convertToFormat(QImage::Format_ARGB32); };
    const QImage shown = bars.grab().toImage();
    EXPECT_EQ(barAt(shown, 0), on.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(barAt(shown, 1), on.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(barAt(shown, 2), off.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(barAt(shown, 4), off.convertToFormat(QImage::Format_ARGB32));

    bars.setEnabled(false);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(on), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(off), QIcon::Normal, QIcon::Off);
    const QImage greyOn = icon.pixmap(QSize(7, 16), QIcon::Disabled, QIcon::On).toImage();
    const QImage greyed = bars.grab().toImage();
    EXPECT_NE(barAt(greyed, 0), barAt(shown, 0));
    QImage expected(100, 16, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(barAt(greyed, 0), greyOn.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(barAt(greyed, 3),
              icon.pixmap(QSize(7, 16), QIcon::Disabled, QIcon::Off).toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST(LevelIndicator, ReferencePicture)
{
    QWidget row;
    auto* layout = new QVBoxLayout(&row);
    const std::pair<LevelIndicator::Style, double> cases[] = {
        {LevelIndicator::Blue, 0.5}, {LevelIndicator::Red, 0.2}, {LevelIndicator::Green, 1.0}};
    for (const auto& [style, level] : cases) {
        auto* bars = new LevelIndicator(&row, 8, style, LevelIndicator::Nearest, LevelIndicator::Center);
        bars->SetLevel(level);
        layout->addWidget(bars);
    }
    row.resize(120, 70);
    TestSupport::expectMatchesReference(row.grab().toImage(), "LevelIndicators");
}

TEST(BusyIndicator, FramesAdvanceWrapAndResumeAfterStop)
{
    BusyIndicatorImpDefault wheel;
    EXPECT_EQ(wheel.sizeHint(), QSize(16, 16));
    wheel.Start();
    EXPECT_EQ(wheel.GetTimer().interval(), 87);
    EXPECT_FALSE(wheel.GetTimer().isSingleShot());
    auto* picture = wheel.findChild<QLabel*>();
    ASSERT_NE(picture, nullptr);
    const QImage frame7 = QPixmap(":/Tessary/Busy_7.png").toImage();
    const QImage frame0 = QPixmap(":/Tessary/Busy_0.png").toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheel.GetFrameIndex() == 7; }, 2000));
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage(), frame7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheel.GetFrameIndex() == 0; }, 500));
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).toImage(), frame0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return wheel.GetFrameIndex() == 2; }, 500));
    wheel.Stop();
    EXPECT_FALSE(wheel.GetTimer().isActive());
    QTest::qWait(2 * 87);
    EXPECT_EQ(wheel.GetFrameIndex(), 2);  // stopped, not reset
    wheel.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheel.GetFrameIndex() != 2; }, 500));
    EXPECT_EQ(wheel.GetFrameIndex(), 3);

    BusyIndicator indicator;
    EXPECT_EQ(indicator.sizeHint(), QSize(16, 16));
    TestSupport::expectMatchesReference(indicator.grab().toImage(), "BusyWheel");
}

TEST(BusyIndicatorLabel, ShowsOnlyTheLastTextAfterTheDelayAndHidesAtOnce)
{
    QWidget window;
    auto* busy = new BusyIndicatorLabel(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(busy->GetDelayTimer().interval(), 500);
    auto* text = busy->findChild<QLabel*>();

    busy->SetText("first");
    QTest::qWait(200);
    busy->SetText("second");
    QTest::qWait(200);
    EXPECT_FALSE(busy->isVisible());
    QElapsedTimer sinceLast;
    sinceLast.start();
    busy->SetText("third");
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy->isVisible(); }, 2000));
    EXPECT_GE(sinceLast.elapsed(), 450);  // Qt's coarse timers may fire 5 % early
    EXPECT_EQ(text->text(), "third");

    busy->SetText(QString());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(text->text().isEmpty());
}
