// Wheel turns delivered as the mouse delivers them: to the window, which finds the widget
// under the pointer.
#pragma once

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

inline void wheelOver(QWidget* widget, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* window = widget->window();
    const QPoint local = widget->mapTo(window, widget->rect().center());
    QWheelEvent event(QPointF(local), QPointF(window->mapToGlobal(local)), QPoint(), angleDelta, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // Spontaneous like the window system's, so that an ignored turn goes on to the parent;
    // sending would clear the mark, notifying keeps it (as QTest does for keys).
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(window->windowHandle(), &event);
}

// One notch of a classic wheel: 120 eighths of a degree.
inline void wheelNotches(QWidget* widget, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    wheelOver(widget, QPoint(0, 120 * notches), modifiers);
}
