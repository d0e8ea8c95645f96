#include "SortFilterProxyQtModel.h"

#include <Lembrac/ItemHolder.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/ListQtModel.h>
#include <Lembrac/WidgetStyle.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>

SortFilterProxyQtModel::SortFilterProxyQtModel(QAbstractItemView* owner, bool groupingListView)
    : QSortFilterProxyModel(owner), ownerView(owner), grouping(groupingListView)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

SortFilterProxyQtModel::~SortFilterProxyQtModel() = default;

void SortFilterProxyQtModel::setColumnDelegates(const std::vector<std::shared_ptr<ColumnDelegate>>& delegates)
{
    columnDelegates = delegates;
    groupColumnDelegate.reset();
    for (const auto& delegate : columnDelegates) {
        if (delegate && delegate->isGroup()) {
            groupColumnDelegate = std::dynamic_pointer_cast<GroupColumnDelegate>(delegate);
            break;
        }
    }
}

bool SortFilterProxyQtModel::isGroupedSource() const
{
    const auto* list = dynamic_cast<const ListQtModel*>(sourceModel());
    return list && list->isGroupedList();
}

bool SortFilterProxyQtModel::usesCustomOrder() const { return naturalOrder || (useSortFunction && sortFunction); }

void SortFilterProxyQtModel::sort(int column, Qt::SortOrder order)
{
    if (dropSortFunctionOnSort)
        useSortFunction = false;
    sortColumn = column;
    // The natural order stays in force until a column sort: Qt re-sorts rows that a filter
    // change lets in with lessThan long after this call.
    naturalOrder = column < 0;
    const int used = column < 0 ? 0 : column;
    sortOrder = order;
    if (column >= 0 && column < static_cast<int>(columnDelegates.size()) && columnDelegates[column] &&
        columnDelegates[column]->isGroup())
        groupSortOrder = order;
    // Qt skips a sort by its current column and order; the comparison may have changed since.
    if (QSortFilterProxyModel::sortColumn() == used && QSortFilterProxyModel::sortOrder() == order)
        invalidate();
    else
        QSortFilterProxyModel::sort(used, order);
    updateGroups();
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void SortFilterProxyQtModel::applySortFunction() { sort(-1, groupSortOrder); }

void SortFilterProxyQtModel::reapplySort()
{
    if (columnDelegates.empty())
        return;
    if (sortColumn >= 0 && sortColumn < static_cast<int>(columnDelegates.size()))
        sort(sortColumn, sortOrder);
    else
        sort(-1, groupSortOrder);
}

void SortFilterProxyQtModel::setRowOrderFunction(bool dropOnNextSort)
{
    if (dropOnNextSort) {
        dropSortFunctionOnSort = true;
        return;
    }
    sortFunction = [](const QModelIndex& left, const QModelIndex& right) { return left.row() < right.row(); };
    useSortFunction = true;
    dropSortFunctionOnSort = false;
}

bool SortFilterProxyQtModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!left.isValid())
        return right.isValid();
    if (!right.isValid())
        return false;
    const bool custom = usesCustomOrder();
    // In a custom order a stored function decides, also one that is not switched on for column sorts.
    const bool ordered = static_cast<bool>(sortFunction);
    if (custom && !itemGrouper)
        return ordered ? sortFunction(left, right) : left.row() < right.row();
    if (!columnDelegates.empty() && left.column() < static_cast<int>(columnDelegates.size())) {
        int r = LessThanUndecided;
        if (custom) {
            int groups = 0;
            if (groupColumnDelegate) {
                groups = groupColumnDelegate->compareGroups(left, right);
            } else {
                groups = QString::compare(left.data(Widgets::GroupTitleRole).toString(),
                                          right.data(Widgets::GroupTitleRole).toString(), Qt::CaseInsensitive);
            }
            if (groups < 0)
                return true;
            if (groups > 0)
                return false;
            if (ordered)
                r = sortFunction(left, right) ? 1 : 0;
            else
                r = left.row() < right.row() ? 1 : (left.row() == right.row() ? -1 : 0);
            // Qt reverses the whole order for a descending sort; reversing here too keeps the rows
            // of each group in ascending order.
            if (groupSortOrder == Qt::DescendingOrder) {
                if (r == 1)
                    return false;
                if (r == 0)
                    return true;
            }
        } else if (const auto& delegate = columnDelegates[left.column()]) {
            r = delegate->lessThan(left, right, sortOrder, groupSortOrder);
        }
        if (r != LessThanUndecided)
            return r == LessThanTrue;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

bool SortFilterProxyQtModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (hideCollapsedRows && (!filterDelegate || filterDelegate->isEmpty()) && grouping &&
        !columnDelegates.empty() && isGroupedSource() && !sourceParent.isValid()) {
        auto* list = static_cast<ListQtModel*>(sourceModel());
        if (sourceRow >= 0 && sourceRow < list->rowCount()) {
            const GroupedListItemHolder& holder = list->getGroupedListItemHolder(sourceRow);
            if (holder.group && collapsedGroups.count(holder.group->id))
                return (holder.groupItemFlags & Widgets::GroupCaptionRow) != 0;
        }
    }
    if (!filterDelegate)
        return true;
    return filterDelegate->filterAcceptsRow(sourceModel(), sourceRow, sourceParent);
}

bool SortFilterProxyQtModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole && userEditInProgress && value.toInt() != index.data(role).toInt() &&
        index.column() >= 0 && index.column() < static_cast<int>(columnDelegates.size()) &&
        columnDelegates[index.column()]) {
        const auto validate = columnDelegates[index.column()]->getValidateCheckStateCallBack();
        if (validate && !validate(index, value))
            return false;
    }
    return QSortFilterProxyModel::setData(index, value, role);
}

void SortFilterProxyQtModel::setHideCollapsedRows(bool hide)
{
    if (hide == hideCollapsedRows)
        return;
    hideCollapsedRows = hide;
    invalidateFilter();
}

void SortFilterProxyQtModel::toggleGroupCollapsed(const std::string& groupId)
{
    if (!itemGrouper)
        return;
    if (!collapsedGroups.erase(groupId))
        collapsedGroups.insert(groupId);
    invalidateFilter();
    reapplySort();
}

void SortFilterProxyQtModel::toggleAllGroupsCollapsed(const std::string& groupId)
{
    if (!itemGrouper)
        return;
    if (collapsedGroups.count(groupId))
        collapsedGroups.clear();
    else
        collapsedGroups = std::set<std::string>(itemGrouper->getGroups().begin(), itemGrouper->getGroups().end());
    invalidateFilter();
    reapplySort();
}

void SortFilterProxyQtModel::reapplyFilter()
{
    invalidateFilter();
    if (grouping && !columnDelegates.empty() && isGroupedSource()) {
        reapplySort();
        invalidateFilter();
        updateGroups();
    }
}

void SortFilterProxyQtModel::updateGroups()
{
    if (!grouping || !itemGrouper || !isGroupedSource())
        return;
    auto* list = static_cast<ListQtModel*>(sourceModel());
    const QAbstractProxyModel* outer = nullptr;
    if (ownerView && ownerView->model() != this) {
        outer = qobject_cast<const QAbstractProxyModel*>(ownerView->model());
        if (outer && outer->sourceModel() != this)
            outer = nullptr;
    }
    const int visible = outer ? outer->rowCount() : rowCount();
    const int rowHeight = Widgets::getDefaultListViewRowHeight();

    std::vector<GroupedListItemHolder*> visited;
    std::string previousId;
    int groupRows = 0;
    int iconRows = 0;
    for (int row = 0; row < visible; ++row) {
        QModelIndex here = outer ? outer->mapToSource(outer->index(row, 0)) : index(row, 0);
        const QModelIndex source = mapToSource(here);
        if (!source.isValid())
            continue;
        GroupedListItemHolder& holder = list->getGroupedListItemHolder(source.row());
        holder.groupItemFlags = 0;
        holder.groupIconSection = 0;
        const std::string id = holder.group ? holder.group->id : std::string();
        if (id != previousId) {
            holder.groupItemFlags |= Widgets::GroupCaptionRow;
            bool toggleable = allowToggleGroups;
            if (toggleable && outer)
                toggleable = outer->rowCount() == rowCount();
            else if (toggleable && filterDelegate)
                toggleable = filterDelegate->isEmpty();
            const bool placeholder = holder.item && itemGrouper->isPlaceHolderForEmptyGroup(*holder.item);
            if (toggleable || placeholder) {
                if (collapsedGroups.count(id) || placeholder)
                    holder.groupItemFlags |= Widgets::GroupCollapsedRow;
            } else {
                holder.groupItemFlags |= Widgets::GroupNotToggleable;
            }
            if (!visited.empty())
                visited.back()->groupItemFlags |= Widgets::GroupLastRow;
            groupRows = 1;
            const int iconHeight = itemGrouper->getGroupIcon(id).height();
            iconRows = (iconHeight + rowHeight - 1) / rowHeight;
        } else {
            ++groupRows;
        }
        previousId = id;
        visited.push_back(&holder);
        if (iconRows > 0 && groupRows == iconRows + 1) {
            for (int k = 0; k < iconRows; ++k)
                visited[visited.size() - iconRows + k]->groupIconSection = k + 1;
        }
    }
    if (!visited.empty())
        visited.back()->groupItemFlags |= Widgets::GroupLastRow;
}
