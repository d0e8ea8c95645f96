// Progress notifications re-emitted as Qt signals and delivered on the owning thread.
#include "Forvani/ProgressQObject.h"

#include <Lembrac/SignalForwarder.h>

#include <QMetaType>

namespace {
void registerTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<Progress::LogMessageType>("Progress::LogMessageType");
        sigfwd::impl::register_type_name(typeid(Progress::LogMessageType), "Progress::LogMessageType");
        return true;
    }();
    (void)registered;
}
}  // namespace

ProgressQObject::ProgressQObject(QObject* parent) : QObject(parent), Progress() { makePrivateConnections(); }

ProgressQObject::ProgressQObject(Progress* parent) : QObject(nullptr), Progress(parent) { makePrivateConnections(); }

ProgressQObject::ProgressQObject(Progress* parent, double start, double end, bool propagateMessages)
    : QObject(nullptr), Progress(parent, start, end, propagateMessages)
{
    makePrivateConnections();
}

ProgressQObject::~ProgressQObject() = default;

void ProgressQObject::makePrivateConnections()
{
    registerTypes();
    // The forwarders are children of this object: emitted here they run at once, emitted on
    // another thread they are queued to this object's thread.
    sigfwd::connect_to_function<void(double)>(this, SIGNAL(_signalPercentSet(double)),
                                              [this](double p) { _onPercentSet(p); });
    sigfwd::connect_to_function<void(std::string)>(this, SIGNAL(_signalMessageSet(std::string)),
                                                   [this](const std::string& m) { _onMessageSet(m); });
    sigfwd::connect_to_function<void(std::string)>(this, SIGNAL(_signalTitleSet(std::string)),
                                                   [this](const std::string& t) { _onTitleSet(t); });
    sigfwd::connect_to_function<void()>(this, SIGNAL(_signalCancelled()), [this] { _onCancelled(); });
    sigfwd::connect_to_function<void(Progress::LogMessageType, std::string)>(
        this, SIGNAL(_signalMessageLogged(Progress::LogMessageType, std::string)),
        [this](Progress::LogMessageType type, const std::string& text) { _onMessageLogged(type, text); });
}

void ProgressQObject::doSignalTitleSet(const std::string& title) { emit _signalTitleSet(title); }
void ProgressQObject::doSignalPercentSet(double percent) { emit _signalPercentSet(percent); }
void ProgressQObject::doSignalMessageSet(const std::string& message) { emit _signalMessageSet(message); }
void ProgressQObject::doSignalCancelled() { emit _signalCancelled(); }
void ProgressQObject::doSignalMessageLogged(LogMessageType type, const std::string& text)
{
    emit _signalMessageLogged(type, text);
}

void ProgressQObject::_onPercentSet(double percent)
{
    // A value set on this thread arrives at once, values of other threads through the queue:
    // one overtaken by a higher value is not announced any more.
    if (percent < lastAnnouncedPercent)
        return;
    lastAnnouncedPercent = percent;
    signalPercentSet(percent);
}
void ProgressQObject::_onMessageSet(const std::string& message) { signalMessageSet(message); }
void ProgressQObject::_onTitleSet(const std::string& title) { signalTitleSet(title); }
void ProgressQObject::_onCancelled() { signalCancelled(); }
void ProgressQObject::_onMessageLogged(LogMessageType type, const std::string& text) { signalMessageLogged(type, text); }
