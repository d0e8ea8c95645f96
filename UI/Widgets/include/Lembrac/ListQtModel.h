// The Qt table model of the list view: rows are the items of a list, columns are column delegates
// that produce each cell's data, header, flags and edits. In grouped mode every row also carries
// its group and group layout marks, which the group roles hand out.
#pragma once

#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/GroupColumnDelegate.h>
#include <Lembrac/GroupId.h>
#include <Lembrac/ItemGrouper.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/ListQtModelBase.h>

#include <QAbstractTableModel>

#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ExtendedHeaderView;
class SortFilterProxyQtModel;

class LEMBRAC_EXPORT ListQtModel : public ListQtModelBase, public QAbstractTableModel {
public:
    enum Mode { PlainMode = 0, GroupedMode = 1 };

    using ColumnDelegates = std::vector<std::shared_ptr<ColumnDelegate>>;

    boost::signals2::signal<void(const ColumnDelegates&)> columnDelegatesChanging;  // the old ones
    boost::signals2::signal<void(const ColumnDelegates&)> columnDelegatesChanged;   // the new ones
    boost::signals2::signal<void(const std::shared_ptr<ItemGrouper>&)> itemGrouperChanged;

    // The mode is fixed for the model's life; values other than GroupedMode make a plain list.
    explicit ListQtModel(Mode mode = PlainMode);
    ~ListQtModel() override;

    // Replaces all columns; a vector holding an empty pointer is refused.
    void setColumnDelegates(const ColumnDelegates& delegates);
    const ColumnDelegates& getColumnDelegates() const { return columnDelegates; }
    // The first column whose delegate is the group column, or empty.
    std::shared_ptr<GroupColumnDelegate> getGroupColumnDelegate() const { return groupColumnDelegate; }
    // Grouped mode only; rows already present keep their group until updateItemHolder.
    void setItemGrouper(std::shared_ptr<ItemGrouper> grouper);
    std::shared_ptr<ItemGrouper> getItemGrouper() const { return itemGrouper; }
    bool isGroupedList() const { return grouped; }
    void setGreyOutDeprecatedAndMissingObjects(bool greyOut) { greyOutDeprecatedAndMissing = greyOut; }

    // A table: no rows and no columns under a valid parent.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    GroupedListItemHolder& getGroupedListItemHolder(int row);
    const GroupedListItemHolder& getGroupedListItemHolder(int row) const;

    std::shared_ptr<ItemHolder> makeItemHolder() const override;
    void initializeItemHolder(ItemHolder& holder) override;

private:
    friend class ColumnDelegate;
    friend class ExtendedHeaderView;
    friend class SortFilterProxyQtModel;
    friend class ItemModelTestAccess;  // the library's tests

    // Announces a change of the delegate's column over all rows.
    void forceUpdateColumn(ColumnDelegate* delegate);
    void setReturnEmptyHeaderData(bool value) { returnEmptyHeaderData = value; }

    const GroupId& getItemGroupForIndex(const QModelIndex& index) const;
    int getGroupItemFlagsForIndex(const QModelIndex& index) const;
    int getGroupIconSectionForIndex(const QModelIndex& index) const;
    int getCellDecorationFlagsForIndex(const QModelIndex& index) const;
    bool isCellIndex(const QModelIndex& index) const;

    bool greyOutDeprecatedAndMissing = true;
    ColumnDelegates columnDelegates;
    std::shared_ptr<GroupColumnDelegate> groupColumnDelegate;
    bool grouped = false;
    std::shared_ptr<ItemGrouper> itemGrouper;
    bool returnEmptyHeaderData = false;
    std::map<std::string, std::shared_ptr<GroupId>> groupCache;
};
