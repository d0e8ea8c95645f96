// Patterns: each error code with its log line, filling orders, merging, rotation and lookups.
#include <gtest/gtest.h>

#include "Installation.h"
#include "Pattern.h"

using Measure::Pattern;
using Measure::Position;

namespace {

class IvrolekPattern : public ::testing::Test {
protected:
    // The error lines since the fixture started.
    std::vector<std::string> lines() const { return installation.log().errors(); }
    mutable IvrolekTest::Installation installation;
};

TMeasurementDataSet listing(int columns, int rows, std::vector<std::pair<int, int>> positions,
                            std::vector<int> indices = {})
{
    TMeasurementDataSet data;
    data.nrColumns = columns;
    data.nrRows = rows;
    data.positions = std::move(positions);
    data.sampleIndexList = std::move(indices);
    return data;
}

TEST_F(IvrolekPattern, ListingErrors)
{
    TMeasurementDataSet failed = listing(2, 2, {{0, 0}});
    failed.errorText = "listing failed";
    struct Case {
        const char* what;
        TMeasurementDataSet data;
        int error;
        const char* line;
    } cases[] = {
        {"error text", failed, 1, "Error creating Measure::Pattern: invalid measurement data"},
        {"index list longer", listing(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1, 2, 3, 4}), 1,
         "Error creating Measure::Pattern: inconsistency between sample map and position info size"},
        {"no positions", listing(2, 2, {}), 2, "Error creating Measure::Pattern: no position info"},
        {"no columns", listing(0, 2, {{0, 0}}), 4, "Error creating Measure::Pattern: invalid dimensions"},
        {"no rows", listing(2, 0, {{0, 0}}), 4, "Error creating Measure::Pattern: invalid dimensions"},
        {"column outside", listing(2, 2, {{0, 0}, {2, 0}}), 3,
         "Error creating Measure::Pattern: exception loading sample map"},
        {"row outside", listing(2, 2, {{0, 5}}), 3,
         "Error creating Measure::Pattern: exception loading sample map"},
        {"negative", listing(2, 2, {{-1, 0}}), 3,
         "Error creating Measure::Pattern: exception loading sample map"},
    };
    for (const Case& c : cases) {
        installation.log().clear();
        const Pattern p(c.data);
        EXPECT_EQ(p.error(), c.error) << c.what;
        EXPECT_EQ(lines(), std::vector<std::string>{c.line}) << c.what;
    }
}

TEST_F(IvrolekPattern, ListingPositions)
{
    const Pattern plain(listing(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    ASSERT_EQ(plain.error(), 0);
    for (unsigned int s = 0; s < 4; ++s) {
        EXPECT_EQ(plain.position(s) == Position(s % 2, s / 2), 1) << s;
        EXPECT_EQ(plain.sample(Position(s % 2, s / 2)), s);
    }
    EXPECT_EQ(plain.position(4) == Position::invalid(), 1);
    EXPECT_EQ(plain.sample(Position()), 123456u);
    EXPECT_EQ(plain.sample(Position(2, 0)), 123456u);

    // An index list names the samples; a number listed twice keeps its first position.
    const Pattern indexed(listing(3, 1, {{0, 0}, {1, 0}, {2, 0}}, {7, 5, 7}));
    ASSERT_EQ(indexed.error(), 0);
    EXPECT_EQ(indexed.position(7) == Position(0, 0), 1);
    EXPECT_EQ(indexed.sample(Position(2, 0)), 7u);
    std::vector<unsigned int> walk;
    for (Pattern::Iterator it = indexed.begin(); !it.end(); ++it)
        walk.push_back(it.sampleNr());
    EXPECT_EQ(walk, (std::vector<unsigned int>{5, 7}));
}

TEST_F(IvrolekPattern, ConsecutiveFilling)
{
    struct Case {
        bool rightToLeft;
        unsigned int count;
        std::vector<std::pair<unsigned int, unsigned int>> cells; // of samples 10, 11, ...
    } cases[] = {
        {false, 5, {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}}},
        {true, 5, {{3, 0}, {2, 0}, {1, 0}, {3, 1}, {2, 1}}},
        {false, 0, {}},
    };
    for (const Case& c : cases) {
        // 2 rows of 3 columns at column offset 1.
        const Pattern p(2, 3, 0, 1, c.rightToLeft, 10, c.count);
        ASSERT_EQ(p.error(), 0);
        EXPECT_EQ(p.empty(), c.count == 0);
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            const Position at(c.cells[k].first, c.cells[k].second);
            EXPECT_EQ(p.position(10 + static_cast<unsigned int>(k)) == at, 1) << c.rightToLeft << k;
            EXPECT_EQ(p.sample(at), 10 + k);
        }
        EXPECT_EQ(p.sample(Position(0, 0)), 123456u) << "left of the offset";
    }
}

TEST_F(IvrolekPattern, ConsecutiveErrors)
{
    struct Case {
        unsigned int rows, columns, count;
        int error;
        const char* line;
    } cases[] = {{0, 3, 1, 4, "Error creating Measure::Pattern: invalid dimensions"},
                 {2, 0, 1, 4, "Error creating Measure::Pattern: invalid dimensions"},
                 {2, 3, 7, 5, "Error creating Measure::Pattern: nr samples mismatch"}};
    for (const Case& c : cases) {
        installation.log().clear();
        const Pattern p(c.rows, c.columns, 0, 0, false, 0, c.count);
        EXPECT_EQ(p.error(), c.error);
        EXPECT_EQ(lines(), std::vector<std::string>{c.line});
    }
    // More samples than cells: the block is full and nothing lies outside it.
    const Pattern over(2, 3, 0, 0, false, 0, 7);
    EXPECT_EQ(over.position(5) == Position(2, 1), 1);
    EXPECT_EQ(over.position(6) == Position::invalid(), 1);
}

TEST_F(IvrolekPattern, MergeAndRotate)
{
    auto top = std::make_shared<Pattern>(1, 4, 0, 0, false, 0, 4);
    auto narrow = std::make_shared<Pattern>(2, 2, 0, 2, true, 4, 3);
    const Pattern merged({top, narrow});
    ASSERT_EQ(merged.error(), 0);
    EXPECT_EQ(merged.nrColumns(), 4u);
    EXPECT_EQ(merged.nrRows(), 3u);
    EXPECT_EQ(merged.position(4) == Position(3, 1), 1);
    EXPECT_EQ(merged.position(6) == Position(3, 2), 1);
    EXPECT_EQ(merged.sample(Position(2, 1)), 5u);
    EXPECT_EQ(merged.sample(Position(2, 2)), 123456u);

    Pattern rotated({top, narrow});
    rotated.rotate();
    EXPECT_EQ(rotated.nrColumns(), 3u);
    EXPECT_EQ(rotated.nrRows(), 4u);
    for (unsigned int s = 0; s < 7; ++s) {
        const Position& before = merged.position(s);
        EXPECT_EQ(rotated.position(s) == Position(before.y(), before.x()), 1) << s;
        EXPECT_EQ(rotated.sample(Position(before.y(), before.x())), s);
    }

    installation.log().clear();
    auto broken = std::make_shared<Pattern>(0, 1, 0, 0, false, 0, 1);
    const Pattern withError({top, broken});
    EXPECT_EQ(withError.error(), 4);
    EXPECT_EQ(lines().back(), "Error creating Measure::Pattern: error in subpattern list");
}

} // namespace
