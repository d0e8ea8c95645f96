// Relayout of an icon grid of 10,000 items on a zoom change, and scrolling a grid of 100 by 100
// index widgets page by page over 2,000 and 10,000 items.
#include <Lembrac/IconIndexWidget.h>
#include <Lembrac/IconItemDelegate.h>
#include <Lembrac/IconListQtModel.h>
#include <Lembrac/IconListView.h>
#include <Lembrac/IconListWidgetView.h>
#include <Lembrac/ItemModel.h>
#include <Lembrac/ZoomModel.h>

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QApplication& application()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "LembracIconViewBench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class Item : public ItemModel {
public:
    void connectChangedSignal(ChangedSlot, boost::signals2::connection&) override {}
};

class Model : public IconListQtModel {
public:
    explicit Model(int count)
    {
        Items items;
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_shared<Item>());
        addItems(items);
    }
};

class ZoomingDelegate : public IconItemDelegate {
public:
    using IconItemDelegate::IconItemDelegate;

protected:
    QString getLabel(const QModelIndex& index) const override { return QStringLiteral("Item %1").arg(index.row()); }
    QSize sizeHintContents(const QModelIndex&, int width) const override
    {
        const int side = width >= 0 ? width : static_cast<int>(64 * getScale());
        return QSize(side, side);
    }
};

class Widget : public IconIndexWidget {
public:
    using IconIndexWidget::IconIndexWidget;
    QSize sizeHint() const override { return QSize(100, 100); }

protected:
    void doUpdateFromModel(const QModelIndex&, bool) override {}
};

class WidgetDelegate : public IconIndexWidgetDelegate {
public:
    explicit WidgetDelegate(QAbstractItemView* view) : IconIndexWidgetDelegate(view) {}

protected:
    IconIndexWidget* doMakeIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate,
                                       const QModelIndex&) override
    {
        return new Widget(view, delegate);
    }
};

void ZoomRelayout10000(benchmark::State& state)
{
    application();
    IconListView view;
    auto model = std::make_shared<Model>(10000);
    auto* delegate = new ZoomingDelegate(&view);
    auto zoom = std::make_shared<ZoomModel>(0.5, 2.0, 1.0);
    view.setIconListQtModel(model);
    view.setIconItemDelegate(delegate);
    view.setZoomModel(zoom);
    view.resize(800, 600);
    view.show();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        zoom->setValue(big ? 1.5 : 1.0);
        QApplication::processEvents();
    }
    view.setIconItemDelegate(nullptr);
}
BENCHMARK(ZoomRelayout10000)->Unit(benchmark::kMillisecond);

void ScrollIndexWidgetGrid(benchmark::State& state)
{
    application();
    IconListWidgetView view;
    auto model = std::make_shared<Model>(static_cast<int>(state.range(0)));
    auto delegate = std::make_shared<WidgetDelegate>(&view);
    view.resize(800, 600);
    view.setIconListQtModel(model);
    view.setIconIndexWidgetDelegate(delegate);
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = value + bar->pageStep() > bar->maximum() ? 0 : value + bar->pageStep();
        bar->setValue(value);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    view.setIconIndexWidgetDelegate(nullptr);
}
BENCHMARK(ScrollIndexWidgetGrid)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
