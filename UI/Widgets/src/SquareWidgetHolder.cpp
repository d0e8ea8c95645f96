// The square of the single-item layout and the holder around it.
#include "Lembrac/SquareWidgetHolder.h"

#include "SingleItemSquareLayout.h"

#include <QWidgetItem>

SingleItemSquareLayout::SingleItemSquareLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setSpacing(spacing);
}

SingleItemSquareLayout::SingleItemSquareLayout(int spacing)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setSpacing(spacing);
}

SingleItemSquareLayout::~SingleItemSquareLayout() { delete item; }

void SingleItemSquareLayout::addItem(QLayoutItem* newItem) { setItem(newItem); }

void SingleItemSquareLayout::setItem(QLayoutItem* newItem)
{
    if (item)
        return;
    replaceItem(newItem);
}

void SingleItemSquareLayout::setItemWidget(QWidget* widget)
{
    if (item)
        return;
    addChildWidget(widget);
    replaceItem(new QWidgetItem(widget));
}

QLayoutItem* SingleItemSquareLayout::replaceItem(QLayoutItem* newItem)
{
    QLayoutItem* previous = item;
    item = newItem;
    // Give the new item the stored square at once.
    const QRect rect = lastRect;
    lastRect = QRect();
    setGeometry(rect);
    invalidate();
    return previous;
}

QLayoutItem* SingleItemSquareLayout::takeItem()
{
    QLayoutItem* taken = item;
    item = nullptr;
    invalidate();
    return taken;
}

QLayoutItem* SingleItemSquareLayout::itemAt(int index) const { return index == 0 ? item : nullptr; }
QLayoutItem* SingleItemSquareLayout::takeAt(int index) { return index == 0 ? takeItem() : nullptr; }

QSize SingleItemSquareLayout::sizeHint() const { return item ? item->minimumSize() : QSize(); }
QSize SingleItemSquareLayout::minimumSize() const { return item ? item->minimumSize() : QSize(); }

void SingleItemSquareLayout::setGeometry(const QRect& rect)
{
    if (!item || rect == lastRect)
        return;
    lastRect = rect;
    const int w = rect.width();
    const int h = rect.height();
    // The common contents margin, -1 when the four differ.
    const QMargins margins = contentsMargins();
    const bool uniform = margins.left() == margins.top() && margins.left() == margins.right() &&
                         margins.left() == margins.bottom();
    const int m = uniform ? margins.left() : -1;
    const int side = h < w ? h - m : w - m;
    // Centred positions count from (0, 0), not from the rectangle's corner.
    int x = w - w / 2 - side / 2;
    int y = h - h / 2 - side / 2;
    x = x > 0 ? x : 0;
    y = y > 0 ? y : 0;
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignLeft)
        x = rect.left();
    else if (align & Qt::AlignRight)
        x = rect.left() + w - side;
    if (align & Qt::AlignTop)
        y = rect.top();
    else if (align & Qt::AlignBottom)
        y = rect.top() + h - side;
    square = QRect(x, y, side, side);
    item->setGeometry(square);
    QLayout::setGeometry(rect);
}

SquareWidgetHolder::SquareWidgetHolder(QWidget* parent, int margin, const Qt::Alignment& alignment)
    : QWidget(parent), squareLayout(new SingleItemSquareLayout(this, -1))
{
    squareLayout->setContentsMargins(margin, margin, margin, margin);
    squareLayout->setAlignment(alignment);
}

SquareWidgetHolder::~SquareWidgetHolder() = default;

void SquareWidgetHolder::setWidget(QWidget* newWidget)
{
    if (widget) {
        squareLayout->removeWidget(widget);
        widget = nullptr;
    }
    if (newWidget) {
        widget = newWidget;
        squareLayout->setItemWidget(newWidget);
    }
}
