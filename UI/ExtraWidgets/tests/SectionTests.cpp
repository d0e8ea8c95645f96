// The disclosable view clicked open, the multiline label's height, the percentage label and the
// overlaid widget.
#include <Pellix/BusyIndicator.h>
#include <Pellix/DisclosableView.h>
#include <Pellix/MultilineLabel.h>
#include <Pellix/OverlaidWidget.h>
#include <Pellix/PercentageLabel.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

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

class HintedView : public QWidget {
public:
    QSize sizeHint() const override { return {300, 80}; }
};

}  // namespace

TEST(DisclosableView, ClickOnTheTriangleDisclosesTheViewWithOneSignal)
{
    DisclosableView section;
    section.SetTitle("Separations");
    auto* view = new HintedView;
    section.SetView(view);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    EXPECT_FALSE(view->isVisible());
    EXPECT_GE(section.sizeHint().width(), 326);

    auto* button = section.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->sizeHint(), QSize(26, 21));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    auto pictureShown = [&] {
        return button->grab().toImage().copy(0, (button->height() - 21) / 2, 21, 21).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage closedShown = pictureShown();

    QSignalSpy changed(&section, &DisclosableView::DisclosureStateChanged);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(section.IsDisclosed());
    EXPECT_TRUE(view->isVisible());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_NE(pictureShown(), closedShown);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(pictureShown(), closedShown);
    EXPECT_EQ(changed.count(), 2);
}

TEST(DisclosableView, SetDisclosedTwiceSignalsOnceAndBusyComesAndGoes)
{
    DisclosableView section;
    auto* view = new QLabel("content");
    section.SetView(view);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    QSignalSpy changed(&section, &DisclosableView::DisclosureStateChanged);
    section.SetDisclosed(true);
    section.SetDisclosed(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(section.findChild<QPushButton*>()->isChecked());

    auto* wheel = childOf<BusyIndicatorImpDefault>(section);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->isVisible());
    section.SetBusy(true);
    EXPECT_TRUE(wheel->isVisible());
    EXPECT_TRUE(wheel->GetTimer().isActive());
    section.SetBusy(false);
    EXPECT_FALSE(wheel->isVisible());
    EXPECT_FALSE(wheel->GetTimer().isActive());
}

TEST(MultilineLabel, HeightFollowsTheLineCounts)
{
    MultilineLabel label;
    label.resize(200, 30);
    const int lineSpacing = label.fontMetrics().lineSpacing();
    label.SetText("short");
    EXPECT_EQ(label.height(), lineSpacing + 6);
    EXPECT_EQ(label.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // A text one and a half widths long.
    QString longText;
    while (label.fontMetrics().horizontalAdvance(longText) < 300) longText += "word ";
    label.SetMinimumLineCount(2);
    label.SetMaximumLineCount(5);
    label.SetText(longText);
    EXPECT_EQ(label.height(), 3 * (lineSpacing + 1) + 5);
    label.SetText("short");
    EXPECT_EQ(label.height(), 2 * (lineSpacing + 1) + 5);
    label.SetText(QString());
    EXPECT_EQ(label.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    label.SetMinimumLineCount(7);  // the maximum wins
    EXPECT_EQ(label.height(), 5 * (lineSpacing + 1) + 5);
}

TEST(PercentageLabel, ClampsTheFraction)
{
    PercentageLabel label(nullptr, LevelIndicator::Green, LevelIndicator::Nearest);
    auto* text = label.findChild<QLabel*>();
    auto* bar = childOf<LevelIndicator>(label);
    struct Case { double level; const char* shown; unsigned lit; };
    const Case cases[] = {{1.7, "100 %", 10}, {-0.2, "0 %", 0}, {0.456, "46 %", 5}};
    for (const Case& c : cases) {
        label.SetLevel(c.level);
        EXPECT_EQ(text->text(), c.shown);
        EXPECT_EQ(bar->GetLitCount(), c.lit);
    }
}

TEST(OverlaidWidget, OverlayFollowsResizesAndIsDeletedWhenReplaced)
{
    OverlaidWidget holder;
    holder.resize(200, 100);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    QPointer<QWidget> first = new QWidget;
    first->resize(50, 50);
    holder.SetOverlayWidget(first, true, true);
    EXPECT_EQ(first->parentWidget(), &holder);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(first->autoFillBackground());
    EXPECT_EQ(first->palette().color(QPalette::Inactive, QPalette::Window), QColor(0, 0, 0, 50));
    holder.ShowOverlay(true);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(50, 50));  // until the next resize
    holder.resize(240, 120);
    EXPECT_EQ(first->size(), QSize(240, 120));

    auto* second = new QWidget;
    holder.SetOverlayWidget(second, false, false);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second->autoFillBackground());
    holder.SetOverlayWidget(nullptr, false, false);  // only removes the previous one
    holder.ShowOverlay(true);
    holder.resize(100, 100);
}
