#include "TestInstallation.h"

#include <HalvornWizard/HVN_RunWithProgress.h>
#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CMSWrapper.h>
#include <Forvani/ProgressDialog.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWizard>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>
#include <vector>

using namespace Halvic;

namespace {

ProgressDialog* findDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<ProgressDialog*>(widget))
            return dialog;
    return nullptr;
}

bool dialogVisible()
{
    ProgressDialog* dialog = findDialog();
    return dialog && dialog->isVisible();
}

// A clock that gives the readings of a script, the last one from then on, and notes for each
// reading whether the dialog was up when it was taken.
class ScriptedClock {
public:
    explicit ScriptedClock(std::vector<std::int64_t> milliseconds) : readings(std::move(milliseconds))
    {
        setProgressClock([this] {
            visibleAtReading.push_back(dialogVisible());
            const std::size_t i = std::min(next++, readings.size() - 1);
            if (onReading)
                onReading(readings[i]);
            return readings[i] * 1000;
        });
    }
    ~ScriptedClock() { setProgressClock({}); }

    std::vector<std::int64_t> readings;
    std::vector<bool> visibleAtReading;
    std::function<void(std::int64_t)> onReading;
    std::size_t next = 0;
};

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

}  // namespace

TEST(RunWithProgress, JobEndingBeforeTheDelayShowsNoDialog)
{
    QWidget parent;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ScriptedClock clock({0, 200});
    clock.onReading = [&](std::int64_t ms) {
        if (ms == 200 && released.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            release.set_value();
    };
    int inFlightDuringJob = -1;
    const std::string result = runWithProgress(&parent, "Title", "Working", [&] {
        released.wait();
        inFlightDuringJob = jobsInFlight();
        return std::string("hvn.some_error");
    }, nullptr, 1000);
    EXPECT_EQ(result, "hvn.some_error");
    EXPECT_EQ(inFlightDuringJob, 1);
    EXPECT_EQ(jobsInFlight(), 0);
    for (bool visible : clock.visibleAtReading)
        EXPECT_FALSE(visible);
    EXPECT_EQ(findDialog(), nullptr);
}

TEST(RunWithProgress, LongJobShowsTheDialogAfterTheDelayAndKeepsItAlive)
{
    QWidget parent;
    parent.show();
    std::promise<void> release;
    ScriptedClock clock({0, 1000, 1001});
    PaintCounter painter;
    bool timerFired = false;
    bool visibleInTimer = false;
    bool stillVisibleAfterEscapeAndClose = false;
    bool parentUpdatesOff = false;
    // Runs on every turn of the wait's event loop: once the dialog has painted, Escape and
    // closing are tried and the job is let go.
    QTimer poll;
    poll.setInterval(0);
    ProgressDialog* seen = nullptr;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        timerFired = true;
        ProgressDialog* dialog = findDialog();
        if (!dialog)
            return;
        if (!seen) {
            seen = dialog;
            visibleInTimer = dialog->isVisible();
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Title");
            EXPECT_EQ(dialog->labelText().toStdString(), "Working");
            EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
            parentUpdatesOff = !parent.updatesEnabled();
            dialog->installEventFilter(&painter);
            dialog->update();
            return;
        }
        if (painter.paints == 0)
            return;
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        stillVisibleAfterEscapeAndClose = dialog->isVisible();
        poll.stop();
        release.set_value();
    });
    poll.start();
    auto released = release.get_future();
    const std::string result = runWithProgress(&parent, "Title", "Working", [&] {
        released.wait();
        return std::string();
    }, nullptr, 1000);
    EXPECT_EQ(result, "");
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(visibleInTimer);
    EXPECT_TRUE(stillVisibleAfterEscapeAndClose);
    EXPECT_TRUE(parentUpdatesOff);
    EXPECT_TRUE(parent.updatesEnabled());
    EXPECT_GT(painter.paints, 0);
    // Readings: the start, 1000 (not yet), 1001 (shown); the dialog was never up before 1001.
    ASSERT_GE(clock.visibleAtReading.size(), 3u);
    EXPECT_FALSE(clock.visibleAtReading[0]);
    EXPECT_FALSE(clock.visibleAtReading[1]);
    EXPECT_FALSE(clock.visibleAtReading[2]);
    EXPECT_EQ(findDialog(), nullptr);
    EXPECT_EQ(jobsInFlight(), 0);
}

TEST(RunWithProgress, DialogHolderKeepsTheDialog)
{
    ScriptedClock clock({0, 5000});
    std::shared_ptr<ProgressDialog> holder;
    std::promise<void> release;
    QTimer::singleShot(0, [&] { release.set_value(); });
    auto released = release.get_future();
    runWithProgress(nullptr, "T", "L", [&] {
        released.wait();
        return std::string();
    }, &holder, 1000);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->isVisible());
    holder.reset();
    EXPECT_EQ(findDialog(), nullptr);
}

// A job that ends while its dialog is being shown: a 0 ms timer armed by the showing still fires
// while the job counts as in flight.
TEST(RunWithProgress, ATimerArmedAsTheDialogShowsFiresWhileTheJobIsInFlight)
{
    class ShowWatch : public QObject {
    public:
        std::function<void()> onShow;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && dynamic_cast<ProgressDialog*>(watched) && !seen) {
                seen = true;
                onShow();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QWidget parent;
    ScriptedClock clock({0, 2000});
    std::promise<void> shown;
    std::promise<void> ended;
    std::future<void> endedFuture = ended.get_future();
    int firedWith = -1;
    watch.onShow = [&] {
        shown.set_value();
        // The job ends before the showing is over.
        EXPECT_EQ(endedFuture.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        QTimer::singleShot(0, [&firedWith] { firedWith = jobsInFlight(); });
    };
    std::future<void> shownFuture = shown.get_future();
    const std::string result = runWithProgress(&parent, "Title", "Working", [&] {
        shownFuture.wait_for(std::chrono::seconds(30));
        ended.set_value();
        return std::string();
    }, nullptr, 1000);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(result, "");
    EXPECT_EQ(firedWith, 1);
    QApplication::processEvents();
    EXPECT_EQ(firedWith, 1);
}

TEST(RunWithProgress, ThrowingJobRethrowsTheSameExceptionAndLeavesNoDialog)
{
    ScriptedClock clock({0});
    try {
        runWithProgress(nullptr, "T", "L", []() -> std::string { throw HVN_Exception("key", "detail"); }, nullptr, 1000);
        FAIL() << "no exception";
    } catch (const HVN_Exception& error) {
        EXPECT_EQ(error.getMessage(), "key");
        EXPECT_EQ(error.getDetail(), "detail");
    }
    EXPECT_THROW(
        {
            try {
                runWithProgress(nullptr, "T", "L", []() -> std::string { throw std::out_of_range("index 7"); },
                                nullptr, 1000);
            } catch (const std::out_of_range& error) {
                EXPECT_STREQ(error.what(), "index 7");
                throw;
            }
        },
        std::out_of_range);
    EXPECT_EQ(findDialog(), nullptr);
    EXPECT_EQ(jobsInFlight(), 0);
}

namespace {
// A table stand-in that reads the record's print units whenever it paints.
class UnitsView : public QWidget {
public:
    UnitsView(HVN_PrintingCondition& record, QWidget* parent) : QWidget(parent), record(record) {}
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        for (const auto& unit : record.printUnits)
            names += unit.inkData.inkName.size();
    }
    HVN_PrintingCondition& record;
    int paints = 0;
    std::size_t names = 0;
};
}  // namespace

TEST(RunWithProgress, NoPaintReadsWhatTheJobRebuilds)
{
    HVN_PrintingCondition record;
    QWidget page;
    page.resize(200, 100);
    auto* view = new UnitsView(record, &page);
    view->resize(200, 100);
    page.show();
    QApplication::processEvents();
    const int paintsBefore = view->paints;

    ScriptedClock clock({0, 2000});
    std::promise<void> start;
    int ticks = 0;
    QTimer repaint;
    repaint.setInterval(0);
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        view->update();
        view->repaint();
        if (++ticks == 20)
            start.set_value();
    });
    repaint.start();
    auto started = start.get_future();
    runWithProgress(&page, "T", "L", [&] {
        started.wait();
        for (int i = 0; i < 1000; ++i) {
            std::vector<PrintingConditionPrintUnit> units(4);
            for (auto& unit : units)
                unit.inkData.inkName = "Ink " + std::to_string(i);
            record.printUnits = std::move(units);
        }
        return std::string();
    }, nullptr, 1000);
    repaint.stop();
    EXPECT_GE(ticks, 20);
    EXPECT_EQ(view->paints, paintsBefore);
    view->repaint();
    EXPECT_GT(view->paints, paintsBefore);
}

namespace {

// A table model over the record's print units that keeps no copy, as the ink tables do; it
// counts what it is asked while a job runs.
class PrintUnitsModel : public QAbstractTableModel {
public:
    PrintUnitsModel(HVN_PrintingCondition& record, const std::atomic<bool>& jobRunning)
        : record(record), jobRunning(jobRunning) {}
    int rowCount(const QModelIndex& parent) const override
    {
        note();
        return parent.isValid() ? 0 : static_cast<int>(record.printUnits.size());
    }
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        note();
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(record.printUnits.size()))
            return {};
        const PrintingConditionPrintUnit& unit = record.printUnits[static_cast<std::size_t>(index.row())];
        if (index.column() == 0)
            return QString::fromStdString(unit.inkData.inkName);
        return QString::number(unit.screenTechnologyData.screenRuling) + " lpi";
    }
    // What the ink tables do when their page is entered again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    void note() const
    {
        ++reads;
        if (jobRunning)
            ++readsDuringJob;
    }

    HVN_PrintingCondition& record;
    const std::atomic<bool>& jobRunning;
    mutable int reads = 0;
    mutable int readsDuringJob = 0;
};

// A wizard page holding a table view over the print units.
class PrintUnitsPage : public HVN_WizardStep {
public:
    PrintUnitsPage(HVN_PrintingCondition* record, const std::atomic<bool>& jobRunning)
        : HVN_WizardStep(record), model(*record, jobRunning)
    {
        table = new QTableView;
        table->setModel(&model);
        contentLayout->addWidget(table);
    }
    ~PrintUnitsPage() override { delete table; }
    void initializePage() override { makeStageHeader(CompletenessData(CompletenessData::SelectInksToLinearize), "Units"); }
    bool processStep(bool, bool) override { return true; }

    PrintUnitsModel model;
    QTableView* table = nullptr;
};

// The demo installation with the colour-management library taken, as at the program's start,
// so that ink sets have their inks.
class PrintUnitsJob : public HalvornTest::Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        ASSERT_TRUE(CorvaneCalculator::CMSWrapper::getCMSWrapper()->GetCMSLib(true));
    }
};

}  // namespace

TEST_F(PrintUnitsJob, RebuildingThePrintUnitsWhileTheTableIsAskedToRepaintRunsClean)
{
    HVN_PrintingCondition record;
    makePrintingConditionRecordDefaults(record);
    record.inkSetName = "CMYK";
    record.makePrintUnitsFromInkSet();
    const std::vector<std::string> fourInks = HVN_ApplicationContext::getInksInInkSet("CMYK");
    const std::vector<std::string> sevenInks = HVN_ApplicationContext::getInksInInkSet("CMYKOGV");
    ASSERT_EQ(fourInks.size(), 4u);
    ASSERT_EQ(sevenInks.size(), 7u);

    std::atomic<bool> jobRunning{false};
    QWizard wizard;
    auto* page = new PrintUnitsPage(&record, jobRunning);
    wizard.addPage(page);
    wizard.resize(800, 600);
    wizard.show();
    QApplication::processEvents();
    ASSERT_EQ(page->table->model()->rowCount(), 4);
    ASSERT_GT(page->model.reads, 0);

    // The dialog is up from the second reading, so the wait runs the event loop; every turn asks
    // the table to repaint, and the job starts after the first twenty.
    ScriptedClock clock({0, 2000});
    std::promise<void> start;
    std::promise<void> midway;
    int ticks = 0;
    int ticksWhileRunning = 0;
    QTimer repaint;
    repaint.setInterval(0);
    QObject::connect(&repaint, &QTimer::timeout, [&] {
        page->table->viewport()->update();
        page->table->viewport()->repaint();
        page->table->update();
        page->table->repaint();
        if (jobRunning && ticksWhileRunning++ == 0)
            midway.set_value();
        if (++ticks == 20)
            start.set_value();
    });
    repaint.start();
    auto started = start.get_future();
    auto halfDone = midway.get_future();
    int rebuilt = 0;
    const std::string result = runWithProgress(page, "T", "L", [&] {
        started.wait();
        jobRunning = true;
        for (int i = 0; i < 1000; ++i) {
            // Between four and seven units, so the list grows and shrinks.
            record.inkSetName = i % 2 ? "CMYKOGV" : "CMYK";
            record.makePrintUnitsFromInkSet();
            // Halfway the job waits until the table has been asked to repaint while it runs.
            if (++rebuilt == 500)
                halfDone.wait();
        }
        jobRunning = false;
        return std::string();
    }, nullptr, 1000);
    repaint.stop();

    EXPECT_EQ(result, "");
    EXPECT_EQ(rebuilt, 1000);
    EXPECT_GE(ticks, 20);
    EXPECT_GE(ticksWhileRunning, 1);
    EXPECT_EQ(page->model.readsDuringJob, 0);
    EXPECT_TRUE(wizard.updatesEnabled());

    // The last rebuild was of the seven inks; the table shows them once it repaints.
    ASSERT_EQ(record.printUnits.size(), 7u);
    page->model.reload();
    const int readsBefore = page->model.reads;
    page->table->viewport()->repaint();
    EXPECT_GT(page->model.reads, readsBefore);
    EXPECT_EQ(page->table->verticalHeader()->count(), 7);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(page->table->model()->index(row, 0).data().toString().toStdString(),
                  sevenInks[static_cast<std::size_t>(row)]);
}
