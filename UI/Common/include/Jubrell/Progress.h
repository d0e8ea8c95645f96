// Hierarchical progress of long jobs: percent, message, title, cancelling and a log channel,
// each change announced through a signal. A child maps its 0 to 100 into a range of its parent.
#pragma once

#include <Jubrell/Jubrell_export.h>

#include <boost/signals2/signal.hpp>

#include <atomic>
#include <mutex>
#include <string>

class JUBRELL_EXPORT Progress {
public:
    // Forwarded unchanged; the users of the log channel give the values their meaning.
    enum LogMessageType : int { Info = 0, Warning = 1, Error = 2 };

    // A root: no parent, range 0 to 0, messages not propagated.
    Progress();
    // A child covering the parent's current percent (0 without parent) to 100, messages propagated.
    explicit Progress(Progress* parent);
    Progress(Progress* parent, double start, double end, bool propagateMessages);
    virtual ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void setTitle(const std::string& title);
    void getTitle(std::string& title) const;
    // Values above 100 or not a number are ignored; once a value was accepted the percent never
    // decreases. The first accepted value above 0 is announced after a 0.
    void setPercent(double percent);
    double getPercent() const;
    void setMessage(const std::string& message);
    void getMessage(std::string& message) const;
    // Cancels this object and every ancestor; descendants see it through isCancelled.
    void cancel();
    bool isCancelled() const;
    // Sent through the root's log channel.
    void logMessage(LogMessageType type, const std::string& text);
    // Forgets the parent; true when there was one.
    bool disconnectParent();
    Progress* getRootProgress() { return getRoot(); }
    // The cancel signal of the root.
    boost::signals2::signal<void()>& getSignalCancelled();

    // Values are safe to read from any thread; the signals fire on the thread that made the change.
    boost::signals2::signal<void(const std::string&)> signalTitleSet;
    boost::signals2::signal<void(double)> signalPercentSet;
    boost::signals2::signal<void(const std::string&)> signalMessageSet;
    boost::signals2::signal<void()> signalCancelled;
    boost::signals2::signal<void(LogMessageType, const std::string&)> signalMessageLogged;

protected:
    Progress* getRoot();

    // Each emits its signal on the calling thread; a subclass may deliver elsewhere.
    virtual void doSignalTitleSet(const std::string& title);
    virtual void doSignalPercentSet(double percent);
    virtual void doSignalMessageSet(const std::string& message);
    virtual void doSignalCancelled();
    virtual void doSignalMessageLogged(LogMessageType type, const std::string& text);

private:
    std::atomic<Progress*> parent;
    const double rangeStart;
    const double rangeEnd;
    const bool propagateMessages;

    // Held over storing and announcing a percent; recursive, so a listener may set it again.
    std::recursive_mutex announceMutex;
    mutable std::mutex valueMutex;
    bool percentSetOnce = false;
    double percent = 0.0;
    std::string title;
    std::string message;
    std::atomic<bool> cancelled{false};
};
