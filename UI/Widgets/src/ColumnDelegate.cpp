// The column delegate's defaults, cell data and edits, and the group-aware row comparison.
#include "Lembrac/ColumnDelegate.h"

#include "Lembrac/DummyColumnDelegate.h"
#include "Lembrac/GroupColumnDelegate.h"
#include "Lembrac/ListQtModel.h"
#include "Lembrac/TreeQtModel.h"

#include <vector>

ColumnDelegate::ColumnDelegate() = default;
ColumnDelegate::~ColumnDelegate() = default;

void ColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& itemFlags) const
{
    if (!index.isValid())
        return;
    if (!selectable)
        itemFlags &= ~Qt::ItemIsSelectable;
    if (editable)
        itemFlags |= Qt::ItemIsEditable;
    if (!enabled)
        itemFlags &= ~Qt::ItemIsEnabled;
    if (dragEnabled)
        itemFlags |= Qt::ItemIsDragEnabled;
    if (userCheckable)
        itemFlags |= Qt::ItemIsUserCheckable;
}

QVariant ColumnDelegate::headerData(int role) const
{
    if (role == Qt::DisplayRole)
        return title;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(titleAlignment);
    return QVariant();
}

bool ColumnDelegate::setData(QAbstractItemModel*, const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole)
        return editCheckStateCallBack ? editCheckStateCallBack(index, value) : false;
    if (role == Qt::EditRole)
        return editCallBack ? editCallBack(index, value) : false;
    return false;
}

QAbstractItemDelegate* ColumnDelegate::makeItemDelegate(QAbstractItemView*) const { return nullptr; }

bool ColumnDelegate::isGroup() const { return false; }

LessThanResult ColumnDelegate::lessThan(const QModelIndex& left, const QModelIndex& right, Qt::SortOrder sortOrder,
                                        Qt::SortOrder groupSortOrder) const
{
    if (parentListModels.empty())
        return doLessThan(left, right);
    const auto* list = dynamic_cast<const ListQtModel*>(left.model());
    if (!list || !list->isGroupedList())
        return doLessThan(left, right);
    int comparison = 0;
    if (const auto groupColumn = list->getGroupColumnDelegate())
        comparison = groupColumn->compareGroups(left, right);
    else
        comparison = left.data(Widgets::GroupTitleRole)
                         .toString()
                         .compare(right.data(Widgets::GroupTitleRole).toString(), Qt::CaseInsensitive);
    if (comparison == 0)
        return doLessThan(left, right);
    // A descending item sort reverses every answer; these cancel that for the groups, which
    // always follow the group order.
    const bool ascending = sortOrder == Qt::AscendingOrder;
    const bool groupsAscending = groupSortOrder == Qt::AscendingOrder;
    const bool less = comparison < 0 ? ascending == groupsAscending : ascending != groupsAscending;
    return less ? LessThanTrue : LessThanFalse;
}

QAbstractItemView::EditTriggers ColumnDelegate::doGetEditTriggers() const { return editTriggers; }

std::vector<HotSpotInfo> ColumnDelegate::getItemHotSpots(const QModelIndex&) const { return hotSpots; }

QVariant ColumnDelegate::getData(const QModelIndex& index, int role) const
{
    if (metaDataCallBack) {
        QVariant value = metaDataCallBack(index, role);
        if (value.isValid())
            return value;
    }
    return data(index, role);
}

void ColumnDelegate::setWidthHint(int width)
{
    widthHint = width;
    widthHintChanged(width);
}

void ColumnDelegate::setTitleIcon(const QPixmap& icon, int offset, Widgets::HEnd end)
{
    titleIcon = icon;
    titleIconOffset = offset;
    titleIconEnd = end;
}

QVariant ColumnDelegate::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole && backgroundBrush.style() != Qt::NoBrush)
        return backgroundBrush;
    if (role == Qt::ForegroundRole && textColor.isValid())
        return QBrush(textColor, Qt::SolidPattern);
    return QVariant();
}

LessThanResult ColumnDelegate::doLessThan(const QModelIndex&, const QModelIndex&) const { return LessThanUndecided; }

void ColumnDelegate::forceUpdateParentModels()
{
    // Copies: a model may let the delegate go while it repaints.
    const std::vector<ListQtModel*> lists(parentListModels.begin(), parentListModels.end());
    for (ListQtModel* list : lists)
        list->forceUpdateColumn(this);
    const std::vector<TreeQtModel*> trees(parentTreeModels.begin(), parentTreeModels.end());
    for (TreeQtModel* tree : trees)
        tree->forceUpdateColumn(this);
}

DummyColumnDelegate::DummyColumnDelegate(int width)
{
    setTitle(QString(""));
    if (width > 0)
        setWidthHint(width);
}

DummyColumnDelegate::~DummyColumnDelegate() = default;

QVariant DummyColumnDelegate::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && role == Qt::DisplayRole)
        return QString("");
    return QVariant();
}
