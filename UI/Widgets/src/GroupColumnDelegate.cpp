// The group column: its defaults, the caption on a group's first row and the group order.
#include "Lembrac/GroupColumnDelegate.h"

#include "Lembrac/GroupItemDelegate.h"
#include "Lembrac/WidgetStyle.h"
#include "Lembrac/WidgetText.h"

GroupColumnDelegate::GroupColumnDelegate()
{
    setWidthHint(Widgets::getDefaultGroupColumnWidth());
    setIsSelectable(true);
    setTitle(Widgets::localize("GROUP"));
    QPixmap transparent(16, 16);
    transparent.fill(QColor(0, 0, 0, 0));
    setTitleIcon(transparent, 4, Widgets::LeftEnd);
}

GroupColumnDelegate::~GroupColumnDelegate() = default;

QAbstractItemDelegate* GroupColumnDelegate::makeItemDelegate(QAbstractItemView*) const
{
    return new GroupItemDelegate;
}

LessThanResult GroupColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, Qt::SortOrder,
                                             Qt::SortOrder) const
{
    return compareGroups(left, right) < 0 ? LessThanTrue : LessThanFalse;
}

int GroupColumnDelegate::compareGroups(const QModelIndex& left, const QModelIndex& right) const
{
    return left.data(Widgets::GroupTitleRole)
        .toString()
        .compare(right.data(Widgets::GroupTitleRole).toString(), Qt::CaseInsensitive);
}

QVariant GroupColumnDelegate::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (index.data(Widgets::GroupItemFlagsRole).toInt() & Widgets::GroupCaptionRow)
            return index.model()->data(index, Widgets::GroupTitleRole).toString();
        return QString();
    }
    if (role == Qt::BackgroundRole)
        return QBrush(Qt::white, Qt::SolidPattern);
    return QVariant();
}
