// The segmented button under real mouse events: each behaviour's clicks, menus and model binding.
#include <Pellix/SegmentedButton.h>

#include <TestSupport/WhenShown.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace Tessary;

namespace {

QIcon Square(QColor inColour)
{
    QPixmap picture(16, 16);
    picture.fill(inColour);
    return QIcon(picture);
}

// A segmented button of three segments (ids 10, 20, 30), shown, recording its signals.
struct Row {
    explicit Row(SegmentedButton::Behavior inBehavior) : button(inBehavior)
    {
        button.AddButton(Square(Qt::red), 10);
        button.AddButton(Square(Qt::green), 20);
        button.AddButton(Square(Qt::blue), 30);
        QObject::connect(&button, &SegmentedButton::SignalButtonClicked, &context,
                         [this](int inID) { clicks.push_back(inID); });
        QObject::connect(&button, &SegmentedButton::SignalExecuteMenuAction, &context,
                         [this](QAction* inAction) { chosen.push_back(inAction->text()); });
        button.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    QToolButton* Segment(int inIndex) { return button.findChildren<QToolButton*>().at(inIndex); }
    // Fills every menu with two entries, counting how often it was asked.
    void FillMenus()
    {
        QObject::connect(&button, &SegmentedButton::SignalPopulateMenu, &context, [this](int inID, QMenu* ioMenu) {
            populated.push_back(inID);
            ioMenu->addAction("first");
            ioMenu->addAction("second");
        });
    }

    SegmentedButton button;
    QObject context;
    std::vector<int> clicks;
    std::vector<int> populated;
    std::vector<QString> chosen;
};

void ChooseSecondEntry()
{
    TestSupport::whenShown([](QWidget* inWindow) {
        auto* menu = qobject_cast<QMenu*>(inWindow);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        QAction* second = menu->actions().at(1);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(second).center());
    });
}

// Answers with SignalModelChanged from its ButtonClicked, so the button reads the state back.
class DownModel : public SegmentedButtonModel {
public:
    std::set<int> down;
    std::vector<int> heard;
    bool GetIsButtonDown(int inID) override { return down.count(inID) != 0; }
    void ButtonClicked(int inID) override
    {
        heard.push_back(inID);
        emit SignalModelChanged();
    }
};

}  // namespace

TEST(PellixSegmentedButton, ExclusiveRecheckStaysCheckedAndEmits)
{
    Row row(SegmentedButton::Exclusive);
    EXPECT_EQ(row.button.GetBehavior(), SegmentedButton::Exclusive);
    QTest::mouseClick(row.Segment(1), Qt::LeftButton);
    QTest::mouseClick(row.Segment(1), Qt::LeftButton);
    EXPECT_TRUE(row.button.IsButtonChecked(20));
    EXPECT_EQ(row.clicks, (std::vector<int>{20, 20}));
    QTest::mouseClick(row.Segment(2), Qt::LeftButton);
    EXPECT_FALSE(row.button.IsButtonChecked(20));
    EXPECT_TRUE(row.button.IsButtonChecked(30));

    row.button.SetButtonChecked(10, true);  // only for Toggle
    EXPECT_FALSE(row.button.IsButtonChecked(10));
    row.button.UncheckAllButtons();
    EXPECT_FALSE(row.button.IsButtonChecked(30));
    EXPECT_FALSE(row.button.IsButtonChecked(99));
    EXPECT_FALSE(row.button.IsButtonEnabled(99));
}

TEST(PellixSegmentedButton, ToggleSetCheckedEmitsNothing)
{
    Row row(SegmentedButton::Toggle);
    row.button.SetButtonChecked(10, true);
    row.button.SetButtonChecked(30, true);
    EXPECT_TRUE(row.button.IsButtonChecked(10));
    EXPECT_TRUE(row.button.IsButtonChecked(30));
    EXPECT_TRUE(row.clicks.empty());
    QTest::mouseClick(row.Segment(0), Qt::LeftButton);
    EXPECT_FALSE(row.button.IsButtonChecked(10));
    EXPECT_EQ(row.clicks, std::vector<int>{10});
}

TEST(PellixSegmentedButton, PushClicksAndDisabledSegments)
{
    Row row(SegmentedButton::Push);
    row.button.ClickButton(30);
    row.button.SetButtonEnabled(20, false);
    EXPECT_FALSE(row.button.IsButtonEnabled(20));
    row.button.ClickButton(20);
    QTest::mouseClick(row.Segment(1), Qt::LeftButton);
    row.button.ClickButton(99);
    EXPECT_EQ(row.clicks, std::vector<int>{30});
    EXPECT_FALSE(row.button.IsButtonChecked(30));
}

TEST(PellixSegmentedButton, ClickAndHoldQuickClickEmitsOnceWithoutMenu)
{
    Row row(SegmentedButton::ClickAndHold);
    row.FillMenus();
    QTest::mouseClick(row.Segment(0), Qt::LeftButton);
    EXPECT_EQ(row.clicks, std::vector<int>{10});
    // The release stopped the hold: no timer is left to open a menu.
    for (const QTimer* timer : row.button.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(row.populated.empty());
}

TEST(PellixSegmentedButton, ClickAndHoldHeldPressShowsTheMenu)
{
    Row row(SegmentedButton::ClickAndHold);
    row.FillMenus();
    ChooseSecondEntry();
    QElapsedTimer held;
    held.start();
    QTest::mousePress(row.Segment(2), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.chosen.empty(); }, 3000));
    EXPECT_GE(held.elapsed(), 490);
    QTest::mouseRelease(row.Segment(2), Qt::LeftButton);
    EXPECT_EQ(row.populated, std::vector<int>{30});
    EXPECT_EQ(row.chosen, std::vector<QString>{"second"});
    EXPECT_TRUE(row.clicks.empty());
    EXPECT_FALSE(row.Segment(2)->isDown());
}

TEST(PellixSegmentedButton, MenuOnPressNeverClicksNorShowsAnEmptyMenu)
{
    Row row(SegmentedButton::MenuOnPress);
    std::vector<int> asked;
    QObject::connect(&row.button, &SegmentedButton::SignalPopulateMenu, &row.context,
                     [&](int inID, QMenu*) { asked.push_back(inID); });
    QTest::mouseClick(row.Segment(0), Qt::LeftButton);  // an empty menu returns at once
    EXPECT_EQ(asked, std::vector<int>{10});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    row.FillMenus();
    ChooseSecondEntry();
    QTest::mouseClick(row.Segment(1), Qt::LeftButton);
    EXPECT_EQ(row.chosen, std::vector<QString>{"second"});
    EXPECT_TRUE(row.clicks.empty());
}

TEST(PellixSegmentedButton, ModelDrivesTheDownSegments)
{
    Row row(SegmentedButton::Toggle);
    auto model = std::make_shared<DownModel>();
    model->down = {20};
    row.button.SetModel(model);
    EXPECT_TRUE(row.button.IsButtonChecked(20));
    EXPECT_EQ(row.button.GetModel(), model);

    // The click toggles 10 on, the model hears it and pushes its state (only 20) back.
    QTest::mouseClick(row.Segment(0), Qt::LeftButton);
    EXPECT_EQ(model->heard, std::vector<int>{10});
    EXPECT_FALSE(row.button.IsButtonChecked(10));
    EXPECT_TRUE(row.button.IsButtonChecked(20));

    model->down = {30};
    row.button.SetModel(model);  // the same model: only a refresh
    EXPECT_TRUE(row.button.IsButtonChecked(30));
    EXPECT_FALSE(row.button.IsButtonChecked(20));

    row.button.SetModel(nullptr);
    EXPECT_FALSE(row.button.IsButtonChecked(30));
    QTest::mouseClick(row.Segment(1), Qt::LeftButton);
    EXPECT_EQ(model->heard, std::vector<int>{10});  // disconnected
}
