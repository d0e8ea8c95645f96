// The preferences window: page buttons clicked, keys that hide it.
#include "QStringPrinter.h"

#include <Pellix/PreferencesWindow.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStackedLayout>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
const bool kResourceFolderKnown = [] { return setenv("BABBLOR_RESOURCES", HALVORN_SOURCE_DIR "/data/babblor", 0) == 0; }();
}  // namespace

using namespace Tessary;

namespace {

class PreferencesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = new QLabel("General");
        second = new QLabel("Units");
        EXPECT_EQ(window.AppendTab(first, QIcon(), "General"), 0u);
        EXPECT_EQ(window.AppendTab(second, QIcon(), "Units"), 1u);
        window.TabSwitched.connect([this](unsigned int inIndex) { switched.push_back(inIndex); });
        stack = window.findChild<QStackedLayout*>("mStack");
        toolBar = window.findChild<QToolBar*>("mToolBar");
    }

    void reveal()
    {
        window.Reveal();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    PreferencesWindow window;
    QLabel* first = nullptr;
    QLabel* second = nullptr;
    QStackedLayout* stack = nullptr;
    QToolBar* toolBar = nullptr;
    std::vector<unsigned int> switched;
};

}  // namespace

TEST_F(PreferencesWindowTest, ClickingTheSecondButtonSwitchesToItsPage)
{
    EXPECT_EQ(window.objectName(), QString("PreferencesWindow"));
    EXPECT_EQ(window.windowTitle(), QString("Preferences"));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    ASSERT_TRUE(stack && toolBar);
    EXPECT_EQ(stack->currentWidget(), first);
    reveal();
    const QList<QAction*> actions = toolBar->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_FALSE(actions[1]->isChecked());
    QTest::mouseClick(toolBar->widgetForAction(actions[1]), Qt::LeftButton);
    EXPECT_EQ(stack->currentWidget(), second);
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_EQ(switched, std::vector<unsigned int>({1}));
    window.SwitchToTab(1);  // from code, also to the page shown
    window.SwitchToTab(7);  // no such page: ignored
    EXPECT_EQ(switched, std::vector<unsigned int>({1, 1}));
    EXPECT_EQ(qobject_cast<QToolButton*>(toolBar->widgetForAction(actions[0]))->toolButtonStyle(),
              Qt::ToolButtonTextUnderIcon);
}

TEST_F(PreferencesWindowTest, EscapeReturnEnterAndCloseHideIt)
{
    const QKeySequence close(QKeySequence::Close);
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<Press> presses = {{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
                                  {Qt::Key_Enter, Qt::KeypadModifier}};
    if (!close.isEmpty())
        presses.push_back({static_cast<int>(close[0] & ~Qt::KeyboardModifierMask),
                           Qt::KeyboardModifiers(close[0] & Qt::KeyboardModifierMask)});
    for (const Press& press : presses) {
        reveal();
        QTest::keyClick(&window, Qt::Key_A);  // any other key keeps it
        ASSERT_TRUE(window.isVisible());
        QTest::keyClick(&window, static_cast<Qt::Key>(press.key), press.modifiers);
        EXPECT_FALSE(window.isVisible()) << press.key;
    }
    EXPECT_FALSE(close.isEmpty());
}

TEST_F(PreferencesWindowTest, DoEmitCallsOnceAndEmptyThrows)
{
    int calls = 0;
    window.DoEmit([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(window.DoEmit(std::function<void()>()), std::bad_function_call);
}
