// The scroll area that shrinks to its content.
#include "Pellix/ScrollWidget.h"

#include <QEvent>

namespace Tessary {

ScrollWidget::ScrollWidget(QWidget* inParent) : QScrollArea(inParent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

ScrollWidget::~ScrollWidget() = default;

void ScrollWidget::SetScrollBarPolicy(Qt::ScrollBarPolicy inHorizontal, Qt::ScrollBarPolicy inVertical)
{
    setHorizontalScrollBarPolicy(inHorizontal);
    setVerticalScrollBarPolicy(inVertical);
}

void ScrollWidget::SetWidget(QWidget* inWidget)
{
    if (inWidget)
        inWidget->installEventFilter(this);
    setWidget(inWidget);
}

void ScrollWidget::ScrollToPoint(int inX, int inY) { ensureVisible(inX, inY, 20, 20); }

bool ScrollWidget::eventFilter(QObject* inWatched, QEvent* inEvent)
{
    if (inWatched != widget())
        return QScrollArea::eventFilter(inWatched, inEvent);
    const QEvent::Type type = inEvent->type();
    if (type == QEvent::LayoutRequest)
        updateGeometry();
    if (type == QEvent::LayoutRequest || type == QEvent::Resize)
        setMaximumSize(sizeHint());
    // The content handles the event here; returning its answer keeps it from a second delivery.
    return inWatched->event(inEvent);
}

QSize ScrollWidget::sizeHint() const
{
    const QWidget* content = widget();
    return content ? content->sizeHint() : QScrollArea::sizeHint();
}

}  // namespace Tessary
