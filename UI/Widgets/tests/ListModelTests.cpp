// The plain list and its signals, the item grouper, group identities, item access through an
// index, the item paint options, the filter base and the copy rules of the item interfaces.
#include "ItemModelFixtures.h"

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/GroupId.h>
#include <Lembrac/ItemOptions.h>
#include <Lembrac/ItemViewCommon.h>
#include <Lembrac/ListModel.h>

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Writes every list signal as "name(first,count)" in the order of emission.
struct SignalLog {
    explicit SignalLog(AbstractListModel& list)
    {
        auto add = [this](AbstractListModel::RangeSignal& signal, const char* name) {
            connections.emplace_back(signal.connect([this, name](int first, int count) {
                text += (text.empty() ? "" : " ") + std::string(name) + "(" + std::to_string(first) + "," +
                        std::to_string(count) + ")";
            }));
        };
        add(list.beginInsertItems, "bi");
        add(list.endInsertItems, "ei");
        add(list.beginEraseItems, "be");
        add(list.endEraseItems, "ee");
        add(list.itemsUpdated, "up");
    }
    std::string take()
    {
        std::string result;
        result.swap(text);
        return result;
    }
    std::string text;
    std::vector<boost::signals2::scoped_connection> connections;
};

QString names(const AbstractListModel& list)
{
    QString result;
    for (int i = 0; i < list.getItemCount(); ++i)
        result += static_cast<const NamedItem&>(list.getItemRefAt(i)).name;
    return result;
}

}  // namespace

TEST(ListModel, SignalsAndResultsOfEachOperation)
{
    struct Case {
        const char* what;
        std::function<bool(ListModel&)> operation;  // its result where it has one, else true
        bool result;
        const char* emitted;
        const char* after;
    };
    const Case cases[] = {
        {"clear", [](ListModel& l) { l.clearItems(); return true; }, true, "be(0,3) ee(0,3)", ""},
        {"add nothing", [](ListModel& l) { return l.addItems({}); }, true, "", "abc"},
        {"add two", [](ListModel& l) { return l.addItems({makeItem("d"), makeItem("e")}); }, true, "bi(3,2) ei(3,2)", "abcde"},
        {"add one", [](ListModel& l) { return l.addItem(makeItem("d")); }, true, "bi(3,1) ei(3,1)", "abcd"},
        {"insert at 0", [](ListModel& l) { return l.insertItemAt(0, makeItem("z")); }, true, "bi(0,1) ei(0,1)", "zabc"},
        {"insert at count", [](ListModel& l) { return l.insertItemsAt(3, {makeItem("z")}); }, true, "bi(3,1) ei(3,1)", "abcz"},
        {"insert past the end", [](ListModel& l) { return l.insertItemAt(4, makeItem("z")); }, false, "", "abc"},
        {"insert before the start", [](ListModel& l) { return l.insertItemsAt(-1, {makeItem("z")}); }, false, "", "abc"},
        {"erase none", [](ListModel& l) { return l.eraseItemsAt(1, 0); }, true, "be(1,0) ee(1,0)", "abc"},
        {"erase two", [](ListModel& l) { return l.eraseItemsAt(1, 2); }, true, "be(1,2) ee(1,2)", "a"},
        {"erase one", [](ListModel& l) { return l.eraseItemAt(0); }, true, "be(0,1) ee(0,1)", "bc"},
        {"erase past the end", [](ListModel& l) { return l.eraseItemsAt(2, 2); }, false, "", "abc"},
        {"erase at the count", [](ListModel& l) { return l.eraseItemAt(3); }, false, "", "abc"},
        {"erase a negative count", [](ListModel& l) { return l.eraseItemsAt(1, -1); }, false, "", "abc"},
        {"erase before the start", [](ListModel& l) { return l.eraseItemsAt(-1, 1); }, false, "", "abc"},
        {"swap out of range", [](ListModel& l) { l.swapItemAt(0, 5); return true; }, true, "", "abc"},
        {"swap with itself", [](ListModel& l) { l.swapItemAt(2, 2); return true; }, true, "up(2,1) up(2,1)", "abc"},
        {"swap", [](ListModel& l) { l.swapItemAt(0, 2); return true; }, true, "up(0,1) up(2,1)", "cba"},
    };
    for (const Case& c : cases) {
        ListModel list;
        list.addItems({makeItem("a"), makeItem("b"), makeItem("c")});
        SignalLog log(list);
        EXPECT_EQ(c.operation(list), c.result) << c.what;
        EXPECT_EQ(log.take(), c.emitted) << c.what;
        EXPECT_EQ(names(list), c.after) << c.what;
    }
}

TEST(ListModel, EmptyListAndPositionsOutside)
{
    ListModel list;
    SignalLog log(list);
    list.clearItems();
    EXPECT_EQ(log.take(), "");
    EXPECT_FALSE(list.getItemAt(0));
    EXPECT_THROW(list.getItemRefAt(0), std::out_of_range);
    const auto item = makeItem("a");
    EXPECT_TRUE(list.addItem(item));
    EXPECT_EQ(list.getItemAt(0), item);
    EXPECT_FALSE(list.getItemAt(-1));
    EXPECT_FALSE(list.getItemAt(1));
    EXPECT_EQ(&list.getItemRefAt(0), item.get());
    // The list shares its items: erasing only drops its own reference.
    EXPECT_EQ(item.use_count(), 2);
    list.clearItems();
    EXPECT_EQ(item.use_count(), 1);
}

TEST(ItemGrouper, GroupsInKeyOrderWithTheirFirstTitle)
{
    KeyGrouper grouper;
    const auto b = makeItem("1", "b", "Bees");
    const auto a = makeItem("2", "a", "");
    const auto b2 = makeItem("3", "b", "Other bees");
    const auto c = makeItem("4", "c", "Cats");
    EXPECT_EQ(grouper.assignGroup(*c).name, "Cats");
    EXPECT_TRUE(grouper.getGroups().empty());  // assigning registers nothing
    EXPECT_EQ(grouper.addItem(*b).id, "b");
    const GroupId first = grouper.addItem(*a);
    EXPECT_EQ(first.name, "a");  // an empty title is the key
    EXPECT_EQ(grouper.getGroups(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(grouper.addItem(*b2).name, "Other bees");  // the item's own group, as assigned
    EXPECT_EQ(grouper.getGroups(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(grouper.isPlaceHolderForEmptyGroup(*a));

    // A copy has the same groups; clearing one leaves the other.
    KeyGrouper copy(grouper);
    grouper.clearGroups();
    EXPECT_TRUE(grouper.getGroups().empty());
    EXPECT_EQ(copy.getGroups().size(), 2u);
}

TEST(ItemGrouper, IconsAreCachedPerGroup)
{
    QPixmap red(4, 4);
    red.fill(Qt::red);
    QPixmap blue(4, 4);
    blue.fill(Qt::blue);
    QPixmap green(6, 6);
    green.fill(Qt::green);

    KeyGrouper grouper;
    grouper.setDefaultGroupIcon(red);
    grouper.addItem(*makeItem("1", "plain"));

    // Unknown keys get the default icon and cache nothing.
    EXPECT_EQ(grouper.getGroupIcon("unknown").toImage(), red.toImage());
    EXPECT_EQ(grouper.iconRequests, 0);

    // A known key without an icon of its own keeps the default icon of its first request.
    EXPECT_EQ(grouper.getGroupIcon("plain").toImage(), red.toImage());
    EXPECT_EQ(grouper.iconRequests, 1);
    grouper.setDefaultGroupIcon(blue);
    EXPECT_EQ(grouper.getGroupIcon("plain").toImage(), red.toImage());
    EXPECT_EQ(grouper.iconRequests, 1);
    EXPECT_EQ(grouper.getGroupIcon("unknown").toImage(), blue.toImage());
    EXPECT_EQ(grouper.getDefaultGroupIcon().toImage(), blue.toImage());

    // A group icon of its own is asked for once.
    grouper.ownIcon = green;
    grouper.addItem(*makeItem("2", "own"));
    EXPECT_EQ(grouper.getGroupIcon("own").toImage(), green.toImage());
    EXPECT_EQ(grouper.getGroupIcon("own").toImage(), green.toImage());
    EXPECT_EQ(grouper.iconRequests, 2);
}

TEST(GroupId, NamesCopiesAndMoves)
{
    EXPECT_EQ(GroupId("fruit", "").name, "fruit");
    EXPECT_EQ(GroupId("fruit", "Apples").name, "Apples");
    EXPECT_EQ(GroupId("Gr\xc3\xbcn", "").name, QString::fromUtf8("Gr\xc3\xbcn"));
    const GroupId empty;
    EXPECT_TRUE(empty.id.empty());
    EXPECT_TRUE(empty.name.isNull());

    GroupId source("fruit", "Apples");
    GroupId copy(source);
    EXPECT_EQ(copy.id, "fruit");
    copy = copy;
    EXPECT_EQ(copy.id, "fruit");
    GroupId moved(std::move(source));
    EXPECT_EQ(moved.id, "fruit");
    EXPECT_EQ(moved.name, "Apples");
    EXPECT_TRUE(source.id.empty());
    GroupId target;
    target = std::move(moved);
    EXPECT_EQ(target.id, "fruit");
    EXPECT_TRUE(moved.id.empty());
    EXPECT_EQ(target, GroupId("fruit", "Other title"));
    EXPECT_TRUE(GroupId("a", "") < GroupId("b", ""));
}

TEST(ItemModelAccess, ItemBehindAnIndex)
{
    EXPECT_NE(QMetaType::type("ItemModelPtr"), 0);
    QStandardItemModel model(2, 1);
    const auto item = makeItem("a");
    model.setData(model.index(0, 0), QVariant::fromValue<ItemModelPtr>(item), Widgets::ItemModelRole);
    EXPECT_EQ(Widgets::getItemModel(model.index(0, 0)), item);
    EXPECT_FALSE(Widgets::getItemModel(model.index(1, 0)));
    EXPECT_FALSE(Widgets::getItemModel(QModelIndex()));
    model.setData(model.index(1, 0), QString("text"), Widgets::ItemModelRole);
    EXPECT_FALSE(Widgets::getItemModel(model.index(1, 0)));
}

TEST(ItemModel, BaseItemNeverConnectsAndCopiesNoSubscription)
{
    struct Plain : ItemModel {};
    Plain plain;
    boost::signals2::connection connection;
    int calls = 0;
    plain.connectChangedSignal([&calls](const ItemModel*) { ++calls; }, connection);
    EXPECT_FALSE(connection.connected());
    connection.disconnect();

    NamedItem original("a");
    boost::signals2::connection subscription;
    original.connectChangedSignal([&calls](const ItemModel*) { ++calls; }, subscription);
    EXPECT_TRUE(subscription.connected());
    // The copy's ItemModel part carries nothing; its own change signal starts without slots.
    struct Copyable : ItemModel {
        boost::signals2::signal<void(const ItemModel*)> changed;
        Copyable() = default;
        Copyable(const Copyable& other) : ItemModel(other) {}
    };
    Copyable first;
    first.changed.connect([&calls](const ItemModel*) { ++calls; });
    Copyable second(first);
    second.changed(&second);
    EXPECT_EQ(calls, 0);
    original.rename("b");
    EXPECT_EQ(calls, 1);
}

TEST(ItemQtModelBase, CopiesBothSwitches)
{
    struct Base : ItemQtModelBase {};
    Base base;
    EXPECT_FALSE(ItemModelTestAccess::emptyDisplay(base));
    EXPECT_FALSE(ItemModelTestAccess::emptyDecoration(base));
    ItemModelTestAccess::setEmptyDisplay(base, true);
    Base copy(base);
    EXPECT_TRUE(ItemModelTestAccess::emptyDisplay(copy));
    EXPECT_FALSE(ItemModelTestAccess::emptyDecoration(copy));
    ItemModelTestAccess::setEmptyDecoration(base, true);
    copy = base;
    EXPECT_TRUE(ItemModelTestAccess::emptyDecoration(copy));
}

TEST(ItemOptions, FromFlagsStateAndView)
{
    const Widgets::ItemOptions plain;
    EXPECT_FALSE(plain.selected);
    EXPECT_TRUE(plain.hasFocus);
    EXPECT_TRUE(plain.active);

    const Widgets::ItemOptions none(QStyle::State_None, nullptr);
    EXPECT_FALSE(none.selected || none.hasFocus || none.active);
    const Widgets::ItemOptions all(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Active, nullptr);
    EXPECT_TRUE(all.selected && all.hasFocus && all.active);

    QTableView view;
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.clearFocus();
    // The active window adds activity; a view without focus does not take a state's focus away.
    const Widgets::ItemOptions inView(QStyle::State_HasFocus, &view);
    EXPECT_FALSE(inView.selected);
    EXPECT_TRUE(inView.hasFocus);
    EXPECT_TRUE(inView.active);
    const Widgets::ItemOptions unfocused(QStyle::State_None, &view);
    EXPECT_FALSE(unfocused.hasFocus);
    view.setFocus();
    EXPECT_TRUE(Widgets::ItemOptions(QStyle::State_None, &view).hasFocus);

    const Widgets::ItemOptions three(true, false, false);
    EXPECT_TRUE(three.selected);
    EXPECT_FALSE(three.hasFocus || three.active);
}

TEST(FilterDelegate, BaseAcceptsEverything)
{
    struct Plain : FilterDelegate {};
    Plain filter;
    QStandardItemModel model(3, 1);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(filter.filterAcceptsRow(&model, row, QModelIndex()));
    EXPECT_FALSE(filter.isEmpty());
    filter.filterChanged();  // nobody listens: nothing happens

    ItemViewCommon common;
    int presses = 0;
    common.returnPressed.connect([&presses] { ++presses; });
    common.returnPressed();
    EXPECT_EQ(presses, 1);
}
