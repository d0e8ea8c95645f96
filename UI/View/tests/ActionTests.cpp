// Action locks and proxy actions.
#include <Forvani/ActionLock.h>
#include <Forvani/ProxyAction.h>

#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
QIcon colourIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}
QRgb iconColour(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixel(8, 8); }
}  // namespace

TEST(ForvaniActionLock, OneLockPerAction)
{
    QAction action("Run");
    EXPECT_FALSE(ActionLock::tryLock(nullptr));
    std::shared_ptr<ActionLock> first = ActionLock::tryLock(&action);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action(), &action);
    EXPECT_FALSE(ActionLock::tryLock(&action));
    std::shared_ptr<ActionLock> copy = first;
    first.reset();
    EXPECT_FALSE(ActionLock::tryLock(&action));  // a copy still holds it
    copy.reset();
    EXPECT_TRUE(ActionLock::tryLock(&action));
}

TEST(ForvaniActionLock, RestoresTheStateOfLockingTime)
{
    QAction action(colourIcon(Qt::red), "Run", nullptr);
    action.setToolTip("Runs the job");
    {
        std::shared_ptr<ActionLock> lock = ActionLock::tryLock(&action);
        lock->setEnabled(false);
        lock->setText("Running...");
        lock->setIcon(colourIcon(Qt::blue));
        lock->setToolTip("Busy");
        action.setText("changed by others");
        action.setEnabled(true);
        EXPECT_EQ(iconColour(action.icon()), QColor(Qt::blue).rgb());
        lock->restoreProperty(ActionLock::Icon);
        EXPECT_EQ(iconColour(action.icon()), QColor(Qt::red).rgb());
        EXPECT_EQ(action.toolTip(), "Busy");
    }
    EXPECT_EQ(action.text(), "Run");
    EXPECT_TRUE(action.isEnabled());
    EXPECT_EQ(action.toolTip(), "Runs the job");
    EXPECT_EQ(iconColour(action.icon()), QColor(Qt::red).rgb());
}

TEST(ForvaniActionLock, DeletedActionIsJustUnlocked)
{
    auto* action = new QAction("Run");
    std::shared_ptr<ActionLock> lock = ActionLock::tryLock(action);
    delete action;
    EXPECT_EQ(lock->action(), nullptr);
    lock->setText("x");
    lock->restoreProperty(ActionLock::Text);
    lock.reset();  // nothing to restore, no crash
    QAction other("Other");
    EXPECT_TRUE(ActionLock::tryLock(&other));
}

TEST(ForvaniProxyAction, FollowsTheSourceButKeepsItsText)
{
    QAction source(colourIcon(Qt::red), "Source", nullptr);
    source.setShortcut(QKeySequence("Ctrl+R"));
    ProxyAction follower(&source, "Proxy text", nullptr);
    ProxyAction ownIcon(&source, colourIcon(Qt::green), nullptr);
    EXPECT_EQ(follower.text(), "Proxy text");
    EXPECT_EQ(ownIcon.text(), "Source");
    EXPECT_EQ(follower.shortcut(), QKeySequence("Ctrl+R"));

    source.setIcon(colourIcon(Qt::blue));
    source.setText("Renamed");
    source.setEnabled(false);
    source.setToolTip("Tip");
    source.setShortcut(QKeySequence("Ctrl+T"));
    EXPECT_EQ(iconColour(follower.icon()), QColor(Qt::blue).rgb());
    EXPECT_EQ(iconColour(ownIcon.icon()), QColor(Qt::green).rgb());
    EXPECT_EQ(follower.text(), "Proxy text");
    EXPECT_FALSE(follower.isEnabled());
    EXPECT_EQ(follower.toolTip(), "Tip");
    EXPECT_EQ(follower.shortcut(), QKeySequence("Ctrl+T"));

    QMenu menu;
    ProxyAction* inMenu = ProxyAction::createForQMenu(&source, QIcon(), "Menu entry", &menu);
    EXPECT_EQ(inMenu->parent(), &menu);
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST(ForvaniProxyAction, ClickingTheProxyActsOnTheSource)
{
    QToolBar bar;
    QAction source("Source");
    int triggers = 0;
    QObject::connect(&source, &QAction::triggered, [&] { ++triggers; });
    auto* proxy = new ProxyAction(&source, &bar);
    bar.addAction(proxy);
    bar.show();
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(proxy));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggers, 1);

    // A checkable source is toggled once by one click on its proxy.
    source.setCheckable(true);
    EXPECT_TRUE(proxy->isCheckable());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(source.isChecked());
    EXPECT_TRUE(proxy->isChecked());
    EXPECT_EQ(triggers, 2);
    source.setChecked(false);
    EXPECT_FALSE(proxy->isChecked());
}

TEST(ForvaniProxyAction, DeletedSourceMakesTriggerDoNothing)
{
    auto* source = new QAction("Source");
    source->setCheckable(true);
    ProxyAction proxy(source, nullptr);
    delete source;
    EXPECT_EQ(proxy.sourceAction(), nullptr);
    proxy.trigger();
    EXPECT_TRUE(proxy.isChecked());  // the proxy keeps its own state
    EXPECT_EQ(proxy.text(), "Source");
}
