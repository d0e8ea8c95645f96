// The tree view and the tree filter: source order until a header click, the edit guard, the
// filter modes and the sizes.
#include "ItemViewFixtures.h"

#include <Lembrac/TreeFilterDelegate.h>
#include <Lembrac/TreeView.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TreeQtModel> treeOf(std::initializer_list<QString> names)
{
    auto model = std::make_shared<TreeQtModel>();
    model->setColumnDelegates({titledColumn("Name", 120), std::make_shared<LastLetterColumn>()});
    for (const QString& name : names)
        model->getRootNode()->addChildItem(makeItem(name));
    return model;
}

QString topRows(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    QStringList out;
    for (int row = 0; row < model->rowCount(parent); ++row)
        out << model->index(row, 0, parent).data().toString();
    return out.join(' ');
}

// A tree of a passing parent with a rejected child, and a branch whose tenth child alone passes.
std::shared_ptr<TreeQtModel> filterTree()
{
    auto model = std::make_shared<TreeQtModel>();
    model->setColumnDelegates({titledColumn("Name", 120)});
    const auto root = model->getRootNode();
    const auto parent = root->addChildItem(makeItem("keep parent"));
    parent->addChildItem(makeItem("drop child"));
    parent->addChildItem(makeItem("keep child"));
    const auto branch = root->addChildItem(makeItem("branch"));
    for (int i = 1; i <= 10; ++i)
        branch->addChildItem(makeItem(i == 10 ? "keep tenth" : QString("leaf %1").arg(i)));
    root->addChildItem(makeItem("drop leaf"));
    return model;
}

}  // namespace

TEST(TreeView, InsertionOrderUntilAHeaderClick)
{
    QWidget window;
    auto* view = new TreeView(&window);
    view->resize(300, 200);
    auto model = treeOf({"c1", "a3", "b2"});
    view->setTreeQtModel(model);
    EXPECT_EQ(view->getTreeQtModel(), model);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(topRows(view->model()), "c1 a3 b2");
    model->getRootNode()->addChildItem(makeItem("a0"));
    EXPECT_EQ(topRows(view->model()), "c1 a3 b2 a0");
    EXPECT_FALSE(view->header()->isSortIndicatorShown());
    QTest::mouseClick(view->header()->viewport(), Qt::LeftButton, {}, sectionPoint(view->header(), 1));
    EXPECT_TRUE(view->header()->isSortIndicatorShown());
    EXPECT_EQ(topRows(view->model()), "a0 c1 b2 a3");
    model->getRootNode()->addChildItem(makeItem("d0"));
    EXPECT_EQ(topRows(view->model()), "a0 d0 c1 b2 a3");
    // The default function orders and hides the indicator.
    view->setDefaultSortFunction(
        [](const QModelIndex& l, const QModelIndex& r) { return l.data().toString() < r.data().toString(); },
        Widgets::ApplyNow);
    EXPECT_FALSE(view->header()->isSortIndicatorShown());
    EXPECT_EQ(topRows(view->model()), "a0 a3 b2 c1 d0");

    int selections = 0;
    view->itemSelectionChanged.connect([&](const QItemSelection&, const QItemSelection&) { ++selections; });
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_EQ(selections, 1);
    // A new model brings a new proxy in source order.
    view->setTreeQtModel(treeOf({"z", "y"}));
    EXPECT_EQ(topRows(view->model()), "z y");
    view->setTreeQtModel(nullptr);
    EXPECT_EQ(view->model(), nullptr);
}

TEST(TreeView, EditGuardFollowsTheColumnDelegates)
{
    QWidget window;
    auto* view = new TreeView(&window);
    view->resize(400, 200);
    auto model = std::make_shared<TreeQtModel>();
    auto byDoubleClick = titledColumn("Double", 100);
    byDoubleClick->setEditTriggers(QAbstractItemView::DoubleClicked);
    auto never = titledColumn("Never", 100);
    never->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto checkable = titledColumn("Check", 100);
    checkable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    checkable->setIsUserCheckable(true);
    model->setColumnDelegates({byDoubleClick, never, checkable});
    model->getRootNode()->addChildItem(makeItem("row"));
    view->setTreeQtModel(model);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto doubleClick = [&](int column) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QRect cell = view->visualRect(view->model()->index(0, column));
        // Press, release, double click and release, as the window system sends them.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QMouseEvent twice(QEvent::MouseButtonDblClick, cell.center(), view->viewport()->mapToGlobal(cell.center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&twice);
        qApp->notify(view->viewport(), &twice);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
        return (view->editTriggers() & QAbstractItemView::DoubleClicked) != 0;
    };
    EXPECT_TRUE(doubleClick(0));
    EXPECT_FALSE(doubleClick(1));
    EXPECT_TRUE(doubleClick(2));
}

TEST(TreeFilterDelegate, Modes)
{
    const auto model = filterTree();
    const QModelIndex keepParent = model->index(0, 0);
    const QModelIndex branch = model->index(1, 0);
    auto inner = std::make_shared<NameFilter>();
    inner->text = "keep";
    struct Case {
        TreeFilterDelegate::Mode mode;
        bool parent, rejectedChild, branch, dropLeaf;
    };
    const Case cases[] = {
        {TreeFilterDelegate::FilterAll, true, false, false, false},
        {TreeFilterDelegate::FilterTopLevel, true, true, false, false},
        {TreeFilterDelegate::FilterLeaves, true, false, true, false},
        {TreeFilterDelegate::FilterLeavesAndBranches, true, false, true, false},
        {static_cast<TreeFilterDelegate::Mode>(9), true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto tree = TreeFilterDelegate::create(inner, c.mode);
        EXPECT_EQ(tree->filterAcceptsRow(model.get(), 0, QModelIndex()), c.parent);
        EXPECT_EQ(tree->filterAcceptsRow(model.get(), 0, keepParent), c.rejectedChild);
        EXPECT_TRUE(tree->filterAcceptsRow(model.get(), 1, keepParent));
        EXPECT_EQ(tree->filterAcceptsRow(model.get(), 1, QModelIndex()), c.branch);
        EXPECT_EQ(tree->filterAcceptsRow(model.get(), 2, QModelIndex()), c.dropLeaf);
        EXPECT_EQ(tree->filterAcceptsRow(model.get(), 9, branch), true);
        EXPECT_FALSE(tree->isEmpty());
    }
    // Without an inner filter everything passes and the filter is empty; so with an empty one.
    TreeFilterDelegate none(nullptr, TreeFilterDelegate::FilterAll);
    EXPECT_TRUE(none.filterAcceptsRow(model.get(), 2, QModelIndex()));
    EXPECT_TRUE(none.isEmpty());
    inner->text.clear();
    EXPECT_TRUE(TreeFilterDelegate::create(inner, TreeFilterDelegate::FilterLeaves)->isEmpty());
}

TEST(TreeView, FiltersThroughTheTreeFilterAndTheModelTester)
{
    QWidget window;
    auto* view = new TreeView(&window);
    view->resize(300, 300);
    const auto model = filterTree();
    view->setTreeQtModel(model);
    auto inner = std::make_shared<NameFilter>();
    view->setFilterDelegate(TreeFilterDelegate::create(inner, TreeFilterDelegate::FilterLeavesAndBranches));
    EXPECT_NE(std::dynamic_pointer_cast<TreeFilterDelegate>(view->getFilterDelegate()), nullptr);
    TestSupport::ModelTesterGuard guard(view->model());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->expandAll();
    EXPECT_EQ(topRows(view->model()), "keep parent branch drop leaf");
    inner->search("keep");  // re-emitted by the tree filter
    EXPECT_EQ(topRows(view->model()), "keep parent branch");
    EXPECT_EQ(topRows(view->model(), view->model()->index(1, 0)), "keep tenth");
    view->collapseAll();
    // Section 0 carries the indicator already: the first click sorts descending, the second ascending.
    QTest::mouseClick(view->header()->viewport(), Qt::LeftButton, {}, sectionPoint(view->header(), 0));
    EXPECT_EQ(topRows(view->model()), "keep parent branch");
    QTest::mouseClick(view->header()->viewport(), Qt::LeftButton, {}, sectionPoint(view->header(), 0));
    EXPECT_EQ(topRows(view->model()), "branch keep parent");
    model->getRootNode()->getChildNodeAt(1)->addChildItem(makeItem("keep new"));
    model->getRootNode()->addChildItem(makeItem("keep another"));
    EXPECT_EQ(topRows(view->model()), "branch keep another keep parent");
    view->expandAll();
    inner->search("");
    EXPECT_EQ(topRows(view->model()), "branch drop leaf keep another keep parent");
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(TreeView, ShowAllColumns)
{
    TreeView view;
    view.setTreeQtModel(treeOf({"a"}));  // widths 120 and 150
    const int width = view.width();
    view.showAllColumns(Widgets::SizeHint);
    EXPECT_EQ(view.sizeHint().width(), 270);
    EXPECT_EQ(view.width(), width);
    EXPECT_EQ(view.maximumWidth(), QWIDGETSIZE_MAX);
    view.showAllColumns(Widgets::FixedSize);
    EXPECT_EQ(view.minimumWidth(), 270);
    EXPECT_EQ(view.maximumWidth(), 270);
}
