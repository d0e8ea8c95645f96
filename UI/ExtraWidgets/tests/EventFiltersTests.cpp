// The recursive filter over a growing window and the undo filter between field and window.
#include "QStringPrinter.h"

#include <Pellix/EventFilters.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <set>

using namespace Tessary;

namespace {

// Records the objects it sees events for; blocks nothing.
class Watcher : public QObject {
public:
    bool eventFilter(QObject* inWatched, QEvent*) override
    {
        seen.insert(inWatched);
        return false;
    }
    std::set<QObject*> seen;
};

// Whether a new event reaches the delegate for the object.
bool watched(Watcher& watcher, QObject* object)
{
    watcher.seen.clear();
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(object, &event);
    return watcher.seen.count(object) == 1;
}

}  // namespace

TEST(RecursiveEventFilter, FollowsChildrenInAndOut)
{
    Watcher watcher;
    QWidget window;
    RecursiveEventFilter filter(nullptr, &watcher, true);
    window.installEventFilter(&filter);
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    QList<QPushButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new QPushButton(QString::number(i));
        layout->addWidget(buttons.back());
    }
    auto* timer = new QTimer(panel);  // no widget: not covered
    panel->setParent(&window);
    EXPECT_TRUE(watched(watcher, panel));
    for (QPushButton* button : buttons)
        EXPECT_TRUE(watched(watcher, button));
    EXPECT_FALSE(watched(watcher, timer));
    auto* late = new QPushButton("late", panel);  // added later to a covered child
    EXPECT_TRUE(watched(watcher, late));
    panel->setParent(nullptr);
    EXPECT_FALSE(watched(watcher, panel));
    for (QPushButton* button : buttons)
        EXPECT_FALSE(watched(watcher, button));
    EXPECT_FALSE(watched(watcher, late));
    delete panel;
}

TEST(RecursiveEventFilter, CoversPlainObjectsUnlessWidgetsOnlyAndNeverBlocksWithoutDelegate)
{
    Watcher watcher;
    QObject root;
    RecursiveEventFilter filter(nullptr, &watcher, false);
    root.installEventFilter(&filter);
    auto* child = new QObject(&root);
    EXPECT_TRUE(watched(watcher, child));

    QLineEdit edit;
    RecursiveEventFilter silent(nullptr, nullptr, false);
    edit.installEventFilter(&silent);
    edit.show();
    QApplication::setActiveWindow(&edit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    QTest::keyClicks(&edit, "ok");
    EXPECT_EQ(edit.text(), QString("ok"));
}

TEST(UndoEventFilter, UndoKeyGoesToTheWindowUntilTheFieldHasHistory)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    int windowUndo = 0;
    int windowRedo = 0;
    auto* undo = new QAction(&window);
    undo->setShortcut(QKeySequence::Undo);
    QObject::connect(undo, &QAction::triggered, [&windowUndo] { ++windowUndo; });
    window.addAction(undo);
    auto* redo = new QAction(&window);
    redo->setShortcut(QKeySequence::Redo);
    QObject::connect(redo, &QAction::triggered, [&windowRedo] { ++windowRedo; });
    window.addAction(redo);
    UndoEventFilter filter;
    edit->installEventFilter(&filter);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    const QKeySequence undoKeys(QKeySequence::Undo);
    const QKeySequence redoKeys(QKeySequence::Redo);
    QTest::keySequence(edit, undoKeys);
    EXPECT_EQ(windowUndo, 1);  // empty history: the window's action runs
    QTest::keyClicks(edit, "abc");
    QTest::keySequence(edit, undoKeys);
    EXPECT_EQ(windowUndo, 1);  // the field undoes the typing
    EXPECT_EQ(edit->text(), QString());
    QTest::keySequence(edit, redoKeys);
    EXPECT_EQ(windowRedo, 0);
    EXPECT_EQ(edit->text(), QString("abc"));
    QTest::keySequence(edit, redoKeys);
    EXPECT_EQ(windowRedo, 1);  // nothing left to redo
}
