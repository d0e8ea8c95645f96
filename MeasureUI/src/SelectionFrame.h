// The mark of the chart view's selected patch or row, drawn above every patch.
#pragma once

#include <vector>

#include <QGraphicsRectItem>
#include <QLineF>
#include <QPen>
#include <QPointer>

#include <Ivrolek/Ivrolek_export.h>

namespace Measure {

class Patch;
class View;

class IVROLEK_EXPORT SelectionFrame : public QGraphicsRectItem {
public:
    // style: 0 corner brackets around an enlarged rectangle, 1 corner squares, else thin brackets.
    SelectionFrame(View* view, int style);

    void setStyle(int style);
    // The first patch's rectangle, or with row selection the span from first to last.
    void setPatches(const Patch* first, const Patch* last);

    const QPen& redPen() const { return m_redPen; }
    const QPen& whitePen() const { return m_whitePen; }
    const QPen& blackPen() const { return m_blackPen; }
    // The eight corner lines of a patch selection in view pixels (empty for a row selection,
    // corner squares or a view that is gone).
    std::vector<QLineF> cornerLines() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool rowSelection() const;
    int outerWidth() const;
    int inset() const;
    // The frame rectangle grown by d view pixels, in item coordinates.
    QRectF enlarged(int d) const;
    // Corner length in whole view pixels.
    double cornerSize() const;
    void cornersInPixels(QPointF& tl, QPointF& tr, QPointF& bl, QPointF& br) const;
    QPointF toItem(const QPointF& pixel) const;

    int m_style;
    QPointer<View> m_view;
    QPen m_redPen;
    QPen m_whitePen;
    QPen m_blackPen;
};

} // namespace Measure
