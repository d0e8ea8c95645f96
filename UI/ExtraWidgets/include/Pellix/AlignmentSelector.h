// A small square control in which the user drags an object to one of nine horizontal and nine
// vertical positions relative to a reference rectangle.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QRect>
#include <QWidget>

namespace Tessary {

class PELLIX_EXPORT AlignmentSelector : public QWidget {
    Q_OBJECT
public:
    // Fixed underlying types: a value from outside the three is defined and handled.
    enum VerticalPosition : int { Top = 0, Middle = 1, Bottom = 2 };
    enum HorizontalPosition : int { Left = 0, Center = 1, Right = 2 };

    // Which line of the object lies on which line of the reference.
    struct Alignment {
        Alignment() = default;
        Alignment(VerticalPosition inObjectVertical, HorizontalPosition inObjectHorizontal,
                  VerticalPosition inReferenceVertical, HorizontalPosition inReferenceHorizontal)
            : objectVertical(inObjectVertical), objectHorizontal(inObjectHorizontal),
              referenceVertical(inReferenceVertical), referenceHorizontal(inReferenceHorizontal)
        {
        }
        bool operator==(const Alignment& inOther) const
        {
            return objectVertical == inOther.objectVertical && objectHorizontal == inOther.objectHorizontal &&
                   referenceVertical == inOther.referenceVertical && referenceHorizontal == inOther.referenceHorizontal;
        }
        bool operator!=(const Alignment& inOther) const { return !(*this == inOther); }

        VerticalPosition objectVertical;
        HorizontalPosition objectHorizontal;
        VerticalPosition referenceVertical;
        HorizontalPosition referenceHorizontal;
    };

    // Horizontal and vertical index, each -4 to 4.
    struct Position {
        int horizontal = 0;
        int vertical = 0;
        bool operator==(const Position& inOther) const
        {
            return horizontal == inOther.horizontal && vertical == inOther.vertical;
        }
        bool operator!=(const Position& inOther) const { return !(*this == inOther); }
    };

    explicit AlignmentSelector(QWidget* inParent = nullptr);
    ~AlignmentSelector() override;

    QSize sizeHint() const override { return {60, 60}; }
    QSize minimumSizeHint() const override { return {60, 60}; }

    Alignment GetAlignment() const;
    void SetAlignment(Alignment inAlignment);
    void Clear();
    bool IsClear() const { return m_cleared; }
    bool IsHorizontalInPositiveDirection() const;
    bool IsVerticalInPositiveDirection() const;
    Position GetPosition() const { return m_position; }
    QRect ReferenceRect() const;
    QRect ObjectRect(Position inPosition) const;

signals:
    void AlignmentChanged();
    void EditingDone();

protected:
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void mouseMoveEvent(QMouseEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    void ComputeSizes();
    QPoint Anchor(Position inPosition) const;
    void Follow(QPoint inPoint);
    void MoveTo(Position inPosition);

    bool m_cleared = false;
    Position m_position;
    int m_referenceWidth = 0;
    int m_referenceHeight = 0;
    int m_objectWidth = 0;
    int m_objectHeight = 0;
};

}  // namespace Tessary
