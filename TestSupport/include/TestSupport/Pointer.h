// The pointer moved over a widget as the operator moves the mouse: mouse moves without a
// button, as the window system gives them to a scroll area's viewport (hovering a chart shows
// the patch's values).
#pragma once

class QAbstractScrollArea;
class QPoint;

namespace TestSupport {

// Rests the pointer on a point of the view's viewport, coming from the corner, so that the
// pointer moves wherever it was left.
void restPointerOnView(QAbstractScrollArea* view, const QPoint& at);
// The same onto the middle of the viewport.
void restPointerOnViewCentre(QAbstractScrollArea* view);
// The pointer moves over the view's viewport from one point to another in steps of a few pixels,
// as a hand moves the mouse, and rests there.
void movePointerAcrossView(QAbstractScrollArea* view, const QPoint& from, const QPoint& to);

} // namespace TestSupport
