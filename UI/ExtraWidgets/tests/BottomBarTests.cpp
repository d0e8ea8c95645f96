// Bottom bar buttons, the icon button's pictures by mode and the icon size slider, driven by
// real mouse events.
#include <Pellix/BottomBar.h>
#include <Pellix/IconButton.h>
#include <Pellix/IconSizeSlider.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

QPixmap filled(QSize size, QColor colour)
{
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

QColor centreColour(QWidget& widget)
{
    const QImage shown = widget.grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

}  // namespace

TEST(BottomBar, ButtonSizesFollowTheirPictures)
{
    BottomBar bar;
    EXPECT_EQ(bar.objectName(), "BottomBar");
    EXPECT_EQ(bar.height(), BottomBar::kFixedHeight);
    EXPECT_TRUE(bar.property("topborder").toBool());
    EXPECT_FALSE(bar.property("bottomborder").toBool());

    struct Case { QPushButton* button; QSize size; };
    const Case cases[] = {
        {bar.AddPlusButton("Add"), {22, 22}},              // 6 x 6
        {bar.AddMinusButton(QString()), {22, 22}},         // 6 x 6
        {bar.AddButton(QPixmap(":/Tessary/BottomBar_actions.png"), "Wide"), {28, 22}},  // 28 x 14
        {bar.AddActionsButton("Actions"), {33, 22}},
        {bar.AddButton(filled({40, 10}, Qt::red), QString()), {40, 22}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->minimumSize(), c.size);
        EXPECT_EQ(c.button->maximumSize(), c.size);
        EXPECT_TRUE(c.button->isFlat());
        EXPECT_EQ(c.button->focusPolicy(), Qt::ClickFocus);
    }
    EXPECT_EQ(cases[0].button->toolTip(), "Add");
    EXPECT_TRUE(cases[1].button->toolTip().isEmpty());
    EXPECT_EQ(cases[2].button->iconSize(), QSize(28, 14));
}

TEST(BottomBar, NullIconAddsNothingAndOtherItemsAppend)
{
    BottomBar bar;
    auto* layout = static_cast<QHBoxLayout*>(bar.layout());
    EXPECT_EQ(bar.AddButton(QIcon(), "None"), nullptr);
    EXPECT_EQ(layout->count(), 0);

    // An icon that lists no size: a square 22 x 22 button.
    class Drawn : public QIconEngine {
        void paint(QPainter* p, const QRect& r, QIcon::Mode, QIcon::State) override { p->fillRect(r, Qt::blue); }
        QIconEngine* clone() const override { return new Drawn; }
    };
    QPushButton* drawn = bar.AddButton(QIcon(new Drawn), QString());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->minimumSize(), QSize(22, 22));

    QLabel* info = bar.AddInfoLabel("3 items", Qt::AlignLeft);
    EXPECT_EQ(info->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(info->indent(), 5);
    bar.AddSeparator();
    bar.AddSpacing(7);
    bar.AddStretch();
    ASSERT_EQ(layout->count(), 5);
    EXPECT_EQ(layout->stretch(1), 1);
    QWidget* separator = layout->itemAt(2)->widget();
    EXPECT_EQ(separator->objectName(), "Separator");
    EXPECT_EQ(separator->maximumSize(), QSize(1, 22));
    EXPECT_EQ(layout->itemAt(3)->spacerItem()->sizeHint().width(), 7);
}

TEST(IconButton, SizeHintFromTheFirstPictureAndPictureByMode)
{
    QWidget window;
    window.resize(100, 100);
    auto* button = new IconButton(&window);
    button->AddPixmap(filled({16, 16}, Qt::red), QIcon::Normal, QIcon::Off);
    button->AddPixmap(filled({32, 32}, Qt::green), QIcon::Active, QIcon::Off);
    button->AddPixmap(filled({16, 16}, Qt::blue), QIcon::Selected, QIcon::Off);
    button->AddPixmap(filled({16, 16}, Qt::gray), QIcon::Disabled, QIcon::Off);
    EXPECT_EQ(button->sizeHint(), QSize(16, 16));
    EXPECT_TRUE(button->hasMouseTracking());
    button->setGeometry(10, 10, 40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(centreColour(*button), QColor(Qt::red));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(centreColour(*button), QColor(Qt::green));
    QTest::mousePress(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(centreColour(*button), QColor(Qt::blue));
    QTest::mouseRelease(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(centreColour(*button), QColor(Qt::green));
    button->setEnabled(false);
    EXPECT_EQ(centreColour(*button), QColor(Qt::gray));  // disabled wins over hovered
    // Only the picture is drawn, centred: the corners stay the window's.
    const QImage shown = button->grab().toImage();
    EXPECT_EQ(shown.pixelColor(11, 20), window.palette().color(QPalette::Window));
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(Qt::gray));

    button->ClearPixmaps();
    EXPECT_FALSE(button->sizeHint().isValid());
    button->AddPixmap(filled({32, 32}, Qt::red), QIcon::Normal, QIcon::Off);
    EXPECT_EQ(button->sizeHint(), QSize(32, 32));
}

TEST(IconButton, CheckedStateAndOpacity)
{
    IconButton button;
    button.setCheckable(true);
    button.AddPixmap(filled({10, 10}, Qt::red), QIcon::Normal, QIcon::Off);
    button.AddPixmap(filled({10, 10}, Qt::blue), QIcon::Normal, QIcon::On);
    button.resize(10, 10);
    button.setAttribute(Qt::WA_NoSystemBackground);
    EXPECT_EQ(centreColour(button), QColor(Qt::red));
    button.setChecked(true);
    EXPECT_EQ(centreColour(button), QColor(Qt::blue));
    button.SetOpacity(0.0);
    QImage clear(10, 10, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    {
        QPainter painter(&clear);
        button.render(&painter, {}, {}, QWidget::RenderFlags());
    }
    EXPECT_EQ(clear.pixelColor(5, 5).alpha(), 0);
}

TEST(IconSizeSlider, DraggingEmitsEachStepAndOneRelease)
{
    IconSizeSlider slider;
    slider.SetMinimumValue(0);
    slider.SetMaximumValue(4);
    slider.SetValue(0);
    EXPECT_EQ(slider.GetValue(), 0);
    slider.resize(200, 30);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    auto* bar = slider.findChild<QSlider*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(slider.layout()->spacing(), 5);
    QSignalSpy changed(&slider, &IconSizeSlider::ValueChanged);
    QSignalSpy released(&slider, &IconSizeSlider::SliderReleased);

    const int y = bar->height() / 2;
    QTest::mousePress(bar, Qt::LeftButton, {}, {3, y});
    ASSERT_TRUE(bar->isSliderDown()) << "the press must land on the handle";
    for (int x = 3; x <= bar->width(); x += 4) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), bar->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, {bar->width() - 1, y});

    ASSERT_EQ(changed.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(changed.at(i).at(0).toInt(), i + 1);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).toInt(), 4);
}
