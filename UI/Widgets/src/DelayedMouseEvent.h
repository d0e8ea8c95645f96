// A stored copy of a mouse event that the list view delivers later; its QObject part parents the
// timer that waits for it.
#pragma once

#include <QMouseEvent>
#include <QObject>

class DelayedMouseEvent : public QMouseEvent, public QObject {
public:
    explicit DelayedMouseEvent(const QMouseEvent* event)
        : QMouseEvent(event->type(), QPointF(event->pos()), QPointF(event->globalPos()), event->button(),
                      event->buttons(), event->modifiers())
    {
    }
};
