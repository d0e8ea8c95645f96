#include <Pellix/BalloonWidget.h>

#include "LibraryConstants.h"

#include <QBitmap>
#include <QPainter>

#include <algorithm>

namespace Tessary {

BalloonWidget::BalloonWidget(QWidget* inParent)
    : QWidget(inParent, Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::NoDropShadowWindowHint)
{
    setContentsMargins(10, 10, 10, 10);
    m_background = palette().color(QPalette::Window);
    QPalette clear = palette();
    clear.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, 0));
    setPalette(clear);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

BalloonWidget::~BalloonWidget() = default;

void BalloonWidget::SetTail(const QPoint& inPoint)
{
    const QPoint tail = mapFromParent(inPoint);
    if (tail == m_tail) return;
    m_tail = tail;
    UpdateShape();
}

void BalloonWidget::Reveal() { show(); }

void BalloonWidget::SetBackgroundColor(const QColor& inColor)
{
    m_background = inColor;
    update();
}

QPoint BalloonWidget::ClampedTail() const
{
    return {std::clamp(m_tail.x(), 0, width()), std::clamp(m_tail.y(), 0, height())};
}

BalloonWidget::TailSide BalloonWidget::GetTailSide() const
{
    const QRect r = contentsRect();
    const QPoint p = ClampedTail();
    const bool left = p.x() < r.left();
    const bool right = p.x() > r.right();
    if (p.y() < r.top()) return left ? TopLeft : right ? TopRight : Top;
    if (p.y() > r.bottom()) return left ? BottomLeft : right ? BottomRight : Bottom;
    return left ? Left : right ? Right : NoTail;
}

QPainterPath BalloonWidget::Outline(double inInset) const
{
    const double d = inInset;
    const QRectF body = QRectF(contentsRect()).adjusted(d + 0.5, d + 0.5, -(d + 0.5), -(d + 0.5));
    QPainterPath path;
    path.addRoundedRect(body, 7, 7);

    const TailSide side = GetTailSide();
    QPointF tip = ClampedTail();
    switch (side) {
    case Top: tip += {0, d}; break;
    case Right: tip += {-d, 0}; break;
    case Bottom: tip += {0, -d}; break;
    case Left: tip += {d, 0}; break;
    case TopLeft: tip += {d, d}; break;
    case TopRight: tip += {-d, d}; break;
    case BottomRight: tip += {-d, -d}; break;
    case BottomLeft: tip += {d, -d}; break;
    case NoTail: break;
    }
    // The base keeps 17 pixels from the body's ends; the lower bound wins when they cross.
    auto limit = [](double v, int low, int high) { return v < low ? double(low) : v > high ? double(high) : v; };
    const double x = limit(tip.x(), int(body.left() + 17), int(body.right() - 17));
    const double y = limit(tip.y(), int(body.top() + 17), int(body.bottom() - 17));

    QPolygonF tail;
    tail << tip;
    switch (side) {
    case Top: tail << QPointF(x + 10, body.top()) << QPointF(x - 10, body.top()); break;
    case Right: tail << QPointF(body.right(), y + 10) << QPointF(body.right(), y - 10); break;
    case Bottom: tail << QPointF(x + 10, body.bottom()) << QPointF(x - 10, body.bottom()); break;
    case Left: tail << QPointF(body.left(), y + 10) << QPointF(body.left(), y - 10); break;
    case TopLeft: tail << QPointF(body.left() + 10, body.top()) << QPointF(body.left(), body.top() + 10); break;
    case TopRight: tail << QPointF(body.right(), body.top() + 10) << QPointF(body.right() - 10, body.top()); break;
    case BottomRight:
        tail << QPointF(body.right() - 10, body.bottom()) << QPointF(body.right(), body.bottom() - 10);
        break;
    case BottomLeft: tail << QPointF(body.left(), body.bottom() - 10) << QPointF(body.left() + 10, body.bottom()); break;
    case NoTail: break;
    }
    if (tail.size() > 1) {
        QPainterPath triangle;
        triangle.addPolygon(tail);
        triangle.closeSubpath();
        path.addPath(triangle);
    }
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

void BalloonWidget::UpdateShape()
{
    m_shape = Outline(0);
    const QPainterPath clip = Outline(1);
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow()) continue;
        QBitmap mask(child->size());
        mask.clear();
        if (!mask.isNull()) {
            QPainter painter(&mask);
            painter.fillPath(clip.translated(-child->pos()), QBrush(Qt::color1));
            painter.end();
            child->setMask(mask);
        }
    }
    update();
}

void BalloonWidget::paintEvent(QPaintEvent* inEvent)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Constants::BalloonBorder(), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(QBrush(m_background, Qt::SolidPattern));
        painter.drawPath(m_shape);
    }
    QWidget::paintEvent(inEvent);
}

void BalloonWidget::resizeEvent(QResizeEvent* inEvent)
{
    QWidget::resizeEvent(inEvent);
    UpdateShape();
}

}  // namespace Tessary
