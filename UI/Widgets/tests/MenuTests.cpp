// The popup menu, the menu check box and the tool bar widget action, with modal menus answered
// through whenShown.
#include <Lembrac/MenuCheckBox.h>
#include <Lembrac/PopupMenu.h>
#include <Lembrac/ToolBarWidgetAction.h>

#include <TestSupport/WhenShown.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

TEST(PopupMenu, LeftPressOutsideClosesShortlyAndChoosesNothing)
{
    PopupMenu menu("Plates");
    menu.addAction("Cyan");
    bool openRightAfterPress = false;
    TestSupport::whenShown([&](QWidget* shown) {
        QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        openRightAfterPress = shown->isVisible();
    });
    EXPECT_EQ(menu.execute(QPoint(200, 200)), nullptr);
    EXPECT_TRUE(openRightAfterPress);  // closed by the 10 ms timer, not by the press
    EXPECT_FALSE(menu.isVisible());
}

TEST(PopupMenu, RightPressOutsideGoesToTheMenu)
{
    PopupMenu menu;
    menu.addAction("Cyan");
    bool openRightAfterPress = true;
    TestSupport::whenShown([&](QWidget* shown) {
        QTest::mousePress(shown, Qt::RightButton, Qt::NoModifier, QPoint(-20, -20));
        openRightAfterPress = shown->isVisible();
    });
    EXPECT_EQ(menu.execute(QPoint(200, 200)), nullptr);
    EXPECT_FALSE(openRightAfterPress);  // the menu's own handling closes it at once
}

TEST(PopupMenu, ClickInsideChoosesTheAction)
{
    PopupMenu menu;
    menu.addAction("Cyan");
    QAction* magenta = menu.addAction("Magenta");
    TestSupport::whenShown([&](QWidget* shown) {
        QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(magenta).center());
    });
    EXPECT_EQ(menu.execute(QPoint(200, 200)), magenta);
}

namespace {

struct CheckBoxMenu {
    QMenu menu;
    QAction* action = new QAction("Show bleed", &menu);
    QWidgetAction* widgetAction;
    MenuCheckBox* box;
    explicit CheckBoxMenu(bool toggleCloses, const QString& text = QString())
    {
        action->setCheckable(true);
        widgetAction = makeMenuCheckBoxWidgetAction(&menu, action, text, toggleCloses);
        box = static_cast<MenuCheckBox*>(widgetAction->defaultWidget());
        menu.addAction(widgetAction);
    }
};

}  // namespace

namespace {

// Inside a menu a click often presses on the menu and releases on the box, which the check box
// itself does not take as a click.
void pressOnMenuReleaseOnBox(QMenu& menu, MenuCheckBox* box)
{
    const QPoint inBox(5, 5);
    QTest::mouseMove(box, inBox);
    QTest::mousePress(&menu, Qt::LeftButton, Qt::NoModifier, box->mapTo(&menu, inBox));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, inBox);
}

}  // namespace

TEST(MenuCheckBox, ClickTogglesBoxAndActionAndMenuStays)
{
    CheckBoxMenu m(false);
    EXPECT_EQ(m.box->text(), "Show bleed");
    EXPECT_FALSE(m.box->getToggleClosesMenu());
    bool openAfterClick = false;
    bool openAfterRelease = false;
    bool checkedAfterClick = false;
    TestSupport::whenShown([&](QWidget* shown) {
        QTest::mouseClick(m.box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
        openAfterClick = shown->isVisible();
        checkedAfterClick = m.action->isChecked();
        pressOnMenuReleaseOnBox(m.menu, m.box);
        QCoreApplication::processEvents();
        openAfterRelease = shown->isVisible();
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    m.menu.exec(QPoint(200, 200));
    EXPECT_TRUE(openAfterClick);
    EXPECT_TRUE(checkedAfterClick);
    EXPECT_TRUE(openAfterRelease);
    EXPECT_FALSE(m.action->isChecked());
    EXPECT_FALSE(m.box->isChecked());
}

TEST(MenuCheckBox, ToggleClosingMenuClosesIt)
{
    CheckBoxMenu m(true, "Bleed");
    EXPECT_EQ(m.box->text(), "Bleed");
    bool closed = false;
    TestSupport::whenShown([&](QWidget* shown) {
        pressOnMenuReleaseOnBox(m.menu, m.box);
        closed = !shown->isVisible();
        if (!closed)  // keep the test from hanging on a failure
            QTest::keyClick(shown, Qt::Key_Escape);
    });
    m.menu.exec(QPoint(200, 200));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(m.action->isChecked());
    EXPECT_TRUE(m.box->isChecked());
}

TEST(MenuCheckBox, RightClickChangesNothingAndActionMovesTheMark)
{
    CheckBoxMenu m(false);
    bool checkedAfterRightClick = true;
    TestSupport::whenShown([&](QWidget* shown) {
        QTest::mouseClick(m.box, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        checkedAfterRightClick = m.box->isChecked() || m.action->isChecked();
        m.action->setChecked(true);
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    m.menu.exec(QPoint(200, 200));
    EXPECT_TRUE(m.box->isChecked());
    EXPECT_TRUE(m.action->isChecked());
    m.action->setChecked(false);
    EXPECT_FALSE(m.box->isChecked());
    EXPECT_FALSE(checkedAfterRightClick);
}

namespace {

ToolBarActionButton* makeButton(QAction* action, QWidget* parent)
{
    auto* button = new ToolBarActionButton(action, parent);
    button->setObjectName("made");
    return button;
}

}  // namespace

TEST(ToolBarWidgetAction, FactoryButtonInToolBarPlainEntryInMenu)
{
    QToolBar bar;
    QMenu menu;
    auto* action = new ToolBarWidgetAction(QIcon(), "Print", &bar, &makeButton);
    bar.addAction(action);
    menu.addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "made");
    EXPECT_EQ(button->text(), "Print");
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(menu.findChildren<QToolButton*>().isEmpty());
    EXPECT_TRUE(menu.actions().contains(action));

    action->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    action->setEnabled(true);
    action->setText("Print proof");
    EXPECT_EQ(button->text(), "Print proof");

    QSignalSpy triggered(action, &QAction::triggered);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
}

TEST(ToolBarWidgetAction, WithoutFactoryQtMakesTheToolButton)
{
    QToolBar bar;
    auto* action = new ToolBarWidgetAction("Print", &bar, ToolBarWidgetAction::Factory());
    bar.addAction(action);
    QWidget* button = bar.widgetForAction(action);
    ASSERT_NE(qobject_cast<QToolButton*>(button), nullptr);
    EXPECT_EQ(dynamic_cast<ToolBarActionButton*>(button), nullptr);
}

TEST(ToolBarActionButton, WithoutActionShowsEmptyAndIgnoresClicks)
{
    ToolBarActionButton button(nullptr, nullptr, true);
    EXPECT_EQ(button.getAction(), nullptr);
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
}
