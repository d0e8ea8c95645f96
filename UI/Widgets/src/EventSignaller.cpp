// The event filter behind EventSignaller.
#include "Lembrac/EventSignaller.h"

#include <utility>

EventSignaller::EventSignaller(QObject* watched, QEvent::Type type, std::function<void()> function)
    : QObject(watched), type(type), function(std::move(function))
{
    if (watched)
        watched->installEventFilter(this);
}

EventSignaller::~EventSignaller() = default;

EventSignaller* EventSignaller::create(QObject* watched, QEvent::Type type, std::function<void()> function)
{
    return new EventSignaller(watched, type, std::move(function));
}

bool EventSignaller::eventFilter(QObject* object, QEvent* event)
{
    if (object == parent() && event->type() == type && function)
        function();
    return false;
}
