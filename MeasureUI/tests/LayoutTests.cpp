// Chart layouts: the demo layouts as pattern lists and listings, each layout error with its log
// line, mirrored, rotated and special charts from resource charts, and the layout walk.
#include <gtest/gtest.h>

#include <cmath>

#include <Ostrivo/LayoutFunctions.h>

#include "Installation.h"
#include "Layout.h"

using IvrolekTest::Installation;
using IvrolekTest::Place;
using Measure::Layout;
using Measure::Position;

namespace {

std::vector<unsigned int> walk(Layout::Iterator it)
{
    std::vector<unsigned int> samples;
    for (; !it.end(); ++it)
        samples.push_back(it.sampleNr());
    return samples;
}

std::vector<unsigned int> range(unsigned int first, unsigned int count)
{
    std::vector<unsigned int> r;
    for (unsigned int i = 0; i < count; ++i)
        r.push_back(first + i);
    return r;
}

TEST(IvrolekLayout, DemoTableLayout)
{
    Installation installation;
    const auto layout = Layout::newLayout("FOGRA39L table", Measure::ChartLayout, nullptr);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->error(), 0);
    EXPECT_EQ(layout->layoutType(), Measure::ChartLayout);
    EXPECT_EQ(layout->nrPages(), 3u);
    EXPECT_EQ(layout->nrRows(0), 21u);
    EXPECT_EQ(layout->nrColumns(0), 28u);
    EXPECT_EQ(layout->nrRows(3), 0u);
    EXPECT_FALSE(layout->mirrored());
    EXPECT_EQ(walk(layout->iterator()), range(0, 1617));
    EXPECT_EQ(walk(layout->pageIterator(2)), range(1176, 441));
    EXPECT_FALSE(layout->pageIterator(3).valid());
    EXPECT_TRUE(layout->pageIterator(3).end());
    unsigned int page = 9;
    EXPECT_EQ(layout->position(1176 + 29, &page) == Position(1, 1), 1);
    EXPECT_EQ(page, 2u);
    EXPECT_EQ(layout->position(5000, &page) == Position::invalid(), 1);
    EXPECT_EQ(page, 0u);
    EXPECT_EQ(layout->sample(Position(1, 1), 2), 1176u + 29);
    EXPECT_EQ(layout->sample(Position(), 0), 123456u);
    EXPECT_EQ(layout->sample(Position(0, 0), 3), 123456u);
    // The first block's pitch is drawn 14 units high.
    const Ostrivo::TLayoutPattern first = TCMS_LayoutGetPatternList("FOGRA39L table")[0][0][0];
    const double s = 14.0 / std::fabs(first.patternHeight);
    EXPECT_DOUBLE_EQ(layout->patchDimensions().gapWidth, std::fabs(first.gapWidth) * s);
    EXPECT_DOUBLE_EQ(layout->patchDimensions().width,
                     std::fabs(first.patternWidth) * s - std::fabs(first.gapWidth) * s);
    EXPECT_DOUBLE_EQ(layout->patchDimensions().height, 14.0 - std::fabs(first.gapHeight) * s);
}

TEST(IvrolekLayout, DemoResourceChartMergesItsPlaces)
{
    Installation installation;
    const auto layout = Layout::newLayout("IO_Resource_CMYK", Measure::ChartLayout, nullptr);
    ASSERT_EQ(layout->error(), 0);
    ASSERT_EQ(layout->nrPages(), 1u);
    ASSERT_EQ(layout->pages()[0].size(), 1u);
    EXPECT_EQ(layout->nrColumns(0), 25u);
    EXPECT_EQ(layout->nrRows(0), 6u);
    EXPECT_EQ(layout->position(125, nullptr) == Position(0, 5), 1);
    EXPECT_EQ(layout->position(124, nullptr) == Position(24, 4), 1);
    EXPECT_EQ(walk(layout->iterator()), range(0, 136));
    // Pitch 8 with gaps of 1: scale 14 / 8.
    EXPECT_DOUBLE_EQ(layout->patchDimensions().width, 12.25);
    EXPECT_DOUBLE_EQ(layout->patchDimensions().height, 12.25);
    EXPECT_DOUBLE_EQ(layout->patchDimensions().gapWidth, 1.75);
    EXPECT_DOUBLE_EQ(layout->patchDimensions().gapHeight, 1.75);
}

TEST(IvrolekLayout, DemoGridListing)
{
    Installation installation;
    auto data = std::make_shared<TMeasurementDataSet>();
    const auto layout = Layout::newLayout("IO_Table_CMYK", Measure::GridLayout, data);
    ASSERT_EQ(layout->error(), 0);
    EXPECT_EQ(layout->layoutType(), Measure::GridLayout);
    ASSERT_EQ(layout->nrPages(), 1u);
    EXPECT_EQ(layout->nrColumns(0), static_cast<unsigned int>(data->nrColumns));
    EXPECT_EQ(layout->nrRows(0), static_cast<unsigned int>(data->nrRows));
    ASSERT_FALSE(data->positions.empty());
    for (std::size_t i = 0; i < data->positions.size(); ++i) {
        const unsigned int s = data->sampleIndexList.empty()
                                   ? static_cast<unsigned int>(i)
                                   : static_cast<unsigned int>(data->sampleIndexList[i]);
        const Position at(data->positions[i].first, data->positions[i].second);
        EXPECT_EQ(layout->sample(at, 0), s) << i;
    }
}

TEST(IvrolekLayout, ErrorsAndTheirLines)
{
    Installation installation;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<Layout>()> make;
        int error;
        std::vector<std::string> lines;
    } cases[] = {
        {"no such layout, chart",
         [] { return Layout::newLayout("no such", Measure::ChartLayout, nullptr); },
         3,
         {"Error creating Measure::Layout: invalid layout no such"}},
        {"no such layout, grid",
         [] { return Layout::newLayout("no such", Measure::GridLayout, nullptr); },
         3,
         {"Error creating Measure::Layout: invalid layout no such"}},
        {"table listing without positions",
         [] { return Layout::newLayout("FOGRA39L table", Measure::GridLayout, nullptr); },
         2,
         {"Error creating Measure::Layout: could not retrieve data from layout FOGRA39L table"}},
        {"no chart tables",
         [] { return Layout::newLayout("Paper_And_Solids", Measure::ChartLayout, nullptr); },
         2,
         {"Error creating Measure::Layout: error getting pattern list from layout Paper_And_Solids"}},
        {"no such profile",
         [] { return Layout::newProfileLayout("no such profile", nullptr); },
         1,
         {"Error creating Measure::Layout: invalid profile no such profile"}},
    };
    for (const Case& c : cases) {
        installation.log().clear();
        const std::unique_ptr<Layout> layout = c.make();
        ASSERT_TRUE(layout) << c.what;
        EXPECT_EQ(layout->error(), c.error) << c.what;
        EXPECT_EQ(installation.log().errors(), c.lines) << c.what;
    }
    EXPECT_FALSE(Layout::newLayout("FOGRA39L table", Measure::DefaultLayout, nullptr));
}

TEST(IvrolekLayout, MirroredGeneralChartAlignsNarrowBlocksRight)
{
    // The Swing reads resource charts turned by a quarter: 1 x 10 places become rows of 10.
    Installation installation(IvrolekTest::resourceChart(
        "Swing_Chart", "Barbieri Swing",
        {{{{1, 10, 10, 10, 8, 8}}, {{1, 8, 18, 10, 8, 8}}, {{1, 10, 26, 10, 8, 8}}}}));
    const auto layout = Layout::newLayout("Swing_Chart", Measure::ChartLayout, nullptr);
    ASSERT_EQ(layout->error(), 0) << (installation.log().errors().empty() ? ""
                                                                          : installation.log().errors()[0]);
    EXPECT_TRUE(layout->mirrored());
    EXPECT_EQ(layout->nrColumns(0), 10u);
    EXPECT_EQ(layout->nrRows(0), 3u);
    struct Case {
        unsigned int sample;
        Position at;
    } cases[] = {{0, {9, 0}}, {9, {0, 0}}, {10, {9, 1}}, {17, {2, 1}}, {18, {9, 2}}, {27, {0, 2}}};
    for (const Case& c : cases)
        EXPECT_EQ(layout->position(c.sample, nullptr) == c.at, 1) << c.sample;
    EXPECT_EQ(layout->sample(Position(1, 1), 0), 123456u);
    EXPECT_EQ(walk(layout->iterator()), range(0, 28));
}

TEST(IvrolekLayout, RotatedChartSwapsRowsAndColumns)
{
    Installation installation(IvrolekTest::resourceChart("rotated_chart", "Gretag EyeOne IO",
                                                         {{{{3, 1, 10, 10, 8, 8}, {3, 1, 10, 18, 8, 8}}}}));
    const auto layout = Layout::newLayout("rotated_chart", Measure::ChartLayout, nullptr);
    ASSERT_EQ(layout->error(), 0);
    EXPECT_EQ(layout->nrColumns(0), 2u);
    EXPECT_EQ(layout->nrRows(0), 3u);
    EXPECT_EQ(layout->position(1, nullptr) == Position(0, 1), 1);
    EXPECT_EQ(layout->position(5, nullptr) == Position(1, 2), 1);
    EXPECT_EQ(layout->sample(Position(1, 0), 0), 3u);
}

TEST(IvrolekLayout, SpecialChartKeepsItsPlaces)
{
    Installation installation(IvrolekTest::resourceChart(
        "Scan_rotated_chart", "Gretag SpectroScan", {{{{4, 2, 20, 10, 10, 10}, {3, 1, 60, 40, 10, 10}}}}));
    const auto layout = Layout::newLayout("Scan_rotated_chart", Measure::ChartLayout, nullptr);
    ASSERT_EQ(layout->error(), 0);
    ASSERT_EQ(layout->nrPages(), 1u);
    // Unmerged and never rotated: grid offsets from origin over pitch.
    ASSERT_EQ(layout->pages()[0].size(), 2u);
    EXPECT_EQ(layout->nrColumns(0), 4u);
    EXPECT_EQ(layout->nrRows(0), 2u);
    EXPECT_EQ(layout->position(0, nullptr) == Position(2, 1), 1);
    EXPECT_EQ(layout->position(7, nullptr) == Position(5, 2), 1);
    EXPECT_EQ(layout->position(8, nullptr) == Position(6, 4), 1);
    EXPECT_EQ(layout->sample(Position(7, 4), 0), 9u);
    EXPECT_EQ(walk(layout->iterator()), range(0, 11));
}

TEST(IvrolekLayout, ClassicEciChartOnTheTableIsMirrored)
{
    // The EyeOne IO table reads this chart from the other side: not flipped means mirrored.
    Installation installation(
        IvrolekTest::resourceChart("ECI 2002, Classic layout", "Gretag EyeOne IO",
                                   {{{{4, 2, 20, 10, 10, 10}, {3, 1, 60, 40, 10, 10}}}}));
    const auto layout = Layout::newLayout("ECI 2002, Classic layout", Measure::ChartLayout, nullptr);
    ASSERT_EQ(layout->error(), 0);
    EXPECT_FALSE(layout->mirrored());
    ASSERT_EQ(layout->pages()[0].size(), 2u);
    // Origins x -> -x - columns * pitch (-60 and -90), then lowered by the smallest (-90) and y by
    // the smallest y (10): offsets (3, 0) and (0, 3), filled right to left.
    EXPECT_EQ(layout->position(0, nullptr) == Position(6, 0), 1);
    EXPECT_EQ(layout->position(3, nullptr) == Position(3, 0), 1);
    EXPECT_EQ(layout->position(8, nullptr) == Position(2, 3), 1);
    EXPECT_EQ(layout->position(10, nullptr) == Position(0, 3), 1);
}

TEST(IvrolekLayout, BlockWithoutColumnsLeavesAPageWithoutPatterns)
{
    Installation installation(
        IvrolekTest::resourceChart("Empty_Chart", "Gretag EyeOne IO", {{{{0, 2, 10, 10, 8, 8}}}}));
    const auto layout = Layout::newLayout("Empty_Chart", Measure::ChartLayout, nullptr);
    EXPECT_EQ(layout->error(), 4);
    EXPECT_EQ(
        installation.log().errors(),
        (std::vector<std::string>{"Error creating Measure::Pattern: invalid dimensions",
                                  "Error creating Measure::Layout: pattern error (2) for layout Empty_Chart",
                                  "Error creating Measure::Layout: no valid patterns in layout"}));
    EXPECT_EQ(layout->nrPages(), 0u);
}

} // namespace

namespace {

TEST(IvrolekLayoutWalk, SkipsPatternsAndPagesWithoutSamples)
{
    using Measure::Pattern;
    using Measure::PatternPage;
    const auto block = [](unsigned int first, unsigned int count) {
        return std::make_shared<Pattern>(2, 2, 0, 0, false, first, count);
    };
    const std::vector<PatternPage> pages{
        {block(0, 0), block(0, 3)}, {}, {block(3, 0)}, {block(3, 1), block(4, 0), block(4, 2)}};
    EXPECT_EQ(walk(Measure::LayoutIterator(pages, 0, pages.size())), range(0, 6));
    EXPECT_EQ(walk(Measure::LayoutIterator(pages, 3, 4)), range(3, 3));
    EXPECT_TRUE(Measure::LayoutIterator(pages, 1, 3).end());
    EXPECT_TRUE(Measure::LayoutIterator().end());
    EXPECT_FALSE(Measure::LayoutIterator().valid());
}

} // namespace
