// The views against their reference pictures: a grouped list with a collapsed group, the band and
// dividers; a header with check, drop-down and icon sections; a tree.
#include "ItemViewFixtures.h"
#include "SortFilterProxyQtModel.h"

#include <Lembrac/ExtendedHeaderView.h>
#include <Lembrac/TreeView.h>

#include <TestSupport/ImageReference.h>

#include <gtest/gtest.h>

TEST(ItemViewReference, GroupedListWithACollapsedGroup)
{
    ListWindow w(ListQtModel::GroupedMode);
    auto grouper = std::make_shared<KeyGrouper>();
    QPixmap icon(14, 30);
    icon.fill(QColor(63, 117, 213));
    grouper->ownIcon = icon;
    w.model->setItemGrouper(grouper);
    w.model->setColumnDelegates({std::make_shared<GroupColumnDelegate>(), titledColumn("Name", 90),
                                 std::make_shared<LastLetterColumn>()});
    for (const auto& [name, group] : std::vector<std::pair<QString, std::string>>{
             {"Cyan", "Process"}, {"Magenta", "Process"}, {"Yellow", "Process"}, {"Orange 021", "Spot"},
             {"Green 354", "Spot"}, {"Varnish", "Coating"}, {"White", "Coating"}})
        w.model->addItem(makeItem(name, group, QString::fromStdString(group)));
    w.view->setListQtModel(w.model);
    w.view->setAlternatingRowColors(true);
    w.view->showColumnDividers(true);
    w.view->setSortMode(ListView::SortByFirstColumn);
    w.view->setFixedSize(360, 240);
    w.show();
    dynamic_cast<SortFilterProxyQtModel*>(w.view->model())->toggleGroupCollapsed("Coating");
    w.view->selectRow(1);
    TestSupport::expectMatchesReference(w.view->grab().toImage(), "LembracGroupedList");
}

TEST(ItemViewReference, HeaderSections)
{
    ListWindow w;
    w.model->setColumnDelegates({titledColumn("Print", 70), titledColumn("Ink", 90), titledColumn("Curve set", 110),
                                 titledColumn("A very long title", 80)});
    w.view->setListQtModel(w.model);
    auto* header = dynamic_cast<ExtendedHeaderView*>(w.view->horizontalHeader());
    header->setSectionControl(0, ExtendedHeaderView::CheckBoxControl);
    header->setSectionChecked(0, true);
    header->setSectionControl(1, ExtendedHeaderView::DropDownControl);
    QPixmap icon(10, 10);
    icon.fill(QColor(200, 40, 40));
    header->setSectionIcon(2, icon, 4, Widgets::RightEnd);
    w.view->setFixedSize(380, 120);
    w.show();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(2, Qt::DescendingOrder);
    TestSupport::expectMatchesReference(header->grab().toImage(), "LembracHeaderSections");
}

TEST(ItemViewReference, TreeView)
{
    QWidget window;
    auto* view = new TreeView(&window);
    view->setFixedSize(300, 200);
    auto model = std::make_shared<TreeQtModel>();
    model->setColumnDelegates({titledColumn("Condition", 180), std::make_shared<LastLetterColumn>()});
    const auto root = model->getRootNode();
    const auto flexo = root->addChildItem(makeItem("Flexo film 1"));
    flexo->addChildItem(makeItem("Cyan 1"));
    flexo->addChildItem(makeItem("Magenta 2"));
    const auto paper = root->addChildItem(makeItem("Paper 2"));
    paper->addChildItem(makeItem("Black 3"));
    root->addChildItem(makeItem("Label 3"));
    view->setTreeQtModel(model);
    view->expand(view->model()->index(0, 0));
    view->setCurrentIndex(view->model()->index(1, 0, view->model()->index(0, 0)));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TestSupport::expectMatchesReference(view->grab().toImage(), "LembracTreeView");
}
