// One node of a tree model: holds an item and its child nodes, and announces every change of its
// children to the model with its own index as the parent.
#pragma once

#include <Lembrac/ItemModel.h>
#include <Lembrac/Lembrac_export.h>

#include <QModelIndex>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <vector>

class TreeQtModel;

class LEMBRAC_EXPORT TreeNode : public std::enable_shared_from_this<TreeNode> {
public:
    // The new node takes over the members and belongs to no tree: it announces nothing.
    TreeNode(TreeNode&& other) noexcept;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode();

    // Empty for the root and once the parent has gone.
    std::shared_ptr<TreeNode> getParentNode() const { return parent.lock(); }
    std::shared_ptr<ItemModel> getItemModel() const { return item; }
    // A different item announces the node's row as changed.
    void setItemModel(std::shared_ptr<ItemModel> newItem);

    unsigned int getChildCount() const { return static_cast<unsigned int>(children.size()); }
    // Empty out of range.
    std::shared_ptr<TreeNode> getChildNodeAt(unsigned int position) const;
    std::shared_ptr<ItemModel> getChildItemAt(unsigned int position) const;
    std::shared_ptr<TreeNode> addChildItem(std::shared_ptr<ItemModel> childItem);
    // Positions up to the child count; beyond it nothing is inserted and the result is empty.
    std::shared_ptr<TreeNode> insertChildItemAt(std::shared_ptr<ItemModel> childItem, unsigned int position);
    // False out of range.
    bool eraseChildAt(unsigned int position);
    // False without children.
    bool eraseChildren();
    // The position among the parent's children; the largest value for the root and for a node
    // its parent no longer lists.
    unsigned int getChildIndex() const;

private:
    friend class TreeQtModel;

    TreeNode(TreeQtModel* model, const std::shared_ptr<TreeNode>& parent, std::shared_ptr<ItemModel> item);

    void connectItem();
    void onItemChanged();
    QModelIndex getModelIndex(int column) const;
    QModelIndex getParentModelIndex() const;
    // Erased nodes leave the model: they and their descendants announce nothing from then on.
    void detachFromModel();

    TreeQtModel* model = nullptr;  // null once the node left the model's tree
    std::weak_ptr<TreeNode> parent;
    std::shared_ptr<ItemModel> item;
    std::vector<std::shared_ptr<TreeNode>> children;
    boost::signals2::scoped_connection itemConnection;
};
