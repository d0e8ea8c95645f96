// The task runners: a worker thread per task, 100-ms looks at its future, and waits that block
// in the event loop (or sleep while no dialog is shown) instead of spinning.
#include "Forvani/TaskRunners.h"

#include "Forvani/ProgressDialog.h"
#include "Forvani/ProgressQObject.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <boost/thread/thread.hpp>

#include <chrono>
#include <future>
#include <thread>

namespace {

constexpr qint64 kLookIntervalNs = 101000000;  // more than 100 ms between looks
constexpr auto kPhaseOneStep = std::chrono::milliseconds(100);

// One task on its own worker thread. When the task ends, the waiting thread's event loop is woken.
class RunningTask {
public:
    explicit RunningTask(const VoidTask& task)
    {
        std::packaged_task<bool()> packaged([task] {
            task();  // an empty function throws boost::bad_function_call, kept in the future
            return true;
        });
        future = packaged.get_future();
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        worker = boost::thread([packaged = std::move(packaged), dispatcher]() mutable {
            packaged();
            if (dispatcher)
                dispatcher->wakeUp();
        });
    }
    ~RunningTask()
    {
        if (worker.joinable())
            worker.join();
    }

    bool ready() const { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Waits up to the time, waking early when the task ends.
    void waitFor(std::chrono::milliseconds time) const { future.wait_for(time); }
    // The task's result: its exception is thrown again here.
    void finish()
    {
        worker.join();
        future.get();
    }

private:
    std::future<bool> future;
    boost::thread worker;
};

// Looks at the task whenever more than 100 ms passed since the last look, until it is ready.
// With events, the thread blocks in the event loop between looks (a timer wakes it for the next
// look); without, it sleeps until the next look.
void waitWithLooks(const RunningTask& task, bool processEvents)
{
    QElapsedTimer lastLook;
    lastLook.start();
    QTimer lookTimer;
    if (processEvents) {
        lookTimer.setTimerType(Qt::PreciseTimer);
        lookTimer.start(static_cast<int>(kLookIntervalNs / 1000000));
    }
    for (;;) {
        if (lastLook.nsecsElapsed() >= kLookIntervalNs) {
            if (task.ready())
                return;
            lastLook.restart();
        }
        if (processEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(kLookIntervalNs - lastLook.nsecsElapsed()));
    }
}

void runBehindDialog(const std::shared_ptr<ProgressDialog>& dialog, const VoidTask& task,
                     std::shared_ptr<ProgressDialog>* dialogOut, int showDelay)
{
    RunningTask running(task);
    QElapsedTimer started;
    started.start();
    // Phase one, the dialog hidden: no events; the wait ends early when the task ends.
    while (!dialog->isVisible()) {
        if (running.ready())
            break;
        if (started.nsecsElapsed() / 1000000 > showDelay) {
            dialog->show();
            break;
        }
        running.waitFor(kPhaseOneStep);
    }
    // Phase two: events only while the dialog is shown.
    waitWithLooks(running, dialog->isVisible());
    if (dialogOut)
        *dialogOut = dialog;
    running.finish();
}

}  // namespace

void runVoidTask(ProgressQObject* /*progress*/, const VoidTask& task)
{
    RunningTask running(task);
    waitWithLooks(running, true);
    running.finish();
}

void runVoidTaskWithModalProgressDialog(QWidget* parent, ProgressQObject* progress, const VoidTask& task,
                                        bool showCancelButton, bool busy, std::shared_ptr<ProgressDialog>* dialogOut,
                                        int showDelay)
{
    auto dialog = std::make_shared<ProgressDialog>(progress, QString(),
                                                   showCancelButton ? ProgressDialog::getCancelText() : QString(),
                                                   parent);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (busy)
        dialog->setShowBusyIndicator();
    runBehindDialog(dialog, task, dialogOut, showDelay);
}

void runVoidTaskWithModalBusyDialog(QWidget* parent, const QString& windowTitle, const QString& labelText,
                                    const VoidTask& task, std::shared_ptr<ProgressDialog>* dialogOut, int showDelay)
{
    auto dialog = std::make_shared<ProgressDialog>(nullptr, labelText, QString(), parent);
    dialog->setWindowTitle(windowTitle);
    dialog->setWindowModality(Qt::ApplicationModal);
    runBehindDialog(dialog, task, dialogOut, showDelay);
}
