// The progress dialog: following a progress, rounding, cancelling once, delayed showing.
#include "Forvani/ProgressDialog.h"

#include <Jubrell/Progress.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {
QString& staticWindowTitle()
{
    static QString title;
    return title;
}
QString& cancelText()
{
    static QString text;
    return text;
}
std::string& cancellingText()
{
    static std::string text;
    return text;
}
}  // namespace

ProgressDialog::ProgressDialog(Progress* followed, QWidget* parent, Qt::WindowFlags flags)
    : QProgressDialog(parent, flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint), progress(followed)
{
    initialize();
    connectSignals();
}

ProgressDialog::ProgressDialog(Progress* followed, const QString& labelText, const QString& cancel, QWidget* parent,
                               Qt::WindowFlags flags)
    : QProgressDialog(labelText, cancel, 0, 100, parent,
                      flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      progress(followed), hasCancelButton(!cancel.isEmpty())
{
    initialize();
    if (hasCancelButton) {
        auto* button = new QPushButton(cancel, this);
        setCancelButton(button);
        // The base connects the button to its own cancel; only ours may react.
        QObject::disconnect(button, nullptr, nullptr, nullptr);
        sigfwd::connect_to_function<void()>(button, SIGNAL(clicked()), [this] { onCancelButtonClicked(); });
        // Every cancel button the base installs brings an Escape shortcut; two of them make the
        // key ambiguous on an active dialog. Without them Escape reaches reject, which cancels.
        for (QShortcut* shortcut : findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
            if (shortcut->key() == QKeySequence(QKeySequence::Cancel))
                shortcut->setEnabled(false);
    } else {
        // An empty but non-null text would still give the base a button.
        setCancelButton(nullptr);
    }
    connectSignals();
}

ProgressDialog::~ProgressDialog()
{
    percentConnection.reset();
    messageConnection.reset();
    titleConnection.reset();
}

void ProgressDialog::setStaticWindowTitle(const QString& title) { staticWindowTitle() = title; }
void ProgressDialog::setCancelText(const QString& text) { cancelText() = text; }
const QString& ProgressDialog::getCancelText() { return cancelText(); }
void ProgressDialog::setCancellingText(const std::string& text) { cancellingText() = text; }

void ProgressDialog::initialize()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(staticWindowTitle());
    setAutoClose(false);
    setAutoReset(false);
    setMinimumSize(300, 100);
    updating = false;
    pendingPercent = 0;
    if (progress) {
        setRange(0, 100);
        std::string title;
        progress->getTitle(title);
        if (!title.empty())
            setWindowTitle(QString::fromUtf8(title.c_str()));
    } else {
        setShowBusyIndicator();
    }
}

void ProgressDialog::connectSignals()
{
    if (!progress)
        return;
    percentConnection =
        ScopedConnection::createShared(progress->signalPercentSet.connect([this](double p) { onPercentSet(p); }));
    messageConnection = ScopedConnection::createShared(
        progress->signalMessageSet.connect([this](const std::string& m) { onMessageSet(m); }));
    titleConnection = ScopedConnection::createShared(
        progress->signalTitleSet.connect([this](const std::string& t) { onTitleSet(t); }));
}

void ProgressDialog::setShowBusyIndicator()
{
    setMinimum(0);
    setMaximum(0);
}

void ProgressDialog::onPercentSet(double percent)
{
    pendingPercent = static_cast<int>(percent + 0.49999);
    if (updating.exchange(true))
        return;  // the running call picks the new value up
    int shown;
    do {
        shown = pendingPercent.load();
        setValue(shown);
        if (forceUpdates)
            QCoreApplication::processEvents();
    } while (pendingPercent.load() != shown);
    updating = false;
}

void ProgressDialog::onMessageSet(const std::string& message)
{
    setLabelText(QString::fromUtf8(message.c_str()));
    if (forceUpdates)
        QCoreApplication::processEvents();
}

void ProgressDialog::onTitleSet(const std::string& title)
{
    if (!title.empty())
        setWindowTitle(QString::fromUtf8(title.c_str()));
    if (forceUpdates)
        QCoreApplication::processEvents();
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    QProgressDialog::showEvent(event);
    if (progress) {
        onPercentSet(progress->getPercent());
        std::string message;
        progress->getMessage(message);
        onMessageSet(message);
    }
}

void ProgressDialog::reject()
{
    if (hasCancelButton)
        startCancelling();
}

void ProgressDialog::onCancelButtonClicked() { startCancelling(); }

void ProgressDialog::startCancelling()
{
    if (cancelling)
        return;
    cancelling = true;
    onMessageSet(cancellingText());
    // The button is hidden now and deleted from the event loop: this may run inside its own
    // clicked signal, whose forwarder is a child of the button.
    if (QPushButton* button = findChild<QPushButton*>()) {
        button->hide();
        QTimer::singleShot(0, this, [this] { setCancelButton(nullptr); });
    }
    if (progress)
        progress->cancel();
}

void ProgressDialog::showLater(int ms)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto done = [this] { return progress && (progress->getPercent() >= 100.0 || progress->isCancelled()); };
    // Sleeps in short steps instead of spinning; the progress values are safe to read from here.
    for (;;) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        if (elapsed.count() / 1000 > ms || done())
            break;
        const auto left = std::chrono::milliseconds(ms + 1) - elapsed;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(5)));
    }
    if (!(progress && progress->getPercent() >= 100.0))
        show();
}
