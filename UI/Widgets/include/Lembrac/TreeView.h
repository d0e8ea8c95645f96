// The framework's tree view: a QTreeView showing a TreeQtModel through a sort and filter proxy.
// Columns take their item delegate, width, resize mode, header icon and tooltip from the model's
// column delegates; rows keep the model's order until the user sorts by a column.
#pragma once

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/TreeQtModel.h>

#include <QItemSelection>
#include <QTreeView>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

#include <memory>

class ScopedConnection;
class SortFilterProxyQtModel;

class LEMBRAC_EXPORT TreeView : public QTreeView {
public:
    using SortFunction = boost::function<bool(const QModelIndex&, const QModelIndex&)>;

    // Every selectionChanged of the view's selection model.
    boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)> itemSelectionChanged;

    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // Shows the model through a new proxy, which starts without a filter.
    void setTreeQtModel(std::shared_ptr<TreeQtModel> model);
    std::shared_ptr<TreeQtModel> getTreeQtModel() const { return treeModel; }
    void setFilterDelegate(std::shared_ptr<FilterDelegate> filter);
    std::shared_ptr<FilterDelegate> getFilterDelegate() const;
    void setDefaultSortFunction(SortFunction function, Widgets::Apply apply);
    // Hides the sort indicator and orders by the sort function.
    void applyDefaultSortFunction();
    void showAllColumns(Widgets::SetSizeMode mode);

    QSize sizeHint() const override;

protected:
    // Only in the column delegate's edit triggers, or for a user-checkable column.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onColumnDelegatesChanging(const TreeQtModel::ColumnDelegates& delegates);
    void onColumnDelegatesChanged(const TreeQtModel::ColumnDelegates& delegates);
    void onFilterChanged();
    void onHeaderSectionClicked(int section);
    void setWidth(int width, Widgets::SetSizeMode mode);

    std::shared_ptr<TreeQtModel> treeModel;
    QItemSelectionModel* itemSelection = nullptr;
    std::shared_ptr<ScopedConnection> selectionConnection;
    std::shared_ptr<ScopedConnection> changingConnection;
    std::shared_ptr<ScopedConnection> changedConnection;
    SortFilterProxyQtModel* proxy;
    std::shared_ptr<ScopedConnection> filterConnection;
    std::shared_ptr<ScopedConnection> headerConnection;
    int widthHint = -1;
    int heightHint = -1;
};
