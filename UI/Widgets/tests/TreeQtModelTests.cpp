// The tree nodes and the tree's Qt model: where changes are announced, the limits of the node
// operations, indexes, data and header, and Qt's model tester through random edits.
#include "ItemModelFixtures.h"

#include <TestSupport/ModelTesterGuard.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

std::shared_ptr<TreeQtModel> twoColumnTree()
{
    auto model = std::make_shared<TreeQtModel>();
    model->setColumnDelegates({std::make_shared<NameColumn>(), std::make_shared<NameColumn>("-")});
    return model;
}

}  // namespace

TEST(TreeQtModel, NewModelAndColumns)
{
    TreeQtModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
    model.setColumnDelegates({std::make_shared<NameColumn>(), std::make_shared<NameColumn>()});
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 1);
    EXPECT_EQ(model.getColumnDelegates().size(), 2u);
    model.setColumnDelegate(std::make_shared<NameColumn>());
    EXPECT_EQ(model.columnCount(), 1);
}

TEST(TreeQtModel, ChildrenAreAnnouncedUnderTheirParent)
{
    auto model = twoColumnTree();
    const auto root = model->getRootNode();
    const auto top = root->addChildItem(makeItem("top"));
    root->addChildItem(makeItem("second"));
    QSignalSpy about(model.get(), &QAbstractItemModel::rowsAboutToBeInserted);
    const auto child = top->addChildItem(makeItem("child"));
    ASSERT_EQ(about.count(), 1);
    EXPECT_EQ(about[0][0].toModelIndex(), model->index(0, 0));
    EXPECT_EQ(about[0][1].toInt(), 0);
    const QModelIndex childIndex = model->index(0, 1, model->index(0, 0));
    EXPECT_EQ(childIndex.data().toString(), "-child");
    EXPECT_EQ(model->parent(childIndex), model->index(0, 0));
    EXPECT_FALSE(model->parent(model->index(1, 0)).isValid());
    EXPECT_EQ(child->getParentNode(), top);
    EXPECT_EQ(top->getParentNode(), root);
    EXPECT_FALSE(root->getParentNode());
    EXPECT_EQ(Widgets::getItemModel(childIndex), child->getItemModel());
    EXPECT_EQ(top->getChildItemAt(0), child->getItemModel());
    EXPECT_FALSE(top->getChildItemAt(1));
    EXPECT_FALSE(top->getChildNodeAt(1));
}

TEST(TreeQtModel, LimitsOfTheNodeOperations)
{
    auto model = twoColumnTree();
    const auto root = model->getRootNode();
    EXPECT_EQ(root->getChildIndex(), std::numeric_limits<unsigned int>::max());
    const auto a = root->addChildItem(makeItem("a"));
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    EXPECT_TRUE(root->insertChildItemAt(makeItem("b"), 1));
    EXPECT_FALSE(root->insertChildItemAt(makeItem("x"), 3));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_TRUE(root->insertChildItemAt(makeItem("c"), 0));
    EXPECT_EQ(root->getChildCount(), 3u);
    EXPECT_EQ(a->getChildIndex(), 1u);
    EXPECT_EQ(model->index(2, 0).data().toString(), "b");

    EXPECT_FALSE(root->eraseChildAt(3));
    EXPECT_FALSE(a->eraseChildren());
    EXPECT_FALSE(a->eraseChildAt(0));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(root->eraseChildAt(0));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_TRUE(root->eraseChildren());
    EXPECT_EQ(removed[1][2].toInt(), 1);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(TreeQtModel, IndexesAndHeader)
{
    auto model = twoColumnTree();
    const auto top = model->getRootNode()->addChildItem(makeItem("top"));
    top->addChildItem(makeItem("child"));
    EXPECT_TRUE(model->index(0, 0, model->index(0, 0)).isValid());
    EXPECT_FALSE(model->index(0, 0, model->index(0, 1)).isValid());
    EXPECT_EQ(model->rowCount(model->index(0, 1)), 0);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 1);
    EXPECT_FALSE(model->index(0, 2).isValid());
    EXPECT_FALSE(model->index(-1, 0).isValid());
    EXPECT_FALSE(model->index(1, 0).isValid());

    model->getColumnDelegates()[0]->setTitle("Name");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_FALSE(model->headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model->headerData(2, Qt::Horizontal).isValid());
    ItemModelTestAccess::setEmptyHeader(*model, true);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_TRUE(model->headerData(0, Qt::Horizontal).isValid());

    ItemModelTestAccess::setEmptyDisplay(*model, true);
    EXPECT_TRUE(model->index(0, 0).data().toString().isEmpty());
    ItemModelTestAccess::setEmptyDisplay(*model, false);
    EXPECT_EQ(model->index(0, 0).data().toString(), "top");
}

TEST(TreeQtModel, ItemChangesRepaintTheWholeRow)
{
    auto model = twoColumnTree();
    const auto top = model->getRootNode()->addChildItem(makeItem("top"));
    const auto item = makeItem("child");
    const auto child = top->addChildItem(item);
    QSignalSpy spy(model.get(), &QAbstractItemModel::dataChanged);
    item->rename("renamed");
    ASSERT_EQ(spy.count(), 1);
    const QModelIndex parent = model->index(0, 0);
    EXPECT_EQ(spy[0][0].toModelIndex(), model->index(0, 0, parent));
    EXPECT_EQ(spy[0][1].toModelIndex(), model->index(0, 1, parent));

    child->setItemModel(item);
    EXPECT_EQ(spy.count(), 1);
    const auto replacement = makeItem("new");
    child->setItemModel(replacement);
    EXPECT_EQ(spy.count(), 2);
    item->rename("old item, no longer shown");
    EXPECT_EQ(spy.count(), 2);
    replacement->rename("newer");
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(model->index(0, 0, parent).data().toString(), "newer");
}

TEST(TreeQtModel, NodesOutsideTheTreeAnnounceNothing)
{
    auto model = twoColumnTree();
    const auto item = makeItem("kept");
    const auto kept = model->getRootNode()->addChildItem(item);
    const auto grandChild = kept->addChildItem(makeItem("grandchild"));
    model->getRootNode()->eraseChildAt(0);
    EXPECT_EQ(kept->getChildIndex(), std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(kept->getParentNode(), model->getRootNode());

    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    item->rename("changed");
    EXPECT_TRUE(kept->addChildItem(makeItem("late")));
    EXPECT_TRUE(grandChild->eraseChildren() == false);
    EXPECT_TRUE(kept->eraseChildAt(0));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Nodes that outlive their model stay usable and silent.
    model.reset();
    EXPECT_TRUE(kept->addChildItem(makeItem("after")));
    EXPECT_FALSE(kept->getParentNode());
    item->rename("again");

    // A moved node takes over the item and the children.
    TreeNode moved(std::move(*kept));
    EXPECT_EQ(moved.getItemModel(), item);
    EXPECT_EQ(moved.getChildCount(), 2u);
    EXPECT_EQ(kept->getChildCount(), 0u);
    EXPECT_FALSE(kept->getItemModel());
    item->rename("moved");
}

namespace {

void collect(const std::shared_ptr<TreeNode>& node, std::vector<std::shared_ptr<TreeNode>>& nodes)
{
    nodes.push_back(node);
    for (unsigned int i = 0; i < node->getChildCount(); ++i)
        collect(node->getChildNodeAt(i), nodes);
}

}  // namespace

TEST(TreeQtModel, ModelTesterThroughRandomEdits)
{
    TreeQtModel model;
    TestSupport::ModelTesterGuard guard(&model);
    model.setColumnDelegates({std::make_shared<NameColumn>()});
    std::mt19937 random(27);
    std::vector<std::shared_ptr<NamedItem>> items;
    int made = 0;
    auto fresh = [&] {
        items.push_back(makeItem(QString("node%1").arg(made++)));
        return items.back();
    };
    for (int step = 0; step < 400; ++step) {
        std::vector<std::shared_ptr<TreeNode>> nodes;
        collect(model.getRootNode(), nodes);
        const auto node = nodes[random() % nodes.size()];
        const unsigned int count = node->getChildCount();
        switch (random() % 9) {
        case 0:
        case 1: node->addChildItem(fresh()); break;
        case 2: node->insertChildItemAt(fresh(), static_cast<unsigned int>(random() % (count + 2))); break;
        case 3: node->eraseChildAt(static_cast<unsigned int>(random() % (count + 1))); break;
        case 4:
            if (random() % 5 == 0)
                node->eraseChildren();
            break;
        case 5: items[random() % items.size()]->rename(QString("renamed%1").arg(step)); break;
        case 6:
            if (node != model.getRootNode())
                node->setItemModel(fresh());
            break;
        case 7: {
            TreeQtModel::ColumnDelegates columns;
            for (unsigned int i = random() % 4; i > 0; --i)
                columns.push_back(std::make_shared<NameColumn>(QString::number(i)));
            model.setColumnDelegates(columns);
            break;
        }
        case 8:
            if (!model.getColumnDelegates().empty())
                std::static_pointer_cast<NameColumn>(model.getColumnDelegates()[0])->forceUpdateParentModels();
            break;
        }
    }
    EXPECT_EQ(guard.warnings(), 0);
}
