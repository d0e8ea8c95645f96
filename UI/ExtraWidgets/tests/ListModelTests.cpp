// The array-backed list: signals with their ranges, model change forwarding and checked access.
#include <Pellix/ListModels.h>
#include <Pellix/PersistentModels.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tessary;

namespace {

using Signals = std::vector<std::string>;

// Records every list signal as "name first last".
struct ListLog {
    Signals events;
    QObject context;
    explicit ListLog(ListModel& inList)
    {
        const auto record = [this](const char* inName) {
            return [this, inName](unsigned int inFirst, unsigned int inLast) {
                events.push_back(std::string(inName) + " " + std::to_string(inFirst) + " " + std::to_string(inLast));
            };
        };
        QObject::connect(&inList, &ListModel::ItemsInserted, &context, record("inserted"));
        QObject::connect(&inList, &ListModel::ItemsRemoved, &context, record("removed"));
        QObject::connect(&inList, &ListModel::ItemsUpdated, &context, record("updated"));
        QObject::connect(&inList, &ListModel::BeginAction, &context, [this] { events.push_back("begin"); });
        QObject::connect(&inList, &ListModel::EndAction, &context, [this] { events.push_back("end"); });
    }
    Signals take()
    {
        Signals out;
        out.swap(events);
        return out;
    }
};

std::shared_ptr<PersistentIntegerModel> Item(int inValue) { return std::make_shared<PersistentIntegerModel>(inValue); }

}  // namespace

TEST(DefaultListModel, EachChangeEmitsItsRange)
{
    DefaultListModel list;
    ListLog log(list);
    list.Clear();
    EXPECT_EQ(log.take(), Signals{});
    list.PushBackItem(Item(1));
    list.PushBackItem(Item(2));
    list.InsertItem(0, Item(0));
    list.InsertItem(3, nullptr);  // an empty pointer is stored like any other
    EXPECT_EQ(log.take(), (Signals{"inserted 0 0", "inserted 1 1", "inserted 0 0", "inserted 3 3"}));
    EXPECT_EQ(list.GetNumberOfItems(), 4u);
    EXPECT_EQ(list.GetItem(3), nullptr);

    list.SetItem(1, Item(5));
    const std::shared_ptr<Model> extracted = list.ExtractItem(0);
    EXPECT_EQ(std::static_pointer_cast<IntegerModel>(extracted)->GetValue(), 0);
    EXPECT_EQ(log.take(), (Signals{"updated 1 1", "removed 0 0"}));
    EXPECT_EQ(std::static_pointer_cast<IntegerModel>(list.GetItem(0))->GetValue(), 5);

    list.Clear();
    EXPECT_EQ(log.take(), (Signals{"removed 0 2"}));
    EXPECT_EQ(list.GetNumberOfItems(), 0u);
}

TEST(DefaultListModel, HandlersSeeTheChangedList)
{
    DefaultListModel list;
    std::vector<unsigned int> counts;
    QObject context;
    QObject::connect(&list, &ListModel::ItemsInserted, &context,
                     [&](unsigned int, unsigned int) { counts.push_back(list.GetNumberOfItems()); });
    QObject::connect(&list, &ListModel::ItemsRemoved, &context,
                     [&](unsigned int, unsigned int) { counts.push_back(list.GetNumberOfItems()); });
    list.PushBackItem(Item(1));
    list.ExtractItem(0);
    EXPECT_EQ(counts, (std::vector<unsigned int>{1, 0}));
}

TEST(DefaultListModel, ModelChangesReportEveryPositionOfTheModel)
{
    DefaultListModel list;
    const auto shared = Item(7);
    list.PushBackItem(Item(0));
    list.PushBackItem(shared);
    list.PushBackItem(Item(2));
    list.PushBackItem(shared);
    ListLog log(list);
    shared->SetValue(8, false);
    // Stored twice, connected twice: the walk runs twice.
    EXPECT_EQ(log.take(), (Signals{"updated 1 1", "updated 3 3", "updated 1 1", "updated 3 3"}));

    list.ExtractItem(1);
    log.take();
    shared->SetValue(9, false);  // every connection of the model went with the extraction
    EXPECT_EQ(log.take(), Signals{});

    const auto replaced = Item(3);
    list.SetItem(0, replaced);
    list.SetItem(0, Item(4));
    log.take();
    replaced->SetValue(30, false);  // a replaced model stays connected but is no longer in the list
    EXPECT_EQ(log.take(), Signals{});
}

TEST(DefaultListModel, IndexChecksAndOutOfRangeAccess)
{
    DefaultListModel list;
    ListLog log(list);
    EXPECT_TRUE(list.CanInsertItem(0));
    EXPECT_FALSE(list.CanExtractItem(0));
    EXPECT_THROW(list.GetItem(0), std::out_of_range);
    EXPECT_THROW(list.SetItem(0, Item(1)), std::out_of_range);
    EXPECT_EQ(log.take(), Signals{});
    EXPECT_EQ(list.GetNumberOfItems(), 0u);

    list.PushBackItem(Item(1));
    list.PushBackItem(Item(2));
    log.take();
    const unsigned int n = list.GetNumberOfItems();
    EXPECT_THROW(list.GetItem(n), std::out_of_range);
    EXPECT_THROW(list.SetItem(n, Item(3)), std::out_of_range);
    EXPECT_TRUE(list.CanInsertItem(n));
    EXPECT_FALSE(list.CanInsertItem(n + 1));
    EXPECT_TRUE(list.CanExtractItem(n - 1));
    EXPECT_FALSE(list.CanExtractItem(n));
    EXPECT_EQ(log.take(), Signals{});
}
