// Pointer moves over a scroll area's viewport.
#include "TestSupport/Pointer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace TestSupport {

namespace {

void movePointer(QWidget* viewport, const QPoint& at)
{
    QTest::mouseMove(viewport, at);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

} // namespace

void restPointerOnView(QAbstractScrollArea* view, const QPoint& at)
{
    QWidget* viewport = view->viewport();
    for (const QPoint& point : {QPoint(1, 1), at})
        movePointer(viewport, point);
    QApplication::processEvents();
}

void restPointerOnViewCentre(QAbstractScrollArea* view)
{
    restPointerOnView(view, view->viewport()->rect().center());
}

void movePointerAcrossView(QAbstractScrollArea* view, const QPoint& from, const QPoint& to)
{
    QWidget* viewport = view->viewport();
    const QPoint way = to - from;
    const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / 4);
    for (int step = 0; step <= steps; ++step)
        movePointer(viewport, from + way * step / steps);
    QApplication::processEvents();
}

} // namespace TestSupport
