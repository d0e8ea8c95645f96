// One sample of the chart view's page: a rectangle comparing the screen colours of two
// measurement types, greyed out on request, with the sample's device values as tooltip.
#pragma once

#include <string>

#include <QBrush>
#include <QGraphicsRectItem>
#include <QObject>
#include <QPolygonF>

#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/LayoutTypes.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/Values.h>

namespace Measure {

class View;

class IVROLEK_EXPORT Patch : public QObject, public QGraphicsRectItem {
    Q_OBJECT
    Q_PROPERTY(int positionX READ positionX)
    Q_PROPERTY(int positionY READ positionY)

public:
    // greyState: 1 greyed out, 2 greyed out while colour2 is empty, other values normal.
    Patch(View* view, const PatchDimensions& dimensions, const Position& position, const Sample& sample,
          const RGBValue& colour1, const RGBValue& colour2, int viewMode, int greyState, bool showBorder,
          const std::string& inkLetters);

    void setColours(const RGBValue& colour1, const RGBValue& colour2);
    bool isGreyedOut() const;
    // The bar filling the gap right of the patch; the caller adds it to the scene.
    QGraphicsRectItem* createGapBar();

    const Position& position() const { return m_position; }
    int positionX() const { return static_cast<int>(m_position.x()); }
    int positionY() const { return static_cast<int>(m_position.y()); }
    const QBrush& upperLeftBrush() const { return m_upperLeftBrush; }
    const QBrush& lowerRightBrush() const { return m_lowerRightBrush; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void updateAppearance();

    View* m_view;
    PatchDimensions m_dimensions;
    Position m_position;
    RGBValue m_colour1;
    RGBValue m_colour2;
    int m_viewMode;
    int m_greyState;
    bool m_showBorder;
    QPolygonF m_upperLeft;
    QPolygonF m_lowerRight;
    QBrush m_upperLeftBrush;
    QBrush m_lowerRightBrush;
    QGraphicsRectItem* m_gapBar = nullptr;
};

} // namespace Measure
