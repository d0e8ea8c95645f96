// The measurement model: construction from layouts, layout queries, measurement edits with their
// change signal, page and model measured states, and a reading added from a worker thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <QSignalSpy>
#include <QThread>

#include <Ivrolek/Model.h>
#include <Nucleorin/TOneMeasurement.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>

#include "Installation.h"

using Measure::LabValue;
using Measure::Measurement;
using Measure::Model;
using Measure::Position;
using Measure::RGBValue;

namespace {

const char kTable[] = "FOGRA39L table";

Measurement labOnly(double L)
{
    return Measurement(RGBValue(), LabValue(L, 0, 0));
}

Measurement reading(double L)
{
    Measurement m(RGBValue(), LabValue(L, 0, 0));
    m.setMeasurement(std::make_shared<TLABMeasurement>(L, 0, 0, nullptr, nullptr, nullptr, nullptr), "");
    return m;
}

class IvrolekModel : public ::testing::Test {
protected:
    IvrolekTest::Installation installation;
};

TEST_F(IvrolekModel, MissingLayout)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("no such layout", "");
    EXPECT_EQ(model->error(), Model::InvalidLayout);
    EXPECT_EQ(model->nrSamples(), 0u);
    EXPECT_EQ(model->nrPages(Measure::DefaultLayout), 0u);
    EXPECT_EQ(model->layoutMarkerType(Measure::DefaultLayout), Measure::MarkerNone);
    EXPECT_TRUE(model->showGaps(Measure::DefaultLayout));
    EXPECT_FALSE(model->mirrored(Measure::DefaultLayout));
    EXPECT_EQ(model->patchDimensions(Measure::DefaultLayout).width, 14.0);
    EXPECT_EQ(model->patchDimensions(Measure::DefaultLayout).height, 14.0);
    EXPECT_TRUE(model->iterator(Measure::DefaultLayout).end());
    EXPECT_EQ(installation.log().errors(),
              std::vector<std::string>{"Error creating Measure::Model: invalid layout no such layout"});
}

TEST_F(IvrolekModel, TableLayoutHasOnlyTheChartLayout)
{
    const std::shared_ptr<Model> model = Model::newFromLayout(kTable, "");
    ASSERT_EQ(model->error(), Model::NoError);
    EXPECT_EQ(model->nrSamples(), 1617u);
    EXPECT_EQ(model->defaultLayoutType(), Measure::ChartLayout);
    EXPECT_TRUE(model->hasLayoutType(Measure::ChartLayout));
    // Its device values form no grid: the listing has no positions, so no grid layout, and the
    // one line that says so.
    EXPECT_FALSE(model->hasLayoutType(Measure::GridLayout));
    EXPECT_EQ(installation.log().errors(),
              std::vector<std::string>{
                  "Error creating Measure::Layout: could not retrieve data from layout FOGRA39L table"});
    EXPECT_EQ(model->inkSet(), 0);

    // Walked page by page in the file's order: 21 rows of 28 patches a page.
    const TestSupport::LcmsIt8 it8(
        (TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8").string());
    ASSERT_TRUE(it8);
    unsigned int expected = 0;
    for (Model::Iterator it = model->iterator(Measure::DefaultLayout); !it.end(); ++it, ++expected) {
        ASSERT_EQ(it.sampleNr(), expected);
        const unsigned int onPage = expected % 588;
        ASSERT_EQ(it.position() == Position(onPage % 28, onPage / 28), 1) << expected;
        ASSERT_NEAR(it.sample().deviceCoordinates()[0], it8.value(static_cast<int>(expected), "CMYK_C"),
                    1e-9);
        ASSERT_NEAR(it.sample().deviceCoordinates()[3], it8.value(static_cast<int>(expected), "CMYK_K"),
                    1e-9);
    }
    EXPECT_EQ(expected, 1617u);
    EXPECT_EQ(model->nrPages(Measure::DefaultLayout), 3u);
    EXPECT_EQ(model->nrSamples(2, Measure::DefaultLayout), 1617u - 2 * 588u);
    unsigned int page = 9;
    EXPECT_EQ(model->position(600, Measure::DefaultLayout, &page) == Position(12, 0), 1);
    EXPECT_EQ(page, 1u);
    EXPECT_EQ(model->sample(Position(12, 0), 1, Measure::DefaultLayout), 600u);
    EXPECT_EQ(model->addLayout(Measure::ChartLayout, kTable), -1);
    EXPECT_EQ(model->addLayout(Measure::GridLayout, kTable), -1);
    EXPECT_TRUE(model->compatibleWith(Model::newFromLayout(kTable, "")));
}

TEST_F(IvrolekModel, GridLayoutHasBothLayouts)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("IO_Table_CMYK", "");
    ASSERT_EQ(model->error(), Model::NoError);
    EXPECT_EQ(model->defaultLayoutType(), Measure::ChartLayout);
    EXPECT_TRUE(model->hasLayoutType(Measure::GridLayout));
    EXPECT_TRUE(model->hasLayoutType(Measure::ChartLayout));
    EXPECT_EQ(model->addLayout(Measure::GridLayout, "IO_Table_CMYK"), -1);
    // The default walk is the chart layout's.
    std::vector<unsigned int> walk, chart;
    for (Model::Iterator it = model->iterator(Measure::DefaultLayout); !it.end(); ++it)
        walk.push_back(it.sampleNr());
    for (Model::Iterator it = model->iterator(Measure::ChartLayout); !it.end(); ++it)
        chart.push_back(it.sampleNr());
    EXPECT_EQ(walk, chart);
    EXPECT_EQ(walk.size(), model->nrSamples());
    unsigned int grid = 0;
    for (Model::Iterator it = model->iterator(Measure::GridLayout); !it.end(); ++it)
        ++grid;
    EXPECT_EQ(grid, model->nrSamples());
}

TEST_F(IvrolekModel, FromProfiles)
{
    const std::shared_ptr<Model> model = Model::newFromProfile("FOGRA39L coated");
    ASSERT_EQ(model->error(), Model::NoError);
    EXPECT_EQ(model->defaultLayoutType(), Measure::GridLayout);
    EXPECT_TRUE(model->hasLayoutType(Measure::GridLayout));
    // Its chart is not a stored layout: no chart layout, and no model error.
    EXPECT_FALSE(model->hasLayoutType(Measure::ChartLayout));
    EXPECT_EQ(model->inkSet(), 0);
    ASSERT_GT(model->nrSamples(), 0u);
    std::vector<bool> seen(model->nrSamples(), false);
    for (Model::Iterator it = model->iterator(Measure::DefaultLayout); !it.end(); ++it) {
        ASSERT_LT(it.sampleNr(), model->nrSamples());
        seen[it.sampleNr()] = true;
        EXPECT_EQ(model->sample(it.position(), 0, Measure::DefaultLayout), it.sampleNr());
        EXPECT_FALSE(it.sample().measurement(Measure::ProfileReference).lab().empty());
        EXPECT_FALSE(it.sample().measurement(Measure::ProfileReference).rgb().empty());
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(seen.size()));

    struct Case {
        const char* profile;
        Model::Error error;
        const char* line;
    } cases[] = {{"CMYKOGV_ClassicColors", Model::DataRetrievalError,
                  "Error creating Measure::Model: couldn't retrieve data from profile CMYKOGV_ClassicColors"},
                 {"no such profile", Model::InvalidProfile,
                  "Error creating Measure::Model: invalid profile no such profile"}};
    for (const Case& c : cases) {
        installation.log().clear();
        EXPECT_EQ(Model::newFromProfile(c.profile)->error(), c.error);
        EXPECT_EQ(installation.log().errors(), std::vector<std::string>{c.line});
    }
}

TEST_F(IvrolekModel, SamplesAndLookups)
{
    const std::shared_ptr<Model> model = Model::newFromLayout(kTable, "");
    ASSERT_EQ(model->error(), Model::NoError);
    EXPECT_FALSE(model->sample(model->nrSamples()).valid());
    EXPECT_EQ(model->sampleNr(Measure::Sample({1, 2, 3, 4.5})), 123456u);
    const Measure::Sample& s = model->sample(100);
    EXPECT_EQ(model->sampleNrs(s).front(), model->sampleNr(s));
    EXPECT_FALSE(s.measurement(Measure::LayoutReference).lab().empty());
}

TEST_F(IvrolekModel, MeasurementEditsAndSignal)
{
    const std::shared_ptr<Model> model = Model::newFromLayout(kTable, "");
    ASSERT_EQ(model->error(), Model::NoError);
    QSignalSpy spy(model.get(), &Model::dataChanged);
    const unsigned int n = model->nrSamples();
    struct Case {
        const char* what;
        unsigned int sample;
        bool notify;
        const char* name;
        int result;
        int emitted;
    } cases[] = {{"notify", 5, true, "", 0, 1},
                 {"silent", 6, false, "", 0, 0},
                 {"named", 7, true, "extra", 0, 1},
                 {"out of range", n, true, "", -1, 0}};
    for (const Case& c : cases) {
        spy.clear();
        EXPECT_EQ(model->addMeasurement(c.sample, Measure::Measured, labOnly(42), c.notify, c.name), c.result)
            << c.what;
        ASSERT_EQ(spy.count(), c.emitted) << c.what;
        if (c.emitted) {
            EXPECT_EQ(spy.takeFirst().at(0).toUInt(), c.sample);
        }
    }
    EXPECT_EQ(model->sample(7).measurement(std::string("extra")).lab().L(), 42);
    EXPECT_TRUE(model->sample(7).measurement(Measure::Measured).empty());
    EXPECT_EQ(model->addMeasurement(5, Measure::AnyMeasurementType, labOnly(1), true, ""), -1);

    spy.clear();
    EXPECT_EQ(model->removeMeasurement(n, Measure::Measured, true, ""), -1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(model->removeMeasurement(5, Measure::Measured, true, ""), 0);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(model->sample(5).measurement(Measure::Measured).empty());
}

TEST_F(IvrolekModel, MeasuredStates)
{
    const std::shared_ptr<Model> model = Model::newFromLayout(kTable, "");
    ASSERT_EQ(model->error(), Model::NoError);
    // Page 1 starts at sample 588.
    ASSERT_EQ(model->addMeasurement(589, Measure::Measured, reading(50), false, ""), 0);
    EXPECT_FALSE(model->pageHasMeasurements(1, Measure::Measured, false));
    EXPECT_TRUE(model->pageHasMeasurements(1, Measure::Measured, true));
    EXPECT_FALSE(model->pageHasMeasurements(0, Measure::Measured, true));
    EXPECT_FALSE(model->pageHasMeasurements(7, Measure::Measured, true));
    // A CIELAB value alone is not a reading.
    EXPECT_FALSE(model->allSamplesMeasured(Measure::LayoutReference));
    for (unsigned int s = 0; s < model->nrSamples(); ++s)
        model->addMeasurement(s, Measure::Measured, reading(50), false, "");
    EXPECT_TRUE(model->allSamplesMeasured(Measure::Measured));
}

TEST_F(IvrolekModel, MonitorProfile)
{
    EXPECT_EQ(Model::monitorProfile(), "calibrator");
    Model::setMonitorProfile("no such monitor");
    EXPECT_EQ(Model::monitorProfile(), "calibrator");
}

TEST_F(IvrolekModel, ReadingFromAWorkerThreadArrivesOnTheModelThread)
{
    const std::shared_ptr<Model> model = Model::newFromLayout(kTable, "");
    ASSERT_EQ(model->error(), Model::NoError);
    QSignalSpy spy(model.get(), &Model::dataChanged);
    std::vector<QThread*> emitted;
    QObject::connect(
        model.get(), &Model::dataChanged, model.get(),
        [&emitted](unsigned int) { emitted.push_back(QThread::currentThread()); }, Qt::DirectConnection);
    int result = 1, refused = 0, outOfRange = 0;
    bool changedBeforeDelivery = true;
    std::thread worker([&] {
        result = model->addMeasurement(3, Measure::Measured, reading(61), true, "");
        refused = model->addMeasurement(3, Measure::AnyMeasurementType, reading(61), true, "");
        outOfRange = model->addMeasurement(model->nrSamples(), Measure::Measured, reading(61), true, "");
        changedBeforeDelivery = !model->sample(3).measurement(Measure::Measured).empty();
        model->pageHasMeasurements(0, Measure::Measured, true);
    });
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(outOfRange, -1);
    EXPECT_FALSE(changedBeforeDelivery);
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 3u);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], model->thread());
    EXPECT_EQ(model->sample(3).measurement(Measure::Measured).lab().L(), 61);
    EXPECT_TRUE(model->pageHasMeasurements(0, Measure::Measured, true));
}

} // namespace
