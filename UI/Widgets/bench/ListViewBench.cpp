// Filling a shown, sorted, grouped list view item by item against in one call, and re-filtering 100,000 rows of
// the view beside a plain QSortFilterProxyModel filtering them by regular expression.
#include <Lembrac/FilterDelegate.h>
#include <Lembrac/GroupColumnDelegate.h>
#include <Lembrac/ItemGrouper.h>
#include <Lembrac/ItemModel.h>
#include <Lembrac/ListView.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QApplication& application()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "LembracListViewBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class Item : public ItemModel {
public:
    Item(QString name, int group) : name(std::move(name)), group(group) {}
    void connectChangedSignal(ChangedSlot, boost::signals2::connection&) override {}
    QString name;
    int group;
};

class NumberGrouper : public ItemGrouper {
protected:
    GroupId doAssignGroup(const ItemModel& item) const override
    {
        const int group = static_cast<const Item&>(item).group;
        return GroupId("group " + std::to_string(group), QString());
    }
};

class NameColumn : public ColumnDelegate {
protected:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto item = std::dynamic_pointer_cast<Item>(Widgets::getItemModel(index));
        if (role == Qt::DisplayRole && item)
            return item->name;
        return ColumnDelegate::data(index, role);
    }
};

class ContainsFilter : public FilterDelegate {
public:
    QString text;
    bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        const auto item = std::dynamic_pointer_cast<Item>(Widgets::getItemModel(model->index(row, 0, parent)));
        return item && item->name.contains(text);
    }
    bool isEmpty() const override { return text.isEmpty(); }
};

QString nameOf(int i) { return QString("Ink %1").arg(i * 7919 % 100003); }

AbstractListModel::Items makeItems(int count)
{
    AbstractListModel::Items items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_shared<Item>(nameOf(i), i % 50));
    return items;
}

// A shown grouped list view, sorted by its name column.
struct GroupedView {
    ListView view;
    std::shared_ptr<ListQtModel> model = std::make_shared<ListQtModel>(ListQtModel::GroupedMode);
    std::shared_ptr<ContainsFilter> filter = std::make_shared<ContainsFilter>();
    GroupedView()
    {
        model->setItemGrouper(std::make_shared<NumberGrouper>());
        model->setColumnDelegates({std::make_shared<GroupColumnDelegate>(), std::make_shared<NameColumn>()});
        view.setListQtModel(model);
        view.setFilterDelegate(filter);
        view.setSortMode(ListView::SortByFirstColumn);
        view.resize(400, 300);
        view.show();
    }
};

void BM_AddItemOneByOne(benchmark::State& state)
{
    application();
    const auto items = makeItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GroupedView grouped;
        for (const auto& item : items)
            grouped.model->addItem(item);
        benchmark::DoNotOptimize(grouped.view.model()->rowCount());
    }
}

void BM_AddItemsAtOnce(benchmark::State& state)
{
    application();
    const auto items = makeItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GroupedView grouped;
        grouped.model->addItems(items);
        benchmark::DoNotOptimize(grouped.view.model()->rowCount());
    }
}

void BM_RefilterListView(benchmark::State& state)
{
    application();
    GroupedView grouped;
    grouped.model->addItems(makeItems(100000));
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        grouped.filter->text = narrow ? "12" : "1";
        grouped.filter->filterChanged();
        benchmark::DoNotOptimize(grouped.view.model()->rowCount());
    }
}

void BM_RefilterPlainProxy(benchmark::State& state)
{
    application();
    QStandardItemModel source(100000, 1);
    for (int i = 0; i < 100000; ++i)
        source.setData(source.index(i, 0), nameOf(i));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.sort(0);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        proxy.setFilterRegularExpression(QRegularExpression(narrow ? "12" : "1"));
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

}  // namespace

// Each single insertion re-sorts and re-marks the whole list, so the time grows with the square of
// the count: 10,000 items take minutes and 100,000 hours; pick them with --benchmark_filter.
BENCHMARK(BM_AddItemOneByOne)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AddItemsAtOnce)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefilterListView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefilterPlainProxy)->Unit(benchmark::kMillisecond);
