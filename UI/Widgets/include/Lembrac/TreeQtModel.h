// The Qt item model of a hierarchy of tree nodes; column delegates turn each node's item into cell
// data. An index carries its node; the root stands for the invalid index; only column 0 has
// children.
#pragma once

#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/ItemQtModelBase.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/TreeNode.h>

#include <QAbstractItemModel>

#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

class ExtendedHeaderView;

class LEMBRAC_EXPORT TreeQtModel : public ItemQtModelBase, public QAbstractItemModel {
public:
    using ColumnDelegates = std::vector<std::shared_ptr<ColumnDelegate>>;

    boost::signals2::signal<void(const ColumnDelegates&)> columnDelegatesChanging;  // the old ones
    boost::signals2::signal<void(const ColumnDelegates&)> columnDelegatesChanged;   // the new ones

    TreeQtModel();
    ~TreeQtModel() override;

    std::shared_ptr<TreeNode> getRootNode() const { return rootNode; }
    // Replaces all columns; a vector holding an empty pointer is refused.
    void setColumnDelegates(const ColumnDelegates& delegates);
    void setColumnDelegate(std::shared_ptr<ColumnDelegate> delegate);
    ColumnDelegates getColumnDelegates() const { return columnDelegates; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    friend class ColumnDelegate;
    friend class ExtendedHeaderView;
    friend class TreeNode;
    friend class ItemModelTestAccess;  // the library's tests

    // Announces a change of the delegate's column over the top-level rows.
    void forceUpdateColumn(ColumnDelegate* delegate);
    void setReturnEmptyHeaderData(bool value) { returnEmptyHeaderData = value; }
    // The node of an index; the root for the invalid index.
    TreeNode* getTreeNode(const QModelIndex& index) const;
    QModelIndex nodeIndex(const TreeNode* node, int row, int column) const;

    std::shared_ptr<TreeNode> rootNode;
    ColumnDelegates columnDelegates;
    bool returnEmptyHeaderData = false;
};
