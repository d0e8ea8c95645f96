// The column delegate: defaults, flags, cell data, edits, header data, the group-aware row
// comparison, the repaint of its column in every model that holds it, and the placeholder and
// group columns.
#include "ItemModelFixtures.h"

#include <Lembrac/DummyColumnDelegate.h>
#include <Lembrac/GroupColumnDelegate.h>

#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

class PlainColumn : public ColumnDelegate {
public:
    using ColumnDelegate::data;
    using ColumnDelegate::forceUpdateParentModels;
};

// Orders rows by their names, for rows of one group.
class OrderedColumn : public NameColumn {
protected:
    LessThanResult doLessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        return left.data().toString() < right.data().toString() ? LessThanTrue : LessThanFalse;
    }
};

}  // namespace

TEST(ColumnDelegate, FreshDefaults)
{
    PlainColumn column;
    EXPECT_EQ(column.getWidthHint(), 150);
    EXPECT_EQ(column.getResizeMode(), QHeaderView::Interactive);
    EXPECT_TRUE(column.getIsSelectable());
    EXPECT_TRUE(column.getIsEnabled());
    EXPECT_FALSE(column.getIsEditable());
    EXPECT_FALSE(column.getIsDragEnabled());
    EXPECT_FALSE(column.getIsUserCheckable());
    EXPECT_EQ(column.getEditTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked));
    EXPECT_EQ(column.doGetEditTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked));
    EXPECT_EQ(static_cast<int>(column.getTitleAlignment()), 0x81);
    EXPECT_EQ(column.getTitleIconOffset(), 4);
    EXPECT_EQ(column.getTitleIconEnd(), Widgets::LeftEnd);
    EXPECT_TRUE(column.getTitleIcon().isNull());
    EXPECT_TRUE(column.getTitle().isEmpty());
    EXPECT_FALSE(column.getTextColor().isValid());
    EXPECT_EQ(column.getBackgroundBrush().style(), Qt::NoBrush);
    EXPECT_TRUE(column.getHotSpots().empty());
    EXPECT_FALSE(column.getValidateCallBack());
    EXPECT_FALSE(column.getMetaDataCallBack());
    EXPECT_FALSE(column.isGroup());
    EXPECT_EQ(column.makeItemDelegate(nullptr), nullptr);

    const HotSpotInfo spot;
    EXPECT_EQ(spot.type, HotSpotPlain);
    EXPECT_TRUE(spot.rect.isNull());
    EXPECT_EQ(spot.id, 0);
    column.setHotSpots({HotSpotInfo(HotSpotLink, QRect(1, 2, 3, 4), 7)});
    const auto spots = column.getItemHotSpots(QModelIndex());
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].id, 7);
    EXPECT_EQ(spots[0].rect, QRect(1, 2, 3, 4));
}

TEST(ColumnDelegate, EveryWidthHintIsAnnounced)
{
    PlainColumn column;
    std::vector<int> widths;
    column.widthHintChanged.connect([&widths](int width) { widths.push_back(width); });
    column.setWidthHint(150);
    column.setWidthHint(80);
    column.setWidthHint(80);
    EXPECT_EQ(widths, (std::vector<int>{150, 80, 80}));
    EXPECT_EQ(column.getWidthHint(), 80);
}

TEST(ColumnDelegate, FlagsTable)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    const Qt::ItemFlags start = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    struct Case {
        const char* what;
        std::function<void(ColumnDelegate&)> setUp;
        QModelIndex index;
        Qt::ItemFlags expected;
    };
    const Case cases[] = {
        {"invalid index", [](ColumnDelegate& c) { c.setIsEditable(true); c.setIsSelectable(false); }, QModelIndex(), start},
        {"defaults", [](ColumnDelegate&) {}, cell, start},
        {"not selectable, editable", [](ColumnDelegate& c) { c.setIsSelectable(false); c.setIsEditable(true); }, cell,
         Qt::ItemIsEnabled | Qt::ItemIsEditable},
        {"disabled", [](ColumnDelegate& c) { c.setIsEnabled(false); }, cell, Qt::ItemIsSelectable},
        {"drag", [](ColumnDelegate& c) { c.setIsDragEnabled(true); }, cell, start | Qt::ItemIsDragEnabled},
        {"checkable", [](ColumnDelegate& c) { c.setIsUserCheckable(true); }, cell, start | Qt::ItemIsUserCheckable},
    };
    for (const Case& c : cases) {
        PlainColumn column;
        c.setUp(column);
        Qt::ItemFlags flags = start;
        column.flags(c.index, flags);
        EXPECT_EQ(flags, c.expected) << c.what;
    }
}

TEST(ColumnDelegate, DataAndMetaData)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    PlainColumn column;
    EXPECT_FALSE(column.getData(cell, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(column.getData(cell, Qt::ForegroundRole).isValid());
    column.setBackgroundBrush(QBrush(Qt::yellow));
    column.setTextColor(QColor(10, 20, 30));
    EXPECT_EQ(column.getData(cell, Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::yellow));
    EXPECT_EQ(column.getData(cell, Qt::ForegroundRole).value<QBrush>(), QBrush(QColor(10, 20, 30), Qt::SolidPattern));
    EXPECT_FALSE(column.getData(QModelIndex(), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(column.getData(cell, Qt::DisplayRole).isValid());

    // The callback overrides single roles and leaves the rest to data; an empty text is an answer.
    column.setMetaDataCallBack([](const QModelIndex&, int role) {
        return role == Qt::DisplayRole ? QVariant(QString("")) : QVariant();
    });
    const QVariant display = column.getData(cell, Qt::DisplayRole);
    EXPECT_TRUE(display.isValid());
    EXPECT_EQ(display.toString(), "");
    EXPECT_EQ(column.getData(cell, Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::yellow));
}

TEST(ColumnDelegate, SetDataTable)
{
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    struct Case {
        const char* what;
        bool withEdit;
        bool withCheck;
        int role;
        bool expected;
    };
    const Case cases[] = {
        {"edit without callback", false, false, Qt::EditRole, false},
        {"check without callback", false, false, Qt::CheckStateRole, false},
        {"edit with callback", true, false, Qt::EditRole, true},
        {"check with callback", false, true, Qt::CheckStateRole, true},
        {"edit role, only the check callback", false, true, Qt::EditRole, false},
        {"display role", true, true, Qt::DisplayRole, false},
    };
    for (const Case& c : cases) {
        PlainColumn column;
        QVariant seen;
        if (c.withEdit)
            column.setEditCallBack([&seen](const QModelIndex&, const QVariant& value) { seen = value; return true; });
        if (c.withCheck)
            column.setEditCheckStateCallBack([&seen](const QModelIndex&, const QVariant& value) { seen = value; return true; });
        EXPECT_EQ(column.setData(&model, cell, 5, c.role), c.expected) << c.what;
        EXPECT_EQ(seen.isValid(), c.expected) << c.what;
    }
}

TEST(ColumnDelegate, HeaderData)
{
    PlainColumn column;
    column.setTitle("Ink");
    column.setTitleAlignment(Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(column.headerData(Qt::DisplayRole).toString(), "Ink");
    EXPECT_EQ(column.headerData(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignTop));
    column.setTitleToolTip("tip");
    EXPECT_FALSE(column.headerData(Qt::ToolTipRole).isValid());
    EXPECT_EQ(column.getTitleToolTip(), "tip");
}

TEST(ColumnDelegate, LessThanOutsideGroupedLists)
{
    QStandardItemModel standard(2, 1);
    PlainColumn loose;
    EXPECT_EQ(loose.lessThan(standard.index(0, 0), standard.index(1, 0), Qt::AscendingOrder, Qt::AscendingOrder),
              LessThanUndecided);

    ListQtModel plain;
    auto column = std::make_shared<OrderedColumn>();
    plain.setColumnDelegates({column});
    plain.addItems({makeItem("b"), makeItem("a")});
    EXPECT_EQ(column->lessThan(plain.index(1, 0), plain.index(0, 0), Qt::AscendingOrder, Qt::AscendingOrder),
              LessThanTrue);
    EXPECT_EQ(column->lessThan(plain.index(0, 0), plain.index(1, 0), Qt::AscendingOrder, Qt::AscendingOrder),
              LessThanFalse);
}

TEST(ColumnDelegate, LessThanFollowsTheGroupOrderInGroupedLists)
{
    ListQtModel list(ListQtModel::GroupedMode);
    list.setItemGrouper(std::make_shared<KeyGrouper>());
    auto names = std::make_shared<NameColumn>();
    list.setColumnDelegates({names});
    list.addItems({makeItem("x", "1", "apple"), makeItem("y", "2", "Banana"), makeItem("z", "1", "apple")});
    const QModelIndex apple = list.index(0, 0);
    const QModelIndex banana = list.index(1, 0);
    struct Case {
        Qt::SortOrder sort;
        Qt::SortOrder group;
        LessThanResult appleFirst;
        LessThanResult bananaFirst;
    };
    const Case cases[] = {
        {Qt::AscendingOrder, Qt::AscendingOrder, LessThanTrue, LessThanFalse},
        {Qt::DescendingOrder, Qt::AscendingOrder, LessThanFalse, LessThanTrue},
        {Qt::AscendingOrder, Qt::DescendingOrder, LessThanFalse, LessThanTrue},
        {Qt::DescendingOrder, Qt::DescendingOrder, LessThanTrue, LessThanFalse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names->lessThan(apple, banana, c.sort, c.group), c.appleFirst) << c.sort << c.group;
        EXPECT_EQ(names->lessThan(banana, apple, c.sort, c.group), c.bananaFirst) << c.sort << c.group;
        EXPECT_EQ(names->lessThan(apple, list.index(2, 0), c.sort, c.group), LessThanUndecided);
    }

    // With a group column its comparison decides; names equal but for case are one group.
    auto group = std::make_shared<GroupColumnDelegate>();
    list.setColumnDelegates({group, names});
    list.addItem(makeItem("w", "3", "APPLE"));
    EXPECT_EQ(group->compareGroups(list.index(0, 0), list.index(3, 0)), 0);
    EXPECT_EQ(group->lessThan(list.index(0, 0), list.index(3, 0), Qt::AscendingOrder, Qt::AscendingOrder), LessThanFalse);
    EXPECT_EQ(group->lessThan(list.index(3, 0), list.index(0, 0), Qt::AscendingOrder, Qt::AscendingOrder), LessThanFalse);
    EXPECT_EQ(names->lessThan(list.index(0, 1), list.index(3, 1), Qt::AscendingOrder, Qt::AscendingOrder),
              LessThanUndecided);
    EXPECT_EQ(names->lessThan(list.index(0, 1), list.index(1, 1), Qt::DescendingOrder, Qt::AscendingOrder),
              LessThanFalse);
}

TEST(ColumnDelegate, RepaintsItsColumnInEveryModelHoldingIt)
{
    auto shared = std::make_shared<NameColumn>();
    auto other = std::make_shared<NameColumn>();
    ListQtModel list;
    list.setColumnDelegates({other, shared});
    list.addItems({makeItem("a"), makeItem("b")});
    TreeQtModel tree;
    tree.setColumnDelegates({shared});
    const auto top = tree.getRootNode()->addChildItem(makeItem("t"));
    top->addChildItem(makeItem("child"));
    tree.getRootNode()->addChildItem(makeItem("u"));

    QSignalSpy listSpy(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy treeSpy(&tree, &QAbstractItemModel::dataChanged);
    shared->forceUpdateParentModels();
    ASSERT_EQ(listSpy.count(), 1);
    EXPECT_EQ(listSpy[0][0].toModelIndex(), list.index(0, 1));
    EXPECT_EQ(listSpy[0][1].toModelIndex(), list.index(1, 1));
    ASSERT_EQ(treeSpy.count(), 1);  // the top level only
    EXPECT_EQ(treeSpy[0][0].toModelIndex(), tree.index(0, 0));
    EXPECT_EQ(treeSpy[0][1].toModelIndex(), tree.index(1, 0));

    // A model lets its delegates go when it replaces them or goes itself.
    list.setColumnDelegates({other});
    listSpy.clear();
    shared->forceUpdateParentModels();
    EXPECT_EQ(listSpy.count(), 0);
    {
        TreeQtModel shortLived;
        shortLived.setColumnDelegate(other);
    }
    other->forceUpdateParentModels();
    EXPECT_EQ(listSpy.count(), 1);
}

TEST(DummyColumnDelegate, WidthAndEmptyText)
{
    const DummyColumnDelegate plain;
    EXPECT_EQ(plain.getWidthHint(), 150);
    EXPECT_EQ(plain.getTitle(), "");
    EXPECT_FALSE(plain.getTitle().isNull());
    EXPECT_EQ(DummyColumnDelegate(40).getWidthHint(), 40);
    EXPECT_EQ(DummyColumnDelegate(-5).getWidthHint(), 150);

    QStandardItemModel model(1, 1);
    const QVariant text = plain.getData(model.index(0, 0), Qt::DisplayRole);
    EXPECT_TRUE(text.isValid());
    EXPECT_EQ(text.toString(), "");
    EXPECT_FALSE(plain.getData(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_FALSE(plain.getData(model.index(0, 0), Qt::EditRole).isValid());
}

TEST(GroupColumnDelegate, FreshDelegateAndCaptionRows)
{
    GroupColumnDelegate group;
    EXPECT_EQ(group.getWidthHint(), 200);
    EXPECT_TRUE(group.getIsSelectable());
    EXPECT_TRUE(group.isGroup());
    EXPECT_EQ(group.getTitle(), "GROUP");
    EXPECT_EQ(group.getTitleIcon().size(), QSize(16, 16));
    EXPECT_EQ(group.getTitleIcon().toImage().pixelColor(8, 8).alpha(), 0);
    EXPECT_EQ(group.getTitleIconOffset(), 4);

    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), "Fruit", Widgets::GroupTitleRole);
    model.setData(model.index(0, 0), Widgets::GroupCaptionRow, Widgets::GroupItemFlagsRole);
    model.setData(model.index(1, 0), "Fruit", Widgets::GroupTitleRole);
    EXPECT_EQ(group.getData(model.index(0, 0), Qt::DisplayRole).toString(), "Fruit");
    const QVariant second = group.getData(model.index(1, 0), Qt::DisplayRole);
    EXPECT_TRUE(second.isValid());
    EXPECT_TRUE(second.toString().isEmpty());
    EXPECT_EQ(group.getData(model.index(1, 0), Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::white));
}
