#include "ItemModelFixtures.h"
#include "SortFilterProxyQtModel.h"

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/GroupColumnDelegate.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/ListQtModel.h>
#include <Lembrac/TreeQtModel.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Accepts the rows whose name contains the text; an empty text is no criterion.
class NameFilter : public FilterDelegate {
public:
    QString text;
    bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(model->index(row, 0, parent)));
        return item && item->name.contains(text);
    }
    bool isEmpty() const override { return text.isEmpty(); }
};

// A grouped list of a group column and a name column behind a grouping proxy.
struct GroupedList {
    QTableView view;
    ListQtModel model{ListQtModel::GroupedMode};
    std::shared_ptr<KeyGrouper> grouper = std::make_shared<KeyGrouper>();
    std::shared_ptr<NameColumn> names = std::make_shared<NameColumn>();
    SortFilterProxyQtModel* proxy = new SortFilterProxyQtModel(&view, true);

    explicit GroupedList(const std::vector<std::pair<QString, std::string>>& items)
    {
        model.setItemGrouper(grouper);
        const std::vector<std::shared_ptr<ColumnDelegate>> columns{std::make_shared<GroupColumnDelegate>(), names};
        model.setColumnDelegates(columns);
        for (const auto& entry : items)
            model.addItem(makeItem(entry.first, entry.second, QString::fromStdString(entry.second)));
        proxy->setSourceModel(&model);
        proxy->setItemGrouper(grouper);
        proxy->setColumnDelegates(columns);
        view.setModel(proxy);
    }

    // The names in view order, with the group flags of each row after a slash when not zero.
    QString rows() const
    {
        QStringList out;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QModelIndex index = proxy->index(row, 1);
            const int flags = index.data(Widgets::GroupItemFlagsRole).toInt();
            const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
            out << (item ? item->name : QString("?")) + (flags ? "/" + QString::number(flags) : QString());
        }
        return out.join(' ');
    }
};

const std::vector<std::pair<QString, std::string>> kTwoGroups{
    {"b1", "apple"}, {"a1", "Pear"}, {"a2", "apple"}, {"b2", "Pear"}, {"c1", "apple"}};

}  // namespace

TEST(SortFilterProxyQtModel, DescendingGroupsKeepAscendingRows)
{
    GroupedList list(kTwoGroups);
    list.proxy->sort(0, Qt::DescendingOrder);  // by the group column: the group order follows
    list.proxy->applySortFunction();
    EXPECT_EQ(list.rows(), "a1/1 b2/2 b1/1 a2 c1/2");
    list.proxy->sort(0, Qt::AscendingOrder);
    list.proxy->applySortFunction();
    EXPECT_EQ(list.rows(), "b1/1 a2 c1/2 a1/1 b2/2");
    // A name sort orders the rows inside each group by name; reapplySort repeats it.
    list.proxy->sort(1, Qt::AscendingOrder);
    EXPECT_EQ(list.rows(), "a2/1 b1 c1/2 a1/1 b2/2");
    list.model.insertItemAt(0, makeItem("d0", "apple", "apple"));
    list.model.insertItemAt(0, makeItem("a0", "apple", "apple"));
    list.proxy->reapplySort();
    EXPECT_EQ(list.rows(), "a0/1 a2 b1 c1 d0/2 a1/1 b2/2");
}

TEST(SortFilterProxyQtModel, CollapsedGroupsAndSearches)
{
    GroupedList list(kTwoGroups);
    auto filter = std::make_shared<NameFilter>();
    list.proxy->setFilterDelegate(filter);
    list.proxy->applySortFunction();
    list.proxy->toggleGroupCollapsed("apple");
    EXPECT_TRUE(list.proxy->isGroupCollapsed("apple"));
    EXPECT_EQ(list.rows(), "b1/7 a1/1 b2/2");

    // A search shows all matches of the collapsed group; no group can be toggled meanwhile.
    filter->text = "1";
    list.proxy->reapplyFilter();
    EXPECT_EQ(list.rows(), "b1/9 c1/2 a1/11");
    filter->text.clear();
    list.proxy->reapplyFilter();
    EXPECT_EQ(list.rows(), "b1/7 a1/1 b2/2");

    // With collapsed rows shown, the group is still marked collapsed.
    list.proxy->setHideCollapsedRows(false);
    list.proxy->reapplyFilter();
    EXPECT_EQ(list.rows(), "b1/5 a2 c1/2 a1/1 b2/2");
    list.proxy->setHideCollapsedRows(true);

    // Toggling all from an expanded group collapses every group, from a collapsed one expands all.
    list.proxy->toggleAllGroupsCollapsed("Pear");
    EXPECT_EQ(list.rows(), "b1/7 a1/7");
    list.proxy->toggleAllGroupsCollapsed("Pear");
    EXPECT_EQ(list.rows(), "b1/1 a2 c1/2 a1/1 b2/2");

    // The view may forbid toggling.
    list.proxy->setAllowToggleGroups(false);
    list.proxy->updateGroups();
    EXPECT_EQ(list.rows(), "b1/9 a2 c1/2 a1/9 b2/2");
}

TEST(SortFilterProxyQtModel, GroupIconSections)
{
    // A 50-pixel icon spans three 22-pixel rows: rows 2 to 4 of a group of four; a group of three
    // has too few rows for it.
    GroupedList list({{"a", "x"}, {"b", "x"}, {"c", "x"}, {"d", "x"}, {"e", "y"}, {"f", "y"}, {"g", "y"}});
    QPixmap icon(10, 50);
    icon.fill(Qt::red);
    list.grouper->ownIcon = icon;
    list.proxy->applySortFunction();
    QList<int> sections;
    for (int row = 0; row < list.proxy->rowCount(); ++row)
        sections << list.proxy->index(row, 0).data(Widgets::GroupIconSectionRole).toInt();
    EXPECT_EQ(sections, QList<int>({0, 1, 2, 3, 0, 0, 0}));
}

TEST(SortFilterProxyQtModel, UserCheckChangesMayBeVetoed)
{
    GroupedList list(kTwoGroups);
    int asked = 0;
    list.names->setValidateCheckStateCallBack([&](const QModelIndex&, const QVariant&) {
        ++asked;
        return false;
    });
    const QModelIndex cell = list.proxy->index(0, 1);
    const int before = cell.data(Qt::CheckStateRole).toInt();
    list.proxy->setUserEditInProgress(true);
    EXPECT_FALSE(list.proxy->setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(asked, 1);
    list.proxy->setData(cell, before, Qt::CheckStateRole);  // the same state is not asked about
    EXPECT_EQ(asked, 1);
    list.proxy->setUserEditInProgress(false);
    list.proxy->setData(cell, Qt::Checked, Qt::CheckStateRole);  // the program's change
    EXPECT_EQ(asked, 1);
}

TEST(SortFilterProxyQtModel, TreeRowsKeepSourceOrderUntilAColumnSort)
{
    QTreeView view;
    TreeQtModel model;
    model.setColumnDelegate(std::make_shared<NameColumn>());
    for (const char* name : {"c", "a", "b"})
        model.getRootNode()->addChildItem(makeItem(name))->addChildItem(makeItem(QString(name) + "2"));
    auto* proxy = new SortFilterProxyQtModel(&view);
    TestSupport::ModelTesterGuard guard(proxy);
    proxy->setRowOrderFunction(false);
    proxy->setSourceModel(&model);
    proxy->sort(0);
    proxy->setRowOrderFunction(true);
    auto names = [&] {
        QString out;
        for (int row = 0; row < proxy->rowCount(); ++row)
            out += proxy->index(row, 0).data().toString();
        return out;
    };
    EXPECT_TRUE(proxy->usesCustomOrder());
    EXPECT_EQ(names(), "cab");
    model.getRootNode()->insertChildItemAt(makeItem("0"), 1);
    EXPECT_EQ(names(), "c0ab");
    proxy->sort(0, Qt::DescendingOrder);
    EXPECT_FALSE(proxy->usesCustomOrder());
    EXPECT_EQ(names(), "cba0");
    EXPECT_EQ(proxy->index(0, 0, proxy->index(1, 0)).data().toString(), "b2");
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(SortFilterProxyQtModel, ModelTesterThroughSortsCollapsesSearchesAndInsertions)
{
    GroupedList list(kTwoGroups);
    TestSupport::ModelTesterGuard guard(list.proxy);
    auto filter = std::make_shared<NameFilter>();
    list.proxy->setFilterDelegate(filter);
    for (int step = 0; step < 40; ++step) {
        switch (step % 6) {
        case 0: list.proxy->sort(step % 3 - 1, step % 4 ? Qt::AscendingOrder : Qt::DescendingOrder); break;
        case 1: list.proxy->toggleGroupCollapsed(step % 4 ? "apple" : "Pear"); break;
        case 2:
            filter->text = step % 5 ? QString() : QString::number(step % 3);
            list.proxy->reapplyFilter();
            break;
        case 3:
            list.model.insertItemAt(step % 3, makeItem("n" + QString::number(step), step % 2 ? "apple" : "fig"));
            break;
        case 4: list.proxy->toggleAllGroupsCollapsed("fig"); break;
        case 5:
            if (list.model.rowCount() > 2)
                list.model.eraseRows(QList<QModelIndex>{list.model.index(1, 0)});
            break;
        }
        list.proxy->reapplyFilter();
    }
    EXPECT_EQ(guard.warnings(), 0);
}
