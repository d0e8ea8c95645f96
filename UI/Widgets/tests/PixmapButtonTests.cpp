// The pixmap button's state pictures and the disclosure triangle, through real mouse events.
#include <Lembrac/DisclosureTriangle.h>
#include <Lembrac/PixmapButton.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A white 12 by 12 picture with a red 6 by 6 square in the middle: the heuristic mask takes the
// white border for background.
QPixmap redSquare()
{
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 3; y < 9; ++y)
        for (int x = 3; x < 9; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return QPixmap::fromImage(image);
}

// The square blended towards the overlay colour by the opacity, the background left alone; with
// a frame the border pixels are white under 25 % black.
QImage expected(double opacity, int overlay, bool frame)
{
    QImage image(12, 12, QImage::Format_RGB32);
    const auto blend = [&](int c) { return static_cast<int>(std::lround(c * (1 - opacity) + overlay * opacity)); };
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 3 && x < 9 && y >= 3 && y < 9;
            QRgb rgb = inside ? qRgb(blend(255), blend(0), blend(0)) : qRgb(255, 255, 255);
            if (frame && (x == 0 || y == 0 || x == 11 || y == 11)) {
                const int v = static_cast<int>(std::lround(255 * (1 - 64.0 / 255)));
                rgb = qRgb(v, v, v);
            }
            image.setPixel(x, y, rgb);
        }
    }
    return image;
}

// The largest channel difference of two pictures of the same size.
int maxDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

QImage shown(PixmapButton& button) { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(PixmapButton, DerivedPicturesDarkenLightenAndFrame)
{
    const struct {
        PixmapButton::State state;
        double opacity;
        int overlay;
        bool frame;
    } cases[] = {
        {PixmapButton::Normal, 0, 0, false},          {PixmapButton::Pressed, 0.2, 0, false},
        {PixmapButton::Hover, 0, 0, true},            {PixmapButton::Checked, 0.3, 0, false},
        {PixmapButton::CheckedPressed, 0.4, 0, false}, {PixmapButton::CheckedHover, 0.4, 0, true},
        {PixmapButton::Disabled, 0.2, 255, false},
    };
    PixmapButton button(redSquare(), nullptr, PixmapButton::HoverFrame);
    EXPECT_EQ(button.size(), QSize(12, 12));
    for (const auto& c : cases) {
        const QImage image = button.getPixmap(c.state).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_LE(maxDifference(image, expected(c.opacity, c.overlay, c.frame)), 1) << c.state;
    }
    const QImage pressed = PixmapButton::makeNormalPressedPixmap(redSquare()).toImage();
    EXPECT_LE(maxDifference(pressed.convertToFormat(QImage::Format_RGB32), expected(0.2, 0, false)), 1);

    PixmapButton darken(redSquare(), nullptr, PixmapButton::HoverDarken);
    EXPECT_LE(maxDifference(darken.getPixmap(PixmapButton::Hover).toImage().convertToFormat(QImage::Format_RGB32),
                            expected(0.1, 0, false)),
              1);
    PixmapButton plain(redSquare(), nullptr, PixmapButton::NoHoverHighlight);
    EXPECT_EQ(plain.getPixmap(PixmapButton::Hover).toImage(), plain.getPixmap().toImage());
}

TEST(PixmapButton, HoverPressAndDragOffChooseThePicture)
{
    QWidget window;
    window.resize(60, 60);
    auto* button = new PixmapButton(redSquare(), &window, PixmapButton::HoverFrame);
    button->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Presses and releases through the window and moves through the cursor, as the platform
    // delivers them: a move while the button is held is a drag.
    QWindow* handle = window.windowHandle();
    const QPoint onButton(26, 26);
    const QPoint offButton(5, 5);
    EXPECT_EQ(button->currentState(), PixmapButton::Normal);
    QTest::mouseMove(&window, onButton);
    EXPECT_EQ(button->currentState(), PixmapButton::Hover);
    EXPECT_LE(maxDifference(shown(*button), expected(0, 0, true)), 1);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(button->currentState(), PixmapButton::Pressed);
    EXPECT_LE(maxDifference(shown(*button), expected(0.2, 0, false)), 1);
    QTest::mouseMove(&window, offButton);
    EXPECT_EQ(button->currentState(), PixmapButton::Normal);
    EXPECT_LE(maxDifference(shown(*button), expected(0, 0, false)), 1);
    QTest::mouseMove(&window, onButton);
    EXPECT_EQ(button->currentState(), PixmapButton::Pressed);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(button->currentState(), PixmapButton::Hover);

    button->setCheckable(true);
    button->setChecked(true);
    EXPECT_EQ(button->currentState(), PixmapButton::CheckedHover);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, onButton);
    QTest::mouseMove(&window, offButton);
    EXPECT_EQ(button->currentState(), PixmapButton::Checked);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, offButton);
    EXPECT_TRUE(button->isChecked());  // released off the button: no click
    QTest::mouseMove(&window, onButton);
    button->hide();  // hidden while hovered
    QTest::mouseMove(&window, offButton);
    button->show();
    EXPECT_EQ(button->currentState(), PixmapButton::Checked);
    button->setEnabled(false);
    EXPECT_EQ(button->currentState(), PixmapButton::Disabled);
    EXPECT_LE(maxDifference(shown(*button), expected(0.2, 255, false)), 1);
}

TEST(PixmapButton, StatePictureLastsUntilTheNextNormalPicture)
{
    PixmapButton button(redSquare(), nullptr);
    QPixmap green(12, 12);
    green.fill(Qt::green);
    button.setPixmap(PixmapButton::Checked, green);
    EXPECT_EQ(button.getPixmap(PixmapButton::Checked).toImage(), green.toImage());
    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_EQ(shown(button).pixel(0, 0), qRgb(0, 255, 0));
    button.setPixmap(redSquare());
    EXPECT_LE(maxDifference(button.getPixmap(PixmapButton::Checked).toImage().convertToFormat(QImage::Format_RGB32),
                            expected(0.3, 0, false)),
              1);
}

TEST(PixmapButton, NullPictureShowsNothing)
{
    PixmapButton button(QPixmap(), nullptr);
    EXPECT_TRUE(button.getPixmap().isNull());
    EXPECT_TRUE(button.getPixmap(PixmapButton::Pressed).isNull());
    EXPECT_TRUE(button.getPixmap(PixmapButton::Disabled).isNull());
    EXPECT_EQ(button.size(), QSize(0, 0));
}

TEST(DisclosureTriangle, ClickTogglesAndReportsModifiersLast)
{
    DisclosureTriangle triangle;
    EXPECT_EQ(triangle.sizeHint(), QPixmap(":/DisclosureTriangleClosedIcon.png").size());
    std::vector<std::string> heard;
    triangle.toggled.connect([&](bool open) { heard.push_back(open ? "open" : "closed"); });
    triangle.toggledWithModifiers.connect([&](bool open, const QFlags<Qt::KeyboardModifier>& modifiers) {
        heard.push_back(std::string(open ? "open" : "closed") + (modifiers & Qt::ShiftModifier ? "+shift" : ""));
    });
    triangle.setIsOpen(true);
    EXPECT_TRUE(heard.empty());
    triangle.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&triangle));
    QTest::mouseClick(&triangle, Qt::LeftButton);
    EXPECT_FALSE(triangle.isOpen());
    QTest::mouseClick(&triangle, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(triangle.isOpen());
    EXPECT_EQ(heard, (std::vector<std::string>{"closed", "closed", "open", "open+shift"}));
}

TEST(DisclosureTriangle, LargerWidgetShowsPictureTopLeft)
{
    DisclosureTriangle triangle;
    triangle.setIsOpen(true);
    triangle.setFixedSize(30, 30);
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    triangle.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage open = QImage(":/DisclosureTriangleOpenIcon.png").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.copy(0, 0, open.width(), open.height()), open);
    for (int y = 0; y < 30; ++y)
        for (int x = open.width(); x < 30; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}
