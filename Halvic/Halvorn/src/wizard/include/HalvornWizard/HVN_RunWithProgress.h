// One long job of a wizard page on a worker thread while the GUI thread waits, behind a busy
// progress dialog once the job outlasts the show delay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ProgressDialog;
class QWidget;

namespace Halvic {

// The job's text: empty for success, else the localisation key of the error.
using HVN_Job = std::function<std::string()>;

// Runs the job on a worker thread and returns its text once it has ended; an exception the job
// throws is rethrown here unchanged. For the first showDelayMs the GUI thread processes no
// events; then the application-modal dialog (title, label, no cancel) shows and a local event
// loop without user input runs until the job ends. The parent's window does not repaint while
// the job runs. When dialogHolder is given it receives the dialog, else the dialog is destroyed.
std::string runWithProgress(QWidget* parent, const std::string& title, const std::string& label, const HVN_Job& job,
                            std::shared_ptr<ProgressDialog>* dialogHolder, int showDelayMs);

// The clock of the elapsed times in microseconds (tests); an empty function restores the
// steady clock.
void setProgressClock(std::function<std::int64_t()> microseconds);
// Jobs started by runWithProgress that have not returned yet.
int jobsInFlight();

}  // namespace Halvic
