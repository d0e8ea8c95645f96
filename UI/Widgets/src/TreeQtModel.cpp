// The tree's Qt item model: indexes that carry their nodes, cells from the column delegates.
#include "Lembrac/TreeQtModel.h"

#include "Lembrac/ItemViewTypes.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>

TreeQtModel::TreeQtModel() : rootNode(new TreeNode(this, std::shared_ptr<TreeNode>(), std::shared_ptr<ItemModel>()))
{
}

TreeQtModel::~TreeQtModel()
{
    for (const auto& delegate : columnDelegates)
        delegate->removedFromParentModel(this);
    // Nodes that somebody else still holds must not reach the model that goes now.
    rootNode->detachFromModel();
}

void TreeQtModel::setColumnDelegates(const ColumnDelegates& delegates)
{
    if (std::any_of(delegates.begin(), delegates.end(), [](const auto& delegate) { return !delegate; }))
        return;
    const ColumnDelegates incoming = delegates;
    columnDelegatesChanging(columnDelegates);
    for (const auto& delegate : columnDelegates)
        delegate->removedFromParentModel(this);
    if (!columnDelegates.empty()) {
        beginRemoveColumns(QModelIndex(), 0, static_cast<int>(columnDelegates.size()) - 1);
        columnDelegates.clear();
        endRemoveColumns();
    }
    if (!incoming.empty()) {
        beginInsertColumns(QModelIndex(), 0, static_cast<int>(incoming.size()) - 1);
        columnDelegates = incoming;
        endInsertColumns();
    }
    for (const auto& delegate : columnDelegates)
        delegate->addedToParentModel(this);
    columnDelegatesChanged(columnDelegates);
}

void TreeQtModel::setColumnDelegate(std::shared_ptr<ColumnDelegate> delegate)
{
    setColumnDelegates(ColumnDelegates{std::move(delegate)});
}

TreeNode* TreeQtModel::getTreeNode(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : rootNode.get();
}

QModelIndex TreeQtModel::nodeIndex(const TreeNode* node, int row, int column) const
{
    return createIndex(row, column, const_cast<TreeNode*>(node));
}

QModelIndex TreeQtModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    if (parent.isValid() && (parent.column() != 0 || parent.model() != this))
        return QModelIndex();
    const TreeNode* node = getTreeNode(parent);
    if (static_cast<unsigned int>(row) >= node->getChildCount())
        return QModelIndex();
    return nodeIndex(node->children[static_cast<std::size_t>(row)].get(), row, column);
}

QModelIndex TreeQtModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    const std::shared_ptr<TreeNode> parentNode = getTreeNode(index)->getParentNode();
    if (!parentNode || parentNode == rootNode)
        return QModelIndex();
    return parentNode->getModelIndex(0);
}

int TreeQtModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(getTreeNode(parent)->getChildCount());
}

int TreeQtModel::columnCount(const QModelIndex&) const { return static_cast<int>(columnDelegates.size()); }

QVariant TreeQtModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && getReturnEmptyDisplayData())
        return QString("");
    if (role == Qt::DecorationRole && getReturnEmptyDecorationData())
        return QVariant();
    if (!index.isValid() || index.model() != this)
        return QVariant();
    if (role == Widgets::ItemModelRole)
        return QVariant::fromValue(getTreeNode(index)->getItemModel());
    if (index.column() >= columnCount())
        return QVariant();
    QVariant value = columnDelegates[static_cast<std::size_t>(index.column())]->getData(index, role);
    // Selected rows show the picture unchanged rather than tinted.
    if (role == Qt::DecorationRole && value.userType() != QMetaType::QIcon && value.canConvert<QPixmap>()) {
        const QPixmap pixmap = value.value<QPixmap>();
        QIcon icon(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected, QIcon::Off);
        value = icon;
    }
    return value;
}

QVariant TreeQtModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && returnEmptyHeaderData)
        return QString("");
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
        return columnDelegates[static_cast<std::size_t>(section)]->headerData(role);
    return QVariant();
}

void TreeQtModel::forceUpdateColumn(ColumnDelegate* delegate)
{
    const int rows = static_cast<int>(rootNode->getChildCount());
    if (rows == 0)
        return;
    for (std::size_t column = 0; column < columnDelegates.size(); ++column) {
        if (columnDelegates[column].get() == delegate) {
            const int c = static_cast<int>(column);
            emit dataChanged(index(0, c), index(rows - 1, c), {});
            return;
        }
    }
}
