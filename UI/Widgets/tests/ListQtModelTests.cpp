// The list's Qt model: row notifications, row erasing, item changes, the group roles, cell
// data, flags and header of its column delegates, and Qt's model tester through random edits.
#include "ItemModelFixtures.h"

#include <Lembrac/GroupColumnDelegate.h>

#include <TestSupport/ModelTesterGuard.h>

#include <QIcon>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <random>

namespace {


QString column0(const QAbstractItemModel& model)
{
    QString text;
    for (int row = 0; row < model.rowCount(); ++row)
        text += model.index(row, 0).data().toString();
    return text;
}

std::shared_ptr<ListQtModel> namedList(const QString& names, ListQtModel::Mode mode = ListQtModel::PlainMode)
{
    auto model = std::make_shared<ListQtModel>(mode);
    model->setColumnDelegates({std::make_shared<NameColumn>()});
    for (const QChar c : names)
        model->addItem(makeItem(c));
    return model;
}

}  // namespace

TEST(ListQtModel, ThreeItemsAreOneInsertion)
{
    ListQtModel model;
    model.setColumnDelegates({std::make_shared<NameColumn>()});
    std::vector<std::string> seen;
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, [&](const QModelIndex& parent, int first, int last) {
        seen.push_back("about " + std::to_string(first) + "-" + std::to_string(last) + " rows " +
                       std::to_string(model.rowCount()) + (parent.isValid() ? " parent" : ""));
    });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        seen.push_back("done " + std::to_string(first) + "-" + std::to_string(last) + " rows " +
                       std::to_string(model.rowCount()));
    });
    model.addItems({makeItem("a"), makeItem("b"), makeItem("c")});
    EXPECT_EQ(seen, (std::vector<std::string>{"about 0-2 rows 0", "done 0-2 rows 3"}));
    EXPECT_EQ(column0(model), "abc");
    // A table: nothing below a cell.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
}

TEST(ListQtModel, EraseRowsByRunsFromTheTop)
{
    auto model = namedList("abcdefg");
    std::vector<std::pair<int, int>> erased;
    model->beginEraseItems.connect([&erased](int first, int count) { erased.emplace_back(first, count); });
    const QList<QModelIndex> indexes{model->index(5, 0), model->index(1, 0), model->index(4, 0),
                                     model->index(2, 0), model->index(2, 0), model->index(5, 0)};
    model->eraseRows(indexes);
    EXPECT_EQ(erased, (std::vector<std::pair<int, int>>{{4, 2}, {1, 2}}));
    EXPECT_EQ(column0(*model), "adg");

    // Through a sorting proxy the source rows go.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.sort(0, Qt::DescendingOrder);
    ASSERT_EQ(proxy.index(0, 0).data().toString(), "g");
    erased.clear();
    QItemSelection selection(proxy.index(0, 0), proxy.index(1, 0));
    model->eraseRows(selection);
    EXPECT_EQ(erased, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(column0(*model), "a");

    // Indexes of another model erase nothing, nor does an empty list.
    QStandardItemModel other(3, 1);
    erased.clear();
    model->eraseRows(QList<QModelIndex>{other.index(0, 0)});
    model->eraseRows(QList<QModelIndex>());
    auto second = namedList("xyz");
    model->eraseRows(QList<QModelIndex>{second->index(0, 0)});
    EXPECT_TRUE(erased.empty());
    EXPECT_EQ(column0(*model), "a");
    EXPECT_EQ(column0(*second), "xyz");
}

TEST(ListQtModel, SwapsAndItemChangesRepaintRows)
{
    auto model = namedList("abc");
    model->setColumnDelegates({std::make_shared<NameColumn>(), std::make_shared<NameColumn>("-")});
    QSignalSpy spy(model.get(), &QAbstractItemModel::dataChanged);
    model->swapItemAt(0, 2);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toModelIndex(), model->index(0, 0));
    EXPECT_EQ(spy[0][1].toModelIndex(), model->index(0, 1));
    EXPECT_EQ(spy[1][0].toModelIndex(), model->index(2, 0));
    EXPECT_EQ(column0(*model), "cba");
    model->swapItemAt(0, 3);
    EXPECT_EQ(spy.count(), 2);

    // A changed item repaints its first row; once gone, its changes cause nothing.
    spy.clear();
    const auto item = std::static_pointer_cast<NamedItem>(model->getItemAt(1));
    model->addItem(item);
    item->rename("B");
    // Each row's subscription repaints the first row holding the item.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toModelIndex(), model->index(1, 0));
    EXPECT_EQ(spy[1][0].toModelIndex(), model->index(1, 0));
    EXPECT_EQ(model->index(3, 0).data().toString(), "B");
    model->eraseItemAt(3);
    model->eraseItemAt(1);
    spy.clear();
    item->rename("b");
    EXPECT_EQ(spy.count(), 0);
}

TEST(ListQtModel, InnerListsAndHolders)
{
    auto model = namedList("ab");
    const auto first = model->getListModel();
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    model->setListModel(nullptr);
    model->setListModel(first);
    EXPECT_EQ(removed.count() + inserted.count(), 0);
    EXPECT_EQ(column0(*model), "ab");

    // Another list replaces the rows; edits of it from outside reach the model.
    auto other = std::make_shared<ListModel>();
    other->addItems({makeItem("x"), makeItem("y"), makeItem("z")});
    model->setListModel(other);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(column0(*model), "xyz");
    other->eraseItemAt(0);
    other->insertItemAt(2, makeItem("w"));
    EXPECT_EQ(column0(*model), "yzw");
    EXPECT_EQ(first->getItemCount(), 2);
    // The model's own list operations go to the attached list.
    model->insertItemAt(0, makeItem("v"));
    EXPECT_EQ(other->getItemCount(), 4);
    EXPECT_FALSE(model->insertItemAt(9, makeItem("u")));
    EXPECT_EQ(column0(*model), "vyzw");

    // An empty item stays an empty row.
    EXPECT_TRUE(model->addItem(nullptr));
    EXPECT_FALSE(Widgets::getItemModel(model->index(4, 0)));
}

TEST(ListQtModel, RolesInPlainAndGroupedLists)
{
    auto plain = namedList("a");
    EXPECT_EQ(Widgets::getItemModel(plain->index(0, 0)), plain->getItemAt(0));
    EXPECT_FALSE(plain->index(0, 0).data(Widgets::GroupKeyRole).isValid());
    EXPECT_FALSE(plain->index(0, 0).data(Widgets::GroupItemFlagsRole).isValid());
    auto grouper = std::make_shared<KeyGrouper>();
    int grouperSignals = 0;
    plain->itemGrouperChanged.connect([&](const std::shared_ptr<ItemGrouper>&) { ++grouperSignals; });
    plain->setItemGrouper(grouper);
    EXPECT_FALSE(plain->getItemGrouper());
    EXPECT_EQ(grouperSignals, 0);

    ListQtModel grouped(ListQtModel::GroupedMode);
    EXPECT_TRUE(grouped.isGroupedList());
    grouped.itemGrouperChanged.connect([&](const std::shared_ptr<ItemGrouper>& g) { grouperSignals += g == grouper; });
    grouped.setItemGrouper(grouper);
    EXPECT_EQ(grouperSignals, 1);
    QPixmap icon(5, 40);
    icon.fill(Qt::darkGreen);
    grouper->ownIcon = icon;
    grouped.setColumnDelegates({std::make_shared<NameColumn>()});
    grouped.addItems({makeItem("a", "gr\xc3\xbcn", "Green"), makeItem("b", "gr\xc3\xbcn", "Other title")});
    const QModelIndex a = grouped.index(0, 0);
    const QModelIndex b = grouped.index(1, 0);
    EXPECT_EQ(Widgets::getItemModel(a), grouped.getItemAt(0));
    EXPECT_EQ(a.data(Widgets::GroupKeyRole).toString(), QString::fromUtf8("gr\xc3\xbcn"));
    EXPECT_EQ(b.data(Widgets::GroupTitleRole).toString(), "Green");  // the model keeps the first title
    EXPECT_EQ(a.data(Widgets::GroupIconRole).value<QPixmap>().size(), QSize(5, 40));
    EXPECT_EQ(a.data(Widgets::GroupItemFlagsRole).toInt(), 0);
    EXPECT_EQ(a.data(Widgets::CellDecorationFlagsRole).toInt(), 0);

    auto& holder = ItemModelTestAccess::groupHolder(grouped, 1);
    holder.groupItemFlags = Widgets::GroupLastRow;
    holder.groupIconSection = 2;
    EXPECT_EQ(b.data(Widgets::GroupItemFlagsRole).toInt(), 2);
    EXPECT_EQ(b.data(Widgets::GroupIconSectionRole).toInt(), 2);
    EXPECT_EQ(b.data(Widgets::CellDecorationFlagsRole).toInt(), 2);

    // A new grouper reaches rows already present only through updateItemHolder.
    struct OneGroup : ItemGrouper {
        GroupId doAssignGroup(const ItemModel&) const override { return GroupId("all", "All"); }
    };
    grouped.setItemGrouper(std::make_shared<OneGroup>());
    EXPECT_EQ(a.data(Widgets::GroupTitleRole).toString(), "Green");
    grouped.updateItemHolder(a);
    EXPECT_EQ(a.data(Widgets::GroupTitleRole).toString(), "All");
    EXPECT_EQ(b.data(Widgets::GroupTitleRole).toString(), "Green");
}

TEST(ListQtModel, CollapsedRowsShowOnlyTheGroupColumn)
{
    ListQtModel model(ListQtModel::GroupedMode);
    model.setItemGrouper(std::make_shared<KeyGrouper>());
    auto names = std::make_shared<NameColumn>();
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    names->picture = picture;
    names->setIsEditable(true);
    names->setIsDragEnabled(true);
    auto group = std::make_shared<GroupColumnDelegate>();
    model.setColumnDelegates({group, names});
    EXPECT_EQ(model.getGroupColumnDelegate(), group);
    model.addItems({makeItem("a", "k", "Fruit"), makeItem("b", "k")});
    auto& first = ItemModelTestAccess::groupHolder(model, 0);
    first.groupItemFlags = Widgets::GroupCaptionRow | Widgets::GroupCollapsedRow;

    EXPECT_EQ(model.index(0, 0).data().toString(), "Fruit");
    EXPECT_FALSE(model.index(0, 1).data().isValid());
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(model.index(0, 1).data(Qt::ToolTipRole).isNull());
    EXPECT_EQ(model.index(1, 1).data().toString(), "b");
    EXPECT_TRUE(model.index(1, 1).data(Qt::DecorationRole).isValid());
    const Qt::ItemFlags collapsed = model.flags(model.index(0, 1));
    EXPECT_FALSE(collapsed & (Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled));
    EXPECT_TRUE(collapsed & Qt::ItemIsEnabled);
    const Qt::ItemFlags open = model.flags(model.index(1, 1));
    EXPECT_EQ(open & (Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled),
              Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::ItemFlags());
}

TEST(ListQtModel, DecorationPicturesBecomeIconsThatStayWhenSelected)
{
    auto model = namedList("a");
    auto names = std::make_shared<NameColumn>();
    QPixmap picture(16, 16);
    picture.fill(QColor(200, 30, 30));
    names->picture = picture;
    model->setColumnDelegates({names});
    const QVariant value = model->index(0, 0).data(Qt::DecorationRole);
    ASSERT_EQ(value.userType(), QMetaType::QIcon);
    const QIcon icon = value.value<QIcon>();
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Selected).toImage(), picture.toImage());
    EXPECT_EQ(icon.pixmap(16, 16, QIcon::Normal).toImage(), picture.toImage());

    ItemModelTestAccess::setEmptyDecoration(*model, true);
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).isValid());
    ItemModelTestAccess::setEmptyDisplay(*model, true);
    const QVariant display = model->index(0, 0).data();
    EXPECT_TRUE(display.isValid());
    EXPECT_TRUE(display.toString().isEmpty());
    ItemModelTestAccess::setEmptyDisplay(*model, false);
    ItemModelTestAccess::setEmptyDecoration(*model, false);
    EXPECT_EQ(model->index(0, 0).data().toString(), "a");
}

TEST(ListQtModel, HeaderAndEdits)
{
    auto model = namedList("ab");
    auto names = std::make_shared<NameColumn>();
    names->setTitle("Name");
    std::vector<QString> edits;
    names->setEditCallBack([&edits](const QModelIndex&, const QVariant& value) {
        edits.push_back(value.toString());
        return value.toString() != "refused";
    });
    model->setColumnDelegates({names, std::make_shared<NameColumn>()});
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), "6");
    ItemModelTestAccess::setEmptyHeader(*model, true);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_TRUE(model->headerData(5, Qt::Horizontal).isValid());
    EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), "");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0x81);
    ItemModelTestAccess::setEmptyHeader(*model, false);

    QSignalSpy spy(model.get(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model->setData(model->index(1, 0), "new"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toModelIndex(), model->index(1, 0));
    EXPECT_EQ(spy[0][1].toModelIndex(), model->index(1, 1));
    EXPECT_FALSE(model->setData(model->index(1, 0), "refused"));
    EXPECT_FALSE(model->setData(model->index(1, 1), "second column has no callback"));
    EXPECT_FALSE(model->setData(model->index(1, 5), "beyond"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(edits, (std::vector<QString>{"new", "refused"}));
}

TEST(ListQtModel, ColumnReplacement)
{
    ListQtModel model;
    std::vector<std::string> seen;
    model.columnDelegatesChanging.connect([&](const ListQtModel::ColumnDelegates& d) { seen.push_back("old " + std::to_string(d.size())); });
    model.columnDelegatesChanged.connect([&](const ListQtModel::ColumnDelegates& d) { seen.push_back("new " + std::to_string(d.size())); });
    QSignalSpy removed(&model, &QAbstractItemModel::columnsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::columnsInserted);
    auto group = std::make_shared<GroupColumnDelegate>();
    auto second = std::make_shared<GroupColumnDelegate>();
    model.setColumnDelegates({std::make_shared<NameColumn>(), group, second});
    EXPECT_EQ(model.getGroupColumnDelegate(), group);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    model.setColumnDelegates({std::make_shared<NameColumn>(), nullptr});  // refused
    EXPECT_EQ(model.columnCount(), 3);
    model.setColumnDelegates(model.getColumnDelegates());
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.getGroupColumnDelegate(), group);
    model.setColumnDelegates({});
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_FALSE(model.getGroupColumnDelegate());
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"old 0", "new 3", "old 3", "new 3", "old 3", "new 0"}));
}

namespace {

// Random edits of a list model, each checked against the items the test keeps aside.
void runRandomEdits(ListQtModel& model, std::uint32_t seed)
{
    std::mt19937 random(seed);
    auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(std::max(count, 1))); };
    std::vector<std::shared_ptr<NamedItem>> pool;
    int made = 0;
    auto fresh = [&] {
        const int n = made++;
        auto item = makeItem(QString("item%1").arg(n), std::string(1, char('a' + n % 5)), QString("Group %1").arg(n % 5));
        pool.push_back(item);
        return item;
    };
    auto grouper = std::make_shared<KeyGrouper>();
    model.setItemGrouper(grouper);
    model.setColumnDelegates({std::make_shared<NameColumn>()});
    for (int step = 0; step < 400; ++step) {
        const int count = model.getItemCount();
        switch (random() % 12) {
        case 0: model.addItem(fresh()); break;
        case 1: {
            AbstractListModel::Items items;
            for (int i = pick(4); i > 0; --i)
                items.push_back(fresh());
            model.addItems(items);
            break;
        }
        case 2: model.insertItemAt(pick(count + 1), fresh()); break;
        case 3: {
            const int position = pick(count + 1);
            model.eraseItemsAt(position, pick(count - position + 1));
            break;
        }
        case 4: model.eraseItemAt(pick(count + 1)); break;
        case 5: model.swapItemAt(pick(count + 2), pick(count + 1)); break;
        case 6:
            if (!pool.empty())
                pool[static_cast<std::size_t>(pick(static_cast<int>(pool.size())))]->rename(QString("renamed%1").arg(step));
            break;
        case 7: {
            ListQtModel::ColumnDelegates columns;
            for (int i = pick(4); i > 0; --i) {
                if (random() % 3 == 0)
                    columns.push_back(std::make_shared<GroupColumnDelegate>());
                else {
                    auto column = std::make_shared<NameColumn>(QString::number(i));
                    if (i == 1) {
                        column->picture = QPixmap(4, 4);
                        column->picture.fill(Qt::blue);
                        column->setBackgroundBrush(QBrush(Qt::yellow));
                    }
                    columns.push_back(column);
                }
            }
            model.setColumnDelegates(columns);
            break;
        }
        case 8:
            if (random() % 2)
                model.setItemGrouper(std::make_shared<KeyGrouper>());
            for (int row = 0; row < count; row += 2)
                model.updateItemHolder(model.index(row, 0));
            break;
        case 9: {
            QList<QModelIndex> indexes;
            for (int i = pick(5); i > 0 && count > 0; --i)
                indexes.push_back(model.index(pick(count), 0));
            model.eraseRows(indexes);
            break;
        }
        case 10:
            if (random() % 4 == 0) {
                model.clearItems();
            } else if (model.isGroupedList() && count > 0) {
                // What the group layout of a view would mark.
                auto& holder = ItemModelTestAccess::groupHolder(model, pick(count));
                holder.groupItemFlags = pick(16);
                holder.groupIconSection = pick(3);
            }
            break;
        case 11:
            if (random() % 4 == 0) {
                auto list = std::make_shared<ListModel>();
                for (int i = pick(4); i > 0; --i)
                    list->addItem(fresh());
                model.setListModel(list);
            }
            break;
        }
        ASSERT_EQ(model.rowCount(), model.getListModel()->getItemCount()) << "step " << step;
        for (int row = 0; row < model.rowCount(); ++row) {
            ASSERT_EQ(model.getItemAt(row), model.getListModel()->getItemAt(row)) << "step " << step;
            if (model.columnCount() > 0) {
                ASSERT_EQ(Widgets::getItemModel(model.index(row, 0)), model.getItemAt(row)) << "step " << step;
            }
        }
    }
}

}  // namespace

TEST(ListQtModel, ModelTesterThroughRandomEditsOfAPlainList)
{
    ListQtModel model;
    TestSupport::ModelTesterGuard guard(&model);
    runRandomEdits(model, 43);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(ListQtModel, ModelTesterThroughRandomEditsOfAGroupedList)
{
    ListQtModel model(ListQtModel::GroupedMode);
    TestSupport::ModelTesterGuard guard(&model);
    runRandomEdits(model, 4343);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(ListQtModel, RowsFollowSwapsMadeOnTheSharedInnerList)
{
    // Two Qt models over one inner list, as a list shown twice: swaps made on the inner list or
    // through either model, inserts and erases, each followed by both models' rows.
    auto first = namedList("ABCDE");
    auto second = std::make_shared<ListQtModel>();
    second->setColumnDelegates({std::make_shared<NameColumn>()});
    const std::shared_ptr<ListModel> inner = first->getListModel();
    second->setListModel(inner);
    TestSupport::ModelTesterGuard firstGuard(first.get());
    TestSupport::ModelTesterGuard secondGuard(second.get());
    const auto innerNames = [&] {
        QString text;
        for (int row = 0; row < inner->getItemCount(); ++row)
            text += std::static_pointer_cast<NamedItem>(inner->getItemAt(row))->name;
        return text;
    };

    // The case as a user meets it: the row shown as "A" is erased after a swap on the list.
    inner->swapItemAt(0, 2);
    EXPECT_EQ(column0(*first), "CBADE");
    EXPECT_EQ(column0(*second), "CBADE");
    first->eraseRows(QList<QModelIndex>{first->index(2, 0)});
    EXPECT_EQ(innerNames(), "CBDE");
    EXPECT_EQ(column0(*second), "CBDE");

    std::mt19937 random(108);
    const auto pick = [&random](int n) {
        return n > 0 ? static_cast<int>(random() % static_cast<unsigned>(n)) : 0;
    };
    char next = 'a';
    for (int step = 0; step < 400; ++step) {
        const int count = inner->getItemCount();
        switch (pick(6)) {
        case 0:
            inner->swapItemAt(pick(count), pick(count));
            break;
        case 1:
            first->swapItemAt(pick(count), pick(count));
            break;
        case 2:
            second->swapItemAt(pick(count), pick(count));
            break;
        case 3:
            (pick(2) ? first : second)->insertItemAt(pick(count + 1), makeItem(QChar(next)));
            next = next == 'z' ? 'a' : static_cast<char>(next + 1);
            break;
        case 4:
            if (count > 0) {
                ListQtModel& model = pick(2) ? *first : *second;
                model.eraseRows(QList<QModelIndex>{model.index(pick(count), 0)});
            }
            break;
        case 5:
            if (count > 0)
                inner->eraseItemAt(pick(count));
            break;
        }
        const QString expected = innerNames();
        ASSERT_EQ(column0(*first), expected) << "step " << step;
        ASSERT_EQ(column0(*second), expected) << "step " << step;
        for (int row = 0; row < inner->getItemCount(); ++row) {
            ASSERT_EQ(first->getItemAt(row), inner->getItemAt(row)) << "step " << step;
            ASSERT_EQ(Widgets::getItemModel(second->index(row, 0)), inner->getItemAt(row)) << "step " << step;
        }
    }
    EXPECT_EQ(firstGuard.warnings(), 0);
    EXPECT_EQ(secondGuard.warnings(), 0);
}
