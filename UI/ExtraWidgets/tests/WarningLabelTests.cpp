// The warning label's levels and link, the vector busy wheel and the drop shadow presets.
#include <Pellix/DropShadows.h>
#include <Pellix/ResizableBusyIndicator.h>
#include <Pellix/WarningLabel.h>
#include <Pellix/WrappedLabel.h>

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Tessary;

namespace {

// The first child of a class without its own meta-object (findChild would take any widget).
template <class T>
T* childOf(QObject& parent)
{
    for (QWidget* child : parent.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

}  // namespace

TEST(WarningLabel, LevelsChooseTheIconAndTheTextState)
{
    WarningLabel label("Ink limit exceeded");
    auto* icon = label.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    auto* text = childOf<WrappedLabel>(label);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(icon->size(), QSize(15, 15));
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/Tessary/WarningIcon.png").toImage());

    struct Case { WarningLabel::Level level; const char* picture; bool textEnabled; };
    const Case cases[] = {
        {WarningLabel::Ok, ":/Tessary/OkIcon.png", true},
        {WarningLabel::Info, ":/Tessary/InfoIcon.png", true},
        {WarningLabel::Error, ":/Tessary/ErrorIcon.png", true},
        {WarningLabel::Disabled, nullptr, false},
        {WarningLabel::NoIcon, nullptr, true},
        {WarningLabel::Warning, ":/Tessary/WarningIcon.png", true},
    };
    for (const Case& c : cases) {
        label.SetLevel(c.level);
        if (c.picture)
            EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).toImage(), QPixmap(c.picture).toImage()) << c.level;
        else
            EXPECT_TRUE(icon->pixmap(Qt::ReturnByValue).isNull()) << c.level;
        EXPECT_EQ(text->isEnabled(), c.textEnabled) << c.level;
    }
    // Grey text for Disabled: the disabled text colour of the palette.
    label.SetLevel(WarningLabel::Disabled);
    EXPECT_EQ(text->palette().currentColorGroup(), QPalette::Disabled);
    label.SetLevel(static_cast<WarningLabel::Level>(9));  // stored, nothing else changes
    EXPECT_FALSE(text->isEnabled());
}

TEST(WarningLabel, LinkClickEmitsOnce)
{
    WarningLabel label("<a href=\"prepress:inks\">Open the ink settings</a>");
    label.resize(300, 40);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    std::vector<QString> links;
    label.LinkActivated.connect([&](const QString& link) { links.push_back(link); });
    auto* text = childOf<WrappedLabel>(label);
    const QPoint onLink(text->contentsRect().left() + 8, text->contentsRect().top() + text->fontMetrics().height() / 2);
    QTest::mouseClick(text, Qt::LeftButton, {}, onLink);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "prepress:inks");
}

TEST(ResizableBusyIndicator, SpokesAtThirtyTwoPixels)
{
    ResizableBusyIndicator wheel;
    EXPECT_EQ(wheel.sizeHint(), QSize(32, 32));
    EXPECT_EQ(wheel.minimumSizeHint(), QSize(16, 16));
    EXPECT_EQ(wheel.heightForWidth(40), 40);
    wheel.resize(32, 32);
    wheel.SetFrontColor(Qt::red);
    wheel.SetBackColor(Qt::red);  // equal colours: every spoke red
    const QImage shown = wheel.grab().toImage();
    // Radius 15: the upright spoke, 3 wide, runs from 15 to 5 pixels above the centre (16, 16).
    auto isRed = [](QColor c) { return c.red() > 240 && c.green() < 40 && c.blue() < 40; };
    for (int y : {2, 6, 10}) EXPECT_TRUE(isRed(shown.pixelColor(16, y))) << y;
    EXPECT_FALSE(isRed(shown.pixelColor(16, 13)));
    EXPECT_FALSE(isRed(shown.pixelColor(19, 6)));  // 3 wide: x 15 .. 17
    EXPECT_TRUE(isRed(shown.pixelColor(16, 16 + 10)));  // the spoke pointing down

    wheel.Start();
    EXPECT_EQ(wheel.GetTimer().interval(), 83);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheel.GetFrame() == 2; }, 1000));
    wheel.Start();  // running: keeps its frame
    EXPECT_EQ(wheel.GetFrame(), 2);
    wheel.Stop();
    EXPECT_FALSE(wheel.IsBusy());
    wheel.Start();
    EXPECT_EQ(wheel.GetFrame(), 0);
}

TEST(ResizableBusyIndicator, FadingWheelAndNoSpokes)
{
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    const QImage blank = picture;
    {
        QPainter painter(&picture);
        painter.translate(20, 20);
        PaintBusyIndicator(painter, 18, 0, 3, Qt::black, Qt::white);
    }
    EXPECT_EQ(picture, blank);
    {
        QPainter painter(&picture);
        painter.translate(20, 20);
        PaintBusyIndicator(painter, 18, 4, 1, Qt::black, Qt::white);
    }
    // Frame 1 of 4: the black spoke points right, the next (one step counter-clockwise) up, a
    // quarter towards white.
    EXPECT_EQ(picture.pixelColor(20 + 12, 20), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(20, 20 - 12), QColor(63, 63, 63));
    EXPECT_EQ(picture.pixelColor(20 - 12, 20), QColor(127, 127, 127));
    EXPECT_EQ(picture.pixelColor(20, 20 + 12), QColor(191, 191, 191));
}

TEST(DropShadows, PresetsAreDistinctEffects)
{
    std::unique_ptr<QGraphicsDropShadowEffect> light(CreateLightShadow());
    std::unique_ptr<QGraphicsDropShadowEffect> heavy(CreateHeavyShadow());
    EXPECT_EQ(light->color(), QColor(34, 34, 34, 128));
    EXPECT_EQ(light->offset(), QPointF(0.0, 4.0));
    EXPECT_EQ(light->blurRadius(), 7.0);
    EXPECT_EQ(heavy->color(), QColor(0, 0, 0, 204));
    EXPECT_EQ(heavy->offset(), QPointF(0.0, 8.0));
    EXPECT_EQ(heavy->blurRadius(), 16.0);
    EXPECT_EQ(light->parent(), nullptr);
    light->setBlurRadius(1.0);
    std::unique_ptr<QGraphicsDropShadowEffect> again(CreateLightShadow());
    EXPECT_NE(again.get(), light.get());
    EXPECT_EQ(again->blurRadius(), 7.0);
}
