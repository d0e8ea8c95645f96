// Re-filtering 100,000 rows through a SearchModel with three match-against items, beside a plain
// QSortFilterProxyModel matching the same three columns by regular expression.
#include <Lembrac/SearchModel.h>

#include <QAction>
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
    static char name[] = "LembracSearchModelBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

constexpr int kRows = 100000;

// One column of the row as the text to match.
class ColumnText final : public MatchAgainstTextItem {
public:
    ColumnText(int column, QAction* action) : MatchAgainstTextItem(action), column(column) {}
    std::vector<QString> getTexts(const QModelIndex& index) const override
    {
        return {index.sibling(index.row(), column).data().toString()};
    }
    int column;
};

// Asks the search model for every row, as the library's views do.
class SearchProxy : public QSortFilterProxyModel {
public:
    std::shared_ptr<SearchModel> search;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return search->filterAcceptsRow(sourceModel(), row, parent);
    }
};

void fill(QStandardItemModel& source)
{
    source.setRowCount(kRows);
    source.setColumnCount(3);
    for (int i = 0; i < kRows; ++i) {
        source.setData(source.index(i, 0), QString("Ink %1").arg(i * 7919 % 100003));
        source.setData(source.index(i, 1), QString("Book %1").arg(i % 97));
        source.setData(source.index(i, 2), QString("Condition %1").arg(i % 1013));
    }
}

void BM_SearchModelRefilter(benchmark::State& state)
{
    application();
    QStandardItemModel source;
    fill(source);
    QAction checked("column");
    checked.setCheckable(true);
    checked.setChecked(true);
    SearchProxy proxy;
    proxy.search = std::make_shared<SearchModel>();
    for (int column = 0; column < 3; ++column)
        proxy.search->addMatchAgainstTextItem(std::make_shared<ColumnText>(column, &checked));
    proxy.setSourceModel(&source);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        proxy.search->onSearchTermChanged(narrow ? "12" : "1");
        proxy.invalidate();
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

void BM_RegularExpressionRefilter(benchmark::State& state)
{
    application();
    QStandardItemModel source;
    fill(source);
    QSortFilterProxyModel proxy;
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(&source);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        proxy.setFilterRegularExpression(
            QRegularExpression(narrow ? "12" : "1", QRegularExpression::CaseInsensitiveOption));
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

}  // namespace

BENCHMARK(BM_SearchModelRefilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegularExpressionRefilter)->Unit(benchmark::kMillisecond);
