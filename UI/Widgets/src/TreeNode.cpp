// Tree nodes: their items and children, and the row notifications of their changes.
#include "Lembrac/TreeNode.h"

#include "Lembrac/TreeQtModel.h"

#include <limits>
#include <utility>

TreeNode::TreeNode(TreeQtModel* model, const std::shared_ptr<TreeNode>& parent, std::shared_ptr<ItemModel> item)
    : model(model), parent(parent), item(std::move(item))
{
    connectItem();
}

TreeNode::TreeNode(TreeNode&& other) noexcept
    : std::enable_shared_from_this<TreeNode>(),
      parent(std::move(other.parent)),
      item(std::move(other.item)),
      children(std::move(other.children))
{
    other.itemConnection.disconnect();
    other.model = nullptr;
    other.children.clear();
    try {
        connectItem();
    } catch (...) {
        // The item refused the subscription: the node simply does not follow its changes.
    }
}

TreeNode::~TreeNode() = default;

void TreeNode::connectItem()
{
    boost::signals2::connection connection;
    if (item)
        item->connectChangedSignal([this](const ItemModel*) { onItemChanged(); }, connection);
    // Assigning to the scoped connection ends the subscription to an earlier item.
    itemConnection = connection;
}

void TreeNode::setItemModel(std::shared_ptr<ItemModel> newItem)
{
    if (newItem == item)
        return;
    item = std::move(newItem);
    connectItem();
    onItemChanged();
}

std::shared_ptr<TreeNode> TreeNode::getChildNodeAt(unsigned int position) const
{
    return position < children.size() ? children[position] : std::shared_ptr<TreeNode>();
}

std::shared_ptr<ItemModel> TreeNode::getChildItemAt(unsigned int position) const
{
    return position < children.size() ? children[position]->item : std::shared_ptr<ItemModel>();
}

std::shared_ptr<TreeNode> TreeNode::addChildItem(std::shared_ptr<ItemModel> childItem)
{
    return insertChildItemAt(std::move(childItem), getChildCount());
}

std::shared_ptr<TreeNode> TreeNode::insertChildItemAt(std::shared_ptr<ItemModel> childItem, unsigned int position)
{
    if (position > children.size() || children.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::shared_ptr<TreeNode>();
    std::shared_ptr<TreeNode> child(new TreeNode(model, weak_from_this().lock(), std::move(childItem)));
    const int row = static_cast<int>(position);
    if (model)
        model->beginInsertRows(getParentModelIndex(), row, row);
    children.insert(children.begin() + position, child);
    if (model)
        model->endInsertRows();
    return child;
}

bool TreeNode::eraseChildAt(unsigned int position)
{
    if (position >= children.size())
        return false;
    const int row = static_cast<int>(position);
    if (model)
        model->beginRemoveRows(getParentModelIndex(), row, row);
    // Kept until the removal is announced, so that the index's node stays alive meanwhile.
    const std::shared_ptr<TreeNode> child = children[position];
    children.erase(children.begin() + position);
    child->detachFromModel();
    if (model)
        model->endRemoveRows();
    return true;
}

bool TreeNode::eraseChildren()
{
    if (children.empty())
        return false;
    if (model)
        model->beginRemoveRows(getParentModelIndex(), 0, static_cast<int>(children.size()) - 1);
    std::vector<std::shared_ptr<TreeNode>> erased;
    erased.swap(children);
    for (const auto& child : erased)
        child->detachFromModel();
    if (model)
        model->endRemoveRows();
    return true;
}

unsigned int TreeNode::getChildIndex() const
{
    const std::shared_ptr<TreeNode> parentNode = parent.lock();
    if (parentNode) {
        for (std::size_t position = 0; position < parentNode->children.size(); ++position) {
            if (parentNode->children[position].get() == this)
                return static_cast<unsigned int>(position);
        }
    }
    return std::numeric_limits<unsigned int>::max();
}

void TreeNode::onItemChanged()
{
    if (!model)
        return;
    const int columns = model->columnCount();
    const QModelIndex first = getModelIndex(0);
    if (columns == 0 || !first.isValid())
        return;
    emit model->dataChanged(first, getModelIndex(columns - 1), {});
}

QModelIndex TreeNode::getModelIndex(int column) const
{
    const unsigned int row = getChildIndex();
    if (!model || row == std::numeric_limits<unsigned int>::max())
        return QModelIndex();
    return model->nodeIndex(this, static_cast<int>(row), column);
}

QModelIndex TreeNode::getParentModelIndex() const
{
    if (parent.expired())
        return QModelIndex();
    return getModelIndex(0);
}

void TreeNode::detachFromModel()
{
    model = nullptr;
    for (const auto& child : children)
        child->detachFromModel();
}
