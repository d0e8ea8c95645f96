// The modal progress window: follows a Progress (percent, message, title) and turns the user's
// cancel into Progress::cancel; without a Progress it shows a busy indicator.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QProgressDialog>

#include <atomic>
#include <memory>
#include <string>

class Progress;
class ScopedConnection;

class FORVANI_EXPORT ProgressDialog : public QProgressDialog {
public:
    // The base's own cancel button and its handling stay.
    ProgressDialog(Progress* progress, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // A cancel button exists only when cancelText is not empty; Escape and closing cancel only then.
    ProgressDialog(Progress* progress, const QString& labelText, const QString& cancelText, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~ProgressDialog() override;

    // The title every new dialog starts with, the cancel text the task runners use and the label
    // shown once the user cancelled; one each for the process.
    static void setStaticWindowTitle(const QString& title);
    static void setCancelText(const QString& text);
    static const QString& getCancelText();
    static void setCancellingText(const std::string& text);

    void setShowBusyIndicator();
    // When on, every change also processes pending events at once.
    void setForceUpdates(bool on) { forceUpdates = on; }
    // Waits up to ms milliseconds (less when the progress reaches 100 % or is cancelled), then
    // shows the dialog unless the progress is done. The wait sleeps; it processes no events.
    void showLater(int ms);

    bool isCancelling() const { return cancelling; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void initialize();
    void connectSignals();
    void onPercentSet(double percent);
    void onMessageSet(const std::string& message);
    void onTitleSet(const std::string& title);
    void onCancelButtonClicked();
    void startCancelling();

    Progress* progress;
    bool forceUpdates = false;
    bool hasCancelButton = false;
    bool cancelling = false;
    std::atomic<bool> updating{false};
    std::atomic<int> pendingPercent{0};
    std::shared_ptr<ScopedConnection> percentConnection;
    std::shared_ptr<ScopedConnection> messageConnection;
    std::shared_ptr<ScopedConnection> titleConnection;
};
