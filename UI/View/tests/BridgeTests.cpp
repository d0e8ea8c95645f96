// Notifications from worker threads reaching the GUI thread, and posting functions to it.
#include <Forvani/PostToGuiThread.h>
#include <Forvani/ProgressQObject.h>

#include "EventWait.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

TEST(ForvaniPostToGuiThread, MadeOnAWorkerLivesOnTheApplicationThread)
{
    // The first call of the process comes from a worker thread.
    std::async(std::launch::async, [] { PostToGuiThread::instance(); }).get();
    EXPECT_EQ(PostToGuiThread::instance()->thread(), qApp->thread());
}

TEST(ForvaniProgressQObject, WorkerPercentsReachTheGuiThreadInOrder)
{
    ProgressQObject progress;
    std::vector<double> values;
    bool allOnGuiThread = true;
    progress.signalPercentSet.connect([&](double p) {
        values.push_back(p);
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == qApp->thread();
    });
    std::string message;
    progress.signalMessageSet.connect([&](const std::string& m) { message = m; });

    std::promise<void> started;
    std::thread worker([&] {
        started.get_future().wait();
        for (double p : {10.0, 5.0, 20.0, 20.0, 150.0, 70.0})
            progress.setPercent(p);
        progress.setMessage("done");
    });
    started.set_value();
    EXPECT_TRUE(waitForEvents([&] { return message == "done"; }));
    worker.join();
    EXPECT_EQ(values, (std::vector<double>{0, 10, 20, 20, 70}));
    EXPECT_TRUE(allOnGuiThread);
    EXPECT_EQ(progress.getPercent(), 70);  // the value itself is stored at once on the worker
}

TEST(ForvaniProgressQObject, SeveralThreadsAnnounceRisingValuesEndingWithTheStoredOne)
{
    // Three workers and the GUI thread itself take rising values from one counter; the workers'
    // announcements are queued, the GUI thread's are delivered at once.
    ProgressQObject progress;
    std::vector<double> values;
    progress.signalPercentSet.connect([&](double p) { values.push_back(p); });
    constexpr int kSteps = 20000;
    std::atomic<int> counter{0};
    const auto work = [&] {
        for (int c = counter++; c <= kSteps; c = counter++)
            progress.setPercent(100.0 * c / kSteps);
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back(work);
    for (int c = counter++; c <= kSteps; c = counter++) {
        progress.setPercent(100.0 * c / kSteps);
        if (c % 64 == 0)
            QCoreApplication::processEvents();
    }
    for (std::thread& t : workers)
        t.join();
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(progress.getPercent(), 100.0);
    EXPECT_EQ(values.back(), 100.0);
}

TEST(ForvaniProgressQObject, GuiThreadChangesArriveAtOnce)
{
    ProgressQObject progress;
    ProgressQObject child(&progress, 0, 50, true);
    std::vector<std::string> seen;
    progress.signalPercentSet.connect([&](double p) { seen.push_back("p" + std::to_string(int(p))); });
    progress.signalTitleSet.connect([&](const std::string& t) { seen.push_back("t" + t); });
    progress.signalCancelled.connect([&] { seen.push_back("cancel"); });
    progress.signalMessageLogged.connect(
        [&](Progress::LogMessageType type, const std::string& t) { seen.push_back("log" + std::to_string(type) + t); });
    child.setPercent(40);
    progress.setTitle("T");
    child.logMessage(Progress::Error, "x");
    child.cancel();
    EXPECT_EQ(seen, (std::vector<std::string>{"p0", "p20", "tT", "log2x", "cancel"}));
}

TEST(ForvaniPostToGuiThread, QueuedPostNeverRunsInsidePost)
{
    PostToGuiThread* poster = PostToGuiThread::instance();
    int ran = 0;
    poster->post([&] { ++ran; }, false);
    poster->post([&] { ++ran; }, true);  // blocking from the GUI thread itself falls back to queued
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(waitForEvents([&] { return ran == 2; }));
}

TEST(ForvaniPostToGuiThread, BlockingPostFromAWorkerReturnsAfterTheRun)
{
    PostToGuiThread* poster = PostToGuiThread::instance();
    std::atomic<bool> ran{false};
    std::atomic<bool> ranBeforeReturn{false};
    std::atomic<bool> workerDone{false};
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        poster->post(
            [&] {
                ranOn = QThread::currentThread();
                ran = true;
            },
            true);
        ranBeforeReturn = ran.load();
        poster->post([] { throw std::runtime_error("posted failure"); }, true);  // logged, not fatal
        workerDone = true;
        QAbstractEventDispatcher::instance(qApp->thread())->wakeUp();
    });
    EXPECT_TRUE(waitForEvents([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_TRUE(ranBeforeReturn);
    EXPECT_EQ(ranOn, qApp->thread());
}
