// The task runners with real worker threads, held and released by latches.
#include <Forvani/ProgressDialog.h>
#include <Forvani/ProgressQObject.h>
#include <Forvani/TaskRunners.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <boost/function.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>

namespace {

// Sees every progress dialog that is shown and may act on it.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void(ProgressDialog*)> action = {}) : action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = dynamic_cast<ProgressDialog*>(object)) {
                ++shows;
                shownAfterMs = clock.elapsed();
                if (action)
                    action(dialog);
            }
        }
        return false;
    }
    int shows = 0;
    qint64 shownAfterMs = -1;
    QElapsedTimer clock;

private:
    std::function<void(ProgressDialog*)> action;
};

}  // namespace

TEST(ForvaniRunner, HeldTaskShowsTheDialogAfterTheDelay)
{
    std::promise<void> latch;
    std::shared_future<void> released = latch.get_future().share();
    ShowWatcher watcher([&](ProgressDialog*) { latch.set_value(); });
    ProgressQObject progress;
    std::shared_ptr<ProgressDialog> dialog;
    watcher.clock.start();
    runVoidTaskWithModalProgressDialog(nullptr, &progress, [released] { released.wait(); }, false, false, &dialog, 150);
    EXPECT_EQ(watcher.shows, 1);
    EXPECT_GE(watcher.shownAfterMs, 150);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());  // handed out still shown
}

TEST(ForvaniRunner, TaskReleasedAtOnceNeverShowsTheDialog)
{
    ShowWatcher watcher;
    bool ran = false;
    runVoidTaskWithModalBusyDialog(nullptr, "Title", "Working", [&] { ran = true; }, nullptr, 1000);
    ProgressQObject progress;
    runVoidTaskWithModalProgressDialog(nullptr, &progress, [] {}, true, true, nullptr, 1000);
    EXPECT_TRUE(ran);
    EXPECT_EQ(watcher.shows, 0);
}

TEST(ForvaniRunner, ExceptionsReachTheCaller)
{
    std::shared_ptr<ProgressDialog> dialog;
    EXPECT_THROW(runVoidTaskWithModalBusyDialog(
                     nullptr, "Title", "Working", [] { throw std::runtime_error("boom"); }, &dialog, 0),
                 std::runtime_error);
    ASSERT_TRUE(dialog);  // filled before the exception was thrown again
    EXPECT_EQ(dialog->windowTitle(), "Title");
    EXPECT_EQ(dialog->labelText(), "Working");

    EXPECT_THROW(runVoidTask(nullptr, [] { throw std::logic_error("bad"); }), std::logic_error);
    EXPECT_THROW(runVoidTask(nullptr, VoidTask()), boost::bad_function_call);
}

TEST(ForvaniRunner, RunVoidTaskKeepsProcessingEvents)
{
    // The task waits until a timer of the GUI thread has fired: only event processing frees it.
    std::promise<void> latch;
    std::shared_future<void> released = latch.get_future().share();
    QTimer::singleShot(0, [&] { latch.set_value(); });
    runVoidTask(nullptr, [released] { released.wait(); });
    SUCCEED();
}

TEST(ForvaniRunner, CancelButtonReachesTheTask)
{
    ProgressDialog::setCancelText("Cancel");
    ProgressDialog::setCancellingText("Cancelling");
    ProgressQObject progress;
    std::promise<void> cancelled;
    std::shared_future<void> cancelSeen = cancelled.get_future().share();
    progress.signalCancelled.connect([&] { cancelled.set_value(); });
    ShowWatcher watcher([](ProgressDialog* dialog) {
        // Clicked from the event loop once the dialog is on screen.
        QTimer::singleShot(0, dialog, [dialog] {
            auto* button = dialog->findChild<QPushButton*>();
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
    });
    std::atomic<bool> taskSawCancel{false};
    std::shared_ptr<ProgressDialog> dialog;
    runVoidTaskWithModalProgressDialog(
        nullptr, &progress,
        [&, cancelSeen] {
            progress.setPercent(30);
            cancelSeen.wait();
            taskSawCancel = progress.isCancelled();
        },
        true, false, &dialog, 0);
    ProgressDialog::setCancelText(QString());
    EXPECT_TRUE(taskSawCancel);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isCancelling());
    EXPECT_EQ(dialog->labelText(), "Cancelling");
    EXPECT_EQ(dialog->value(), 30);
}

TEST(ForvaniRunner, EscapeOnTheActiveDialogReachesTheTask)
{
    ProgressDialog::setCancelText("Cancel");
    ProgressQObject progress;
    std::promise<void> cancelled;
    std::shared_future<void> cancelSeen = cancelled.get_future().share();
    progress.signalCancelled.connect([&] { cancelled.set_value(); });
    bool wasActive = false;
    bool escapeCancelled = false;
    ShowWatcher watcher([&](ProgressDialog* dialog) {
        // Pressed from the event loop once the dialog is on screen and active; when the key
        // cancels nothing the test cancels, so the task still ends.
        QTimer::singleShot(0, dialog, [&, dialog] {
            QApplication::setActiveWindow(dialog);
            wasActive = QTest::qWaitForWindowActive(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
            escapeCancelled = progress.isCancelled();
            if (!escapeCancelled)
                progress.cancel();
        });
    });
    std::atomic<bool> taskSawCancel{false};
    runVoidTaskWithModalProgressDialog(
        nullptr, &progress,
        [&, cancelSeen] {
            cancelSeen.wait();
            taskSawCancel = progress.isCancelled();
        },
        true, false, nullptr, 0);
    ProgressDialog::setCancelText(QString());
    EXPECT_TRUE(wasActive);
    EXPECT_TRUE(escapeCancelled);
    EXPECT_TRUE(taskSawCancel);
}
