// The main window over generated stores of 6, 2,000 and 20,000 records: start to a painted
// window, closing, and add, duplicate, remove and F5 at 20,000 records; beside them the plain
// SQLite read of the four overview fields, the yardstick the window is measured against.
#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MainDialog.h>
#include <HalvornCore/HVN_OverviewTable.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_WizardFactory.h>

#include <Bellimont/FieldNames.h>
#include <Bellimont/ServerProxy.h>
#include <Pendra/FileSupport.h>
#include <Pendra/Localization.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

const int kLargeStore = 20000;

fs::path benchRoot() { return fs::temp_directory_path() / ("halvorn-start-bench-" + std::to_string(::getpid())); }

// "Record 00042"-style names in a shuffled order, a spread of completeness states and two ink sets.
std::string recordDocument(int count)
{
    std::string document = "{\"records\": [";
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Record %05d", static_cast<int>((static_cast<long long>(i) * 7919) % count));
        document += std::string(i ? "," : "") + "{\"PrintingConditionName\": \"" + name +
                    "\", \"PrintingConditionCompletenessState\": \"" + std::to_string(i % 20) +
                    "\", \"InkSetName\": \"" + (i % 3 ? "CMYK" : "CMY") + "\"}";
    }
    return document + "]}";
}

// One installation per store size under the bench's folder; the program's resources are the
// demo installation's (read only), the store and the logs lie in the installation's own folder.
class Stores {
public:
    Stores()
    {
        const fs::path data = fs::path(HALVORN_SOURCE_DIR) / "data";
        fs::create_directories(benchRoot() / "bin");
        fs::create_directories(benchRoot() / "dat");
        fs::create_directory_symlink(data / "resources", benchRoot() / "dat/Resources");
        Pendra::FileSupport::SetAppPackageFolderOverride(benchRoot() / "bin");
        setenv("XJ_CMS", (data / "cms").string().append("/").c_str(), 0);
        setenv("XJ_DATA_DGC", (data / "dgc").string().append("/").c_str(), 0);
        setenv("XJ_DATA_SCREENS", (data / "screens").string().append("/").c_str(), 0);
        unsetenv("XJ_SERVER");
        registerApplicationPackage();
    }
    ~Stores()
    {
        std::error_code ignored;
        fs::remove_all(benchRoot(), ignored);
    }
    // Makes the store of that size the current one (made on first use).
    fs::path use(int records)
    {
        const fs::path root = benchRoot() / ("store-" + std::to_string(records));
        setenv("xj_data_mondavel", (root.string() + "/").c_str(), 1);
        if (!m_made.count(records)) {
            fs::create_directories(root / "halvic");
            fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/halvic/fields.json", root / "halvic/fields.json");
            HVN_ServerProxy("localhost").importPrintingConditions(recordDocument(records));
            m_made[records] = true;
        }
        return root / "halvic/printingconditions.sqlite";
    }

private:
    std::map<int, bool> m_made;
};

Stores& stores()
{
    static Stores made;
    return made;
}

// The wizard of an add: names the new record and saves it.
class SavingRun : public HVN_WizardRun {
public:
    explicit SavingRun(HVN_PrintingCondition* record) : m_record(record) {}
    int exec() override
    {
        static int counter = 0;
        m_record->name = "Added " + std::to_string(++counter);
        m_stored = storeRecord();
        return 1;
    }
    int isUnsaved() override { return m_stored ? 0 : 1; }
    void deleteMeasurementFiles() override {}

private:
    HVN_PrintingCondition* m_record;
    bool m_stored = false;
};

// Answers every modal box and dialog that opens: Yes to a question, OK to a dialog.
class ModalAnswerer {
public:
    ModalAnswerer()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->accept();
                return;
            }
            if (qobject_cast<QDialog*>(modal)) {
                const QString ok = QString::fromStdString(translateKey("hvn.ok_button"));
                for (QPushButton* button : modal->findChildren<QPushButton*>())
                    if (button->text() == ok) {
                        button->click();
                        return;
                    }
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

std::unique_ptr<HVN_MainDialog> openWindow()
{
    auto window = std::make_unique<HVN_MainDialog>();
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        throw std::runtime_error("the main window was not shown");
    QApplication::processEvents();
    return window;
}

void StartToWindow(benchmark::State& state)
{
    stores().use(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto window = openWindow();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void Close(benchmark::State& state)
{
    stores().use(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = openWindow();
        state.ResumeTiming();
        window.reset();
        QApplication::processEvents();
    }
}

// One action of the main window at 20,000 records; undo runs untimed after it.
enum class Action { Add, Duplicate, Remove, F5 };

void click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

void RecordAction(benchmark::State& state, Action action)
{
    stores().use(kLargeStore);
    setWizardFactory([](HVN_PrintingCondition* record, int) { return std::make_unique<SavingRun>(record); });
    auto window = openWindow();
    ModalAnswerer answers;
    HVN_OverviewTableControls& controls = *window->overviewControls();
    for (auto _ : state) {
        switch (action) {
        case Action::Add:
        case Action::Duplicate:
            click(action == Action::Add ? controls.addButton() : controls.duplicateButton());
            state.PauseTiming();
            click(controls.removeButton());
            state.ResumeTiming();
            break;
        case Action::Remove:
            state.PauseTiming();
            click(controls.addButton());
            state.ResumeTiming();
            click(controls.removeButton());
            break;
        case Action::F5:
            QTest::keyClick(window.get(), Qt::Key_F5);
            QApplication::processEvents();
            break;
        }
    }
    state.counters["rows"] = window->overviewTable()->model()->rowCount();
    window.reset();
    setWizardFactory({});
}

// The four overview fields of every record, read straight from the store file.
void SqliteOverviewRead(benchmark::State& state)
{
    const fs::path file = stores().use(kLargeStore);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the store");
    long long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT key, json_extract(body, '$.PrintingConditionCompletenessState'),"
                           " json_extract(body, '$.PrintingConditionName'), json_extract(body, '$.InkSetName'),"
                           " json_extract(body, '$.PrintingConditionCreationDate') FROM records ORDER BY seq",
                           -1, &select, nullptr);
        rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < 5; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(select, column));
            ++rows;
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}

// The same through the server proxy, as the overview fetches its rows.
void ServerOverviewRead(benchmark::State& state)
{
    stores().use(kLargeStore);
    HVN_ServerProxy proxy("localhost");
    std::vector<PrintingConditionRecord::RecordOverview> rows;
    for (auto _ : state)
        proxy.getOverviewParametersTable({kFieldName_PrintingConditionCompletenessState, kFieldName_PrintingConditionName,
                                          kFieldName_InkSetName, kFieldName_PrintingConditionCreationDate},
                                         rows, 0, -1);
    state.counters["rows"] = static_cast<double>(rows.size());
}

BENCHMARK(SqliteOverviewRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ServerOverviewRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StartToWindow)->Arg(6)->Arg(2000)->Arg(kLargeStore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Close)->Arg(6)->Arg(kLargeStore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordAction, Add, Action::Add)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordAction, Duplicate, Action::Duplicate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordAction, Remove, Action::Remove)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordAction, F5, Action::F5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Pendra::SetLanguage("en");
    HVN_ApplicationContext::setApplication(&application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    HVN_ApplicationContext::setApplication(nullptr);
    return 0;
}
