#include <HalvornWizard/HVN_RunWithProgress.h>

#include <Forvani/ProgressDialog.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <thread>

namespace Halvic {

namespace {

std::function<std::int64_t()>& progressClock()
{
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t nowMicroseconds()
{
    if (progressClock())
        return progressClock()();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<int> inFlight{0};

constexpr auto kCheckInterval = std::chrono::milliseconds(100);

// Keeps the window's painting off while the worker may change what it shows.
class SuspendedUpdates {
public:
    explicit SuspendedUpdates(QWidget* parent)
        : window(parent ? parent->window() : nullptr), wasEnabled(window && window->updatesEnabled())
    {
        if (window)
            window->setUpdatesEnabled(false);
    }
    ~SuspendedUpdates()
    {
        if (window && wasEnabled)
            window->setUpdatesEnabled(true);
    }

private:
    QPointer<QWidget> window;
    bool wasEnabled;
};

}  // namespace

void setProgressClock(std::function<std::int64_t()> microseconds) { progressClock() = std::move(microseconds); }

int jobsInFlight() { return inFlight.load(); }

std::string runWithProgress(QWidget* parent, const std::string& title, const std::string& label, const HVN_Job& job,
                            std::shared_ptr<ProgressDialog>* dialogHolder, int showDelayMs)
{
    auto dialog = std::make_shared<ProgressDialog>(nullptr, QString::fromStdString(label), QString(), parent);
    dialog->setWindowTitle(QString::fromStdString(title));
    dialog->setWindowModality(Qt::ApplicationModal);
    // Closing a progress dialog cancels and hides it through the base's own connection; this one
    // has no cancel and must stay up until the job ends.
    // The base connects by signature, so it is undone by signature.
    QObject::disconnect(dialog.get(), SIGNAL(canceled()), dialog.get(), SLOT(cancel()));

    SuspendedUpdates suspended(parent);
    ++inFlight;

    // The worker posts to this object when the job has ended; posted events die with it, so a
    // late wake-up never reaches a finished wait.
    QObject waker;
    QEventLoop loop;
    // std::packaged_task keeps the job's exception with its own type.
    std::packaged_task<std::string()> task(job);
    std::future<std::string> future = task.get_future();
    std::thread worker([&task, &waker, &loop] {
        task();
        QMetaObject::invokeMethod(&waker, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });

    const std::int64_t start = nowMicroseconds();
    bool shown = false;
    auto ready = [&future] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };

    // First phase: no events; the wait on the future ends early when the job does.
    while (!ready()) {
        if ((nowMicroseconds() - start) / 1000 > showDelayMs) {
            dialog->show();
            shown = true;
            break;
        }
        future.wait_for(kCheckInterval);
    }

    // Second phase: the dialog is up and the GUI thread keeps painting and running timers; user
    // input waits until the job has ended. The timer checks the future at least every 100 ms.
    // Events are processed once as soon as the dialog is up, also when the job ends at that very
    // moment: what the dialog's showing started (its paint, a timer armed then) runs while the
    // job still counts as in flight.
    if (shown)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (shown && !ready()) {
        QTimer check;
        check.setInterval(kCheckInterval);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (ready())
                loop.quit();
        });
        check.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    worker.join();
    --inFlight;
    if (dialogHolder)
        *dialogHolder = dialog;
    dialog.reset();
    return future.get();
}

}  // namespace Halvic
