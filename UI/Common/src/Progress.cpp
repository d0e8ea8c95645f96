// The progress rules: accepted percents, parent mapping, message propagation and cancelling.
#include "Jubrell/Progress.h"

#include <cmath>

Progress::Progress() : parent(nullptr), rangeStart(0.0), rangeEnd(0.0), propagateMessages(false) {}

Progress::Progress(Progress* parentProgress)
    : parent(parentProgress), rangeStart(parentProgress ? parentProgress->getPercent() : 0.0), rangeEnd(100.0),
      propagateMessages(true)
{
}

Progress::Progress(Progress* parentProgress, double start, double end, bool propagate)
    : parent(parentProgress), rangeStart(start), rangeEnd(end), propagateMessages(propagate)
{
}

Progress::~Progress() = default;

void Progress::setTitle(const std::string& newTitle)
{
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        if (title == newTitle)
            return;
        title = newTitle;
    }
    doSignalTitleSet(newTitle);
}

void Progress::getTitle(std::string& out) const
{
    std::lock_guard<std::mutex> lock(valueMutex);
    out = title;
}

void Progress::setPercent(double p)
{
    // Stored and announced under one lock, so threads sharing this progress announce in the
    // order they stored: the values announced never go backwards and the last is the stored one.
    std::lock_guard<std::recursive_mutex> announcing(announceMutex);
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        if (!(p <= 100.0))  // also refuses NaN
            return;
        if (p < percent && (percentSetOnce || p < 0.0))
            return;
        first = !percentSetOnce;
        percent = p;
        percentSetOnce = true;
    }
    if (Progress* up = parent.load())
        up->setPercent(rangeStart + (rangeEnd - rangeStart) * p / 100.0);
    if (first && p > 0.0)
        doSignalPercentSet(0.0);
    doSignalPercentSet(p);
}

double Progress::getPercent() const
{
    std::lock_guard<std::mutex> lock(valueMutex);
    return percent;
}

void Progress::setMessage(const std::string& newMessage)
{
    {
        std::lock_guard<std::mutex> lock(valueMutex);
        if (message == newMessage)
            return;
        message = newMessage;
    }
    Progress* up = parent.load();
    if (up && propagateMessages)
        up->setMessage(newMessage);
    doSignalMessageSet(newMessage);
}

void Progress::getMessage(std::string& out) const
{
    std::lock_guard<std::mutex> lock(valueMutex);
    out = message;
}

void Progress::cancel()
{
    if (cancelled.exchange(true))
        return;
    if (Progress* up = parent.load())
        up->cancel();
    doSignalCancelled();
}

bool Progress::isCancelled() const
{
    for (const Progress* p = this; p; p = p->parent.load()) {
        if (p->cancelled.load())
            return true;
    }
    return false;
}

void Progress::logMessage(LogMessageType type, const std::string& text) { getRoot()->doSignalMessageLogged(type, text); }

bool Progress::disconnectParent() { return parent.exchange(nullptr) != nullptr; }

Progress* Progress::getRoot()
{
    Progress* p = this;
    while (Progress* up = p->parent.load())
        p = up;
    return p;
}

boost::signals2::signal<void()>& Progress::getSignalCancelled() { return getRoot()->signalCancelled; }

void Progress::doSignalTitleSet(const std::string& text) { signalTitleSet(text); }
void Progress::doSignalPercentSet(double value) { signalPercentSet(value); }
void Progress::doSignalMessageSet(const std::string& text) { signalMessageSet(text); }
void Progress::doSignalCancelled() { signalCancelled(); }
void Progress::doSignalMessageLogged(LogMessageType type, const std::string& text) { signalMessageLogged(type, text); }
