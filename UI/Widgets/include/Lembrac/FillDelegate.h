// Painters of the filler rows that a list view draws below its last item, so that alternating row
// colours and column lines continue to the bottom of the view.
#pragma once

#include <Lembrac/Lembrac_export.h>

class QAbstractItemView;
class QPainter;
class QRect;

class LEMBRAC_EXPORT FillDelegate {
public:
    explicit FillDelegate(QAbstractItemView* view);
    virtual ~FillDelegate();
    FillDelegate(const FillDelegate&) = delete;
    FillDelegate& operator=(const FillDelegate&) = delete;

    QAbstractItemView* getItemView() const { return itemView; }
    // Fills the cell with the view's base or alternate base colour; rows continue the item rows.
    virtual void paint(QPainter* painter, const QRect& rect, int row, int column);

private:
    QAbstractItemView* itemView;
};

// White with a very light line on the right, like the group column's cells.
class LEMBRAC_EXPORT GroupFillDelegate : public FillDelegate {
public:
    explicit GroupFillDelegate(QAbstractItemView* view);
    void paint(QPainter* painter, const QRect& rect, int row, int column) override;
};

// The plain fill with light lines on the sides of the mask: 1 top, 2 bottom, 4 left, 8 right.
class LEMBRAC_EXPORT LinesFillDelegate : public FillDelegate {
public:
    LinesFillDelegate(QAbstractItemView* view, int lineMask);
    void paint(QPainter* painter, const QRect& rect, int row, int column) override;

private:
    int lineMask;
};
