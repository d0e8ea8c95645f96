// Appending 1,000 and 5,000 items to a shown dynamic list view: every insertion refreshes every
// row, so the cost grows with the square of the length.
#include <Pellix/DynamicListView.h>
#include <Pellix/ListModels.h>
#include <Pellix/PersistentModels.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <cstdlib>
#include <memory>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "PellixDynamicListBench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

class NumberRenderer : public Tessary::ModelRenderer {
public:
    QWidget* CreateWidget(QWidget* inParent) override { return new QLabel(inParent); }
    void UpdateWidget(QWidget* ioWidget, std::shared_ptr<Tessary::Model> inModel, const Options&) override
    {
        const int value = std::static_pointer_cast<Tessary::IntegerModel>(inModel)->GetValue();
        static_cast<QLabel*>(ioWidget)->setText(QString::number(value));
    }
};

void BM_PushBackIntoShownList(benchmark::State& state)
{
    application();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto list = std::make_shared<Tessary::DefaultListModel>();
        Tessary::DynamicListView view;
        view.SetRenderer(std::make_unique<NumberRenderer>());
        view.SetModel(list);
        view.resize(300, 400);
        view.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < count; ++i)
            list->PushBackItem(std::make_shared<Tessary::PersistentIntegerModel>(i));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view.sizeHint());
    }
    state.counters["items"] = count;
}

}  // namespace

BENCHMARK(BM_PushBackIntoShownList)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
