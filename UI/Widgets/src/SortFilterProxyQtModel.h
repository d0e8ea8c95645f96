// The proxy between the framework's item models and the Qt views: filters through a
// FilterDelegate, sorts through the column delegates, a sort function or the source order, and in
// a grouped list keeps groups together, collapses groups to their first row and writes the group
// marks that the list view paints.
#pragma once

#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/FilterDelegate.h>
#include <Lembrac/GroupColumnDelegate.h>
#include <Lembrac/ItemGrouper.h>
#include <Lembrac/Lembrac_export.h>

#include <QSortFilterProxyModel>

#include <boost/function.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QAbstractItemView;

class LEMBRAC_EXPORT SortFilterProxyQtModel : public QSortFilterProxyModel {
public:
    using SortFunction = boost::function<bool(const QModelIndex&, const QModelIndex&)>;

    // The owner view is the parent. A grouping owner (the list view) has its rows marked by group;
    // its model may be a further proxy stacked on this one.
    explicit SortFilterProxyQtModel(QAbstractItemView* owner, bool groupingListView = false);
    ~SortFilterProxyQtModel() override;

    // Stored only; the caller re-filters.
    void setFilterDelegate(std::shared_ptr<FilterDelegate> filter) { filterDelegate = std::move(filter); }
    std::shared_ptr<FilterDelegate> getFilterDelegate() const { return filterDelegate; }
    void setItemGrouper(std::shared_ptr<ItemGrouper> grouper) { itemGrouper = std::move(grouper); }
    void setColumnDelegates(const std::vector<std::shared_ptr<ColumnDelegate>>& delegates);
    // Stored; setRowOrderFunction or a use of the function switches it on.
    void setSortFunction(SortFunction function) { sortFunction = std::move(function); }
    // Whether the grouping view lets the user collapse groups now.
    void setAllowToggleGroups(bool allow) { allowToggleGroups = allow; }

    void applySortFunction();
    void reapplySort();
    void reapplyFilter();
    void updateGroups();
    void setHideCollapsedRows(bool hide);
    void toggleGroupCollapsed(const std::string& groupId);
    void toggleAllGroupsCollapsed(const std::string& groupId);
    bool isGroupCollapsed(const std::string& groupId) const { return collapsedGroups.count(groupId) != 0; }
    // false: order by source row until the next column sort drops it; true: drop it on that sort.
    void setRowOrderFunction(bool dropOnNextSort);
    bool usesCustomOrder() const;
    // Set by the views around a user's edit: then column delegates may veto check-state changes.
    void setUserEditInProgress(bool inProgress) { userEditInProgress = inProgress; }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool isGroupedSource() const;

    std::shared_ptr<FilterDelegate> filterDelegate;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    Qt::SortOrder groupSortOrder = Qt::AscendingOrder;
    std::shared_ptr<ItemGrouper> itemGrouper;
    std::set<std::string> collapsedGroups;
    QAbstractItemView* ownerView;
    bool grouping;
    std::vector<std::shared_ptr<ColumnDelegate>> columnDelegates;
    std::shared_ptr<GroupColumnDelegate> groupColumnDelegate;
    bool hideCollapsedRows = true;
    bool naturalOrder = false;
    bool useSortFunction = false;
    bool dropSortFunctionOnSort = true;
    int sortColumn = -1;
    bool userEditInProgress = false;
    bool allowToggleGroups = true;
    SortFunction sortFunction;
};
