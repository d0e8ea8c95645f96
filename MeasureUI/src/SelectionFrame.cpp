#include "SelectionFrame.h"

#include <cmath>

#include <QPainter>

#include <Ivrolek/View.h>

#include "Patch.h"

namespace Measure {

namespace {

QPen framePen(Qt::GlobalColor colour, int width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

SelectionFrame::SelectionFrame(View* view, int style) : m_style(style), m_view(view)
{
    setZValue(2.0);
    setStyle(style);
}

bool SelectionFrame::rowSelection() const
{
    return m_view && m_view->selectionUnit() == View::SelectRow;
}

int SelectionFrame::outerWidth() const
{
    return !rowSelection() && m_style == 1 ? 2 : 4;
}

int SelectionFrame::inset() const
{
    return rowSelection() && m_style != 0 ? 1 : 2;
}

void SelectionFrame::setStyle(int style)
{
    prepareGeometryChange();
    m_style = style;
    m_redPen = framePen(Qt::red, 2);
    m_whitePen = framePen(Qt::white, outerWidth());
    m_blackPen = framePen(Qt::black, m_style != 0 ? 1 : 2);
    update();
}

void SelectionFrame::setPatches(const Patch* first, const Patch* last)
{
    if (!first)
        return;
    prepareGeometryChange();
    QRectF r = first->rect();
    if (rowSelection() && last)
        r = QRectF(first->rect().topLeft(), last->rect().bottomRight());
    setRect(r);
}

QPointF SelectionFrame::toItem(const QPointF& pixel) const
{
    return mapFromScene(m_view->viewportTransform().inverted().map(pixel));
}

QRectF SelectionFrame::enlarged(int d) const
{
    const QTransform toPixels = m_view->viewportTransform();
    const bool borders = m_view->showPatchBorders();
    const auto snap = [borders](const QPointF& p) {
        return borders ? QPointF(std::floor(p.x()), std::floor(p.y())) : QPointF(std::ceil(p.x()), std::ceil(p.y()));
    };
    QPointF tl = snap(toPixels.map(mapToScene(rect().topLeft())));
    QPointF br = snap(toPixels.map(mapToScene(rect().bottomRight())));
    tl -= QPointF(d, d);
    br += QPointF(d, d);
    if (borders)
        br += QPointF(1, 1);
    return QRectF(toItem(tl), toItem(br));
}

QRectF SelectionFrame::boundingRect() const
{
    // A frame whose view is gone keeps its own rectangle.
    if (!m_view)
        return rect();
    return enlarged(outerWidth() / 2 + inset());
}

double SelectionFrame::cornerSize() const
{
    return std::sqrt(m_view->scaling()) * (m_style == 0 ? 4.0 : 2.0);
}

void SelectionFrame::cornersInPixels(QPointF& tl, QPointF& tr, QPointF& bl, QPointF& br) const
{
    const QRectF r = enlarged(m_style == 0 ? inset() : 0);
    const QTransform toPixels = m_view->viewportTransform();
    tl = toPixels.map(mapToScene(r.topLeft()));
    tr = toPixels.map(mapToScene(r.topRight()));
    bl = toPixels.map(mapToScene(r.bottomLeft()));
    br = toPixels.map(mapToScene(r.bottomRight()));
}

std::vector<QLineF> SelectionFrame::cornerLines() const
{
    if (!m_view || rowSelection() || m_style == 1)
        return {};
    QPointF tl, tr, bl, br;
    cornersInPixels(tl, tr, bl, br);
    const double k = std::trunc(cornerSize());
    return {QLineF(tl, tl + QPointF(k, 0)), QLineF(tl, tl + QPointF(0, k)),
            QLineF(tr, tr + QPointF(-k, 0)), QLineF(tr, tr + QPointF(0, k)),
            QLineF(bl, bl + QPointF(k, 0)), QLineF(bl, bl + QPointF(0, -k)),
            QLineF(br, br + QPointF(-k, 0)), QLineF(br, br + QPointF(0, -k))};
}

void SelectionFrame::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_view)
        return;
    painter->setBrush(Qt::NoBrush);
    if (rowSelection()) {
        painter->setPen(m_redPen);
        painter->drawRect(rect());
        return;
    }
    if (m_style == 1) {
        QPointF tl, tr, bl, br;
        cornersInPixels(tl, tr, bl, br);
        const double k = cornerSize();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const auto squares = [&](double side, const QColor& colour) {
            const double s = std::trunc(side);
            const QPointF corners[4][2] = {{tl - QPointF(s, s), tl},
                                           {tr + QPointF(0, -s), tr + QPointF(s, 0)},
                                           {bl + QPointF(-s, 0), bl + QPointF(0, s)},
                                           {br, br + QPointF(s, s)}};
            for (const auto& c : corners)
                painter->fillRect(QRectF(toItem(c[0]), toItem(c[1])), colour);
        };
        squares(1.5 * k, Qt::white);
        squares(k, Qt::black);
        return;
    }
    std::vector<QLineF> lines = cornerLines();
    for (QLineF& line : lines)
        line = QLineF(toItem(line.p1()), toItem(line.p2()));
    painter->setPen(m_whitePen);
    painter->drawLines(lines.data(), static_cast<int>(lines.size()));
    painter->setPen(m_blackPen);
    painter->drawLines(lines.data(), static_cast<int>(lines.size()));
}

} // namespace Measure
