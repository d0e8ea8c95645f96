// A speech-balloon container: a rounded rectangle with a triangular tail pointing at a spot,
// on a transparent background, with its children clipped to the outline.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QPainterPath>
#include <QWidget>

namespace Tessary {

class PELLIX_EXPORT BalloonWidget : public QWidget {
public:
    enum TailSide { NoTail, Top, Right, Bottom, Left, TopLeft, TopRight, BottomRight, BottomLeft };

    explicit BalloonWidget(QWidget* inParent = nullptr);
    ~BalloonWidget() override;

    // The point is in the parent's coordinates.
    void SetTail(const QPoint& inPoint);
    void Reveal();

    QPoint GetTail() const { return m_tail; }
    TailSide GetTailSide() const;
    const QPainterPath& GetShape() const { return m_shape; }

protected:
    void SetBackgroundColor(const QColor& inColor);
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    QPoint ClampedTail() const;
    QPainterPath Outline(double inInset) const;
    void UpdateShape();

    QPoint m_tail;
    QPainterPath m_shape;
    QColor m_background;
};

}  // namespace Tessary
