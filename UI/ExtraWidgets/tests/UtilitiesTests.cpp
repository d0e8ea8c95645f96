// Posting functions to the GUI thread from a worker, shortcuts bound to functions, the pixmap
// loader hook.
#include "QStringPrinter.h"

#include <Pellix/Utilities.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace Tessary;

TEST(ExecuteInUI, WorkerFunctionsRunOnTheGuiThreadInOrder)
{
    std::vector<int> order;
    std::vector<QThread*> threads;
    QEventLoop loop;
    QThread* gui = QThread::currentThread();
    std::thread worker([&] {
        ExecuteInUI([&] {
            order.push_back(1);
            threads.push_back(QThread::currentThread());
        });
        ExecuteInUI([&] {
            order.push_back(2);
            threads.push_back(QThread::currentThread());
            loop.quit();  // the latch: the second function ends the wait
        });
        ExecuteInUI(std::function<void()>());  // empty: nothing
    });
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing ran before the event loop
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    EXPECT_EQ(threads, std::vector<QThread*>({gui, gui}));
}

TEST(ExecuteInUI, OnTheGuiThreadRunsLaterNotInsideTheCall)
{
    int calls = 0;
    ExecuteInUI([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 1);
}

TEST(AddShortcut, RunsOncePerPress)
{
    QWidget window;
    int calls = 0;
    QAction* action = AddShortcut(&window, QKeySequence("Ctrl+K"), [&calls] { ++calls; });
    EXPECT_EQ(action->parent(), &window);
    EXPECT_TRUE(window.actions().contains(action));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(calls, 1);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(calls, 2);
    QTest::keyClick(&window, Qt::Key_K);
    EXPECT_EQ(calls, 2);
}

TEST(WidgetUtilities, SizeClassAndScreens)
{
    EXPECT_EQ(GetWidgetSize(nullptr), Qt::WA_MacNormalSize);
    EXPECT_EQ(GetPrimaryScreenGeometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(GetAvailablePrimaryScreenGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

namespace {

// Serves the library's grip picture at a ratio of 2.
class TwiceLoader : public DynamicPixmapLoader {
public:
    QString ResolvePixmapPath(const QString& inName, double* ioRatio) const override
    {
        *ioRatio = 2.0;
        return inName == "grip" ? QStringLiteral(":/Tessary/SplitterHandle.png") : QStringLiteral(":/none.png");
    }
};

}  // namespace

TEST(DynamicPixmapLoader, LoadsAtTheResolvedRatio)
{
    EXPECT_EQ(DynamicPixmapLoader::Instance(), nullptr);
    TwiceLoader loader;
    DynamicPixmapLoader::SetInstance(&loader);
    const QPixmap grip = DynamicPixmapLoader::Instance()->LoadPixmap("grip");
    EXPECT_FALSE(grip.isNull());
    EXPECT_EQ(grip.devicePixelRatio(), 2.0);
    EXPECT_TRUE(loader.LoadPixmap("other").isNull());
    DynamicPixmapLoader::SetInstance(nullptr);
    EXPECT_GE(DynamicPixmapLoader::staticMetaObject.indexOfSignal("UpdateDynamicIcon()"), 0);
}
