#include <Lembrac/FillDelegate.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/WidgetStyle.h>

#include <QAbstractItemView>
#include <QPainter>

FillDelegate::FillDelegate(QAbstractItemView* view) : itemView(view) {}

FillDelegate::~FillDelegate() = default;

void FillDelegate::paint(QPainter* painter, const QRect& rect, int row, int)
{
    if (!itemView)
        return;
    const QPalette::ColorRole role =
        itemView->alternatingRowColors() && row % 2 == 1 ? QPalette::AlternateBase : QPalette::Base;
    const QPalette::ColorGroup group =
        itemView->hasFocus() && itemView->isEnabled() ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(rect, itemView->palette().brush(group, role));
}

GroupFillDelegate::GroupFillDelegate(QAbstractItemView* view) : FillDelegate(view) {}

void GroupFillDelegate::paint(QPainter* painter, const QRect& rect, int, int)
{
    painter->fillRect(rect, QBrush(Qt::white, Qt::SolidPattern));
    painter->save();
    painter->setPen(Widgets::getDefaultVeryLightLineColor());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}

LinesFillDelegate::LinesFillDelegate(QAbstractItemView* view, int lineMask) : FillDelegate(view), lineMask(lineMask) {}

void LinesFillDelegate::paint(QPainter* painter, const QRect& rect, int row, int column)
{
    FillDelegate::paint(painter, rect, row, column);
    if (lineMask == 0)
        return;
    painter->save();
    painter->setPen(Widgets::getDefaultLightLineColor());
    if (lineMask & Widgets::CellLineTop)
        painter->drawLine(rect.topLeft(), rect.topRight());
    if (lineMask & Widgets::CellLineBottom)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (lineMask & Widgets::CellLineLeft)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    if (lineMask & Widgets::CellLineRight)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}
