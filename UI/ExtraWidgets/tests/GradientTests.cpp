// The colour-stop list: placement, re-sorting, removal, duplication and equality.
#include <Pellix/Gradient.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tessary;

namespace {

// Stops at the given positions, each coloured by its index so that moves can be followed.
Gradient Stops(const std::vector<double>& inPositions)
{
    Gradient gradient;
    int tag = 0;
    for (double position : inPositions)
        gradient.AddStop(position, 0.5, QColor(tag++, 0, 0));
    return gradient;
}

std::vector<double> Positions(const Gradient& inGradient)
{
    std::vector<double> positions;
    for (const Gradient::Stop& stop : inGradient.GetStops())
        positions.push_back(stop.position);
    return positions;
}

std::vector<int> Tags(const Gradient& inGradient)
{
    std::vector<int> tags;
    for (const Gradient::Stop& stop : inGradient.GetStops())
        tags.push_back(stop.color.red());
    return tags;
}

struct EditCase {
    std::string name;
    std::vector<double> start;
    std::function<void(Gradient&)> edit;
    std::vector<double> positions;
    std::vector<int> tags;  // which original stop stands where
};

}  // namespace

TEST(Gradient, EditsPlaceStopsInOrder)
{
    const std::vector<EditCase> cases = {
        {"add after an equal position", {0.0, 0.5, 1.0},
         [](Gradient& g) { EXPECT_EQ(g.AddStop(0.5, 0.5, QColor(9, 0, 0)), 2); }, {0.0, 0.5, 0.5, 1.0}, {0, 1, 9, 2}},
        {"move re-sorts", {0.0, 0.3, 0.6}, [](Gradient& g) { g.SetStopPosition(0, 0.8); }, {0.3, 0.6, 0.8}, {1, 2, 0}},
        {"move to an equal position keeps order", {0.0, 0.3, 0.6}, [](Gradient& g) { g.SetStopPosition(2, 0.3); },
         {0.0, 0.3, 0.3}, {0, 1, 2}},
        {"remove ignores indices past the end", {0.0, 0.5, 1.0},
         [](Gradient& g) { g.RemoveStopsAtIndex({0, 7}); }, {0.5, 1.0}, {1, 2}},
        {"remove everything", {0.0, 1.0}, [](Gradient& g) { g.RemoveStopsAtIndex({0, 1}); }, {}, {}},
        {"duplicate at the right end goes before the end stop", {0.0, 1.0},
         [](Gradient& g) { g.DuplicateStop(0, 1.0); }, {0.0, 1.0, 1.0}, {0, 0, 1}},
        {"duplicate at the right end without an end stop adds nothing", {0.0, 0.9},
         [](Gradient& g) { g.DuplicateStop(0, 1.0); }, {0.0, 0.9}, {0, 1}},
        {"duplicate at 0 lands after the stops at 0", {0.0, 1.0}, [](Gradient& g) { g.DuplicateStop(1, 0.0); },
         {0.0, 0.0, 1.0}, {0, 1, 1}},
        {"positions outside 0 to 1 stay and sort", {0.0, 1.0}, [](Gradient& g) { g.AddStop(-0.5, 0.5, Qt::red); },
         {-0.5, 0.0, 1.0}, {255, 0, 1}},
        {"index past the stops: position", {0.0, 1.0}, [](Gradient& g) { g.SetStopPosition(2, 0.5); }, {0.0, 1.0},
         {0, 1}},
        {"index past the stops: midpoint, colour, duplicate", {0.0, 1.0},
         [](Gradient& g) {
             g.SetMidpointPercentage(5, 0.1);
             g.SetColor(2, Qt::blue);
             g.DuplicateStop(2, 0.5);
         },
         {0.0, 1.0}, {0, 1}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Gradient gradient = Stops(c.start);
        const Gradient before = gradient;
        c.edit(gradient);
        EXPECT_EQ(Positions(gradient), c.positions);
        EXPECT_EQ(Tags(gradient), c.tags);
        if (c.name.rfind("index past", 0) == 0) {
            EXPECT_TRUE(gradient == before);
        }
    }
}

TEST(Gradient, CountsLookupsAndCheckedAccess)
{
    EXPECT_EQ(Stops({}).GetNumberOfMidpoints(), 0u);
    EXPECT_EQ(Stops({0.4}).GetNumberOfMidpoints(), 0u);
    EXPECT_EQ(Stops({0.0, 0.5, 1.0}).GetNumberOfMidpoints(), 2u);
    EXPECT_TRUE(Stops({}).IsEmpty());

    const Gradient ends = Stops({0.0, 1.0, 1.0});
    EXPECT_EQ(ends.GetIndicesAt(1.0), (std::set<unsigned int>{1, 2}));
    EXPECT_TRUE(ends.GetIndicesAt(0.5).empty());
    EXPECT_THROW(ends.GetStop(3), std::out_of_range);
    EXPECT_EQ(ends.GetStop(2).position, 1.0);

    Gradient midpoints = Stops({0.0, 1.0});
    midpoints.SetMidpointPercentage(0, 0.25);
    midpoints.SetColor(1, QColor(1, 2, 3));
    EXPECT_EQ(midpoints.GetStop(0).midpoint, 0.25);
    EXPECT_EQ(midpoints.GetStop(1).color, QColor(1, 2, 3));
    midpoints.Clear();
    EXPECT_TRUE(midpoints.IsEmpty());

    const Gradient::Stop empty;
    EXPECT_EQ(empty.position, 0.0);
    EXPECT_EQ(empty.midpoint, 0.5);
    EXPECT_FALSE(empty.color.isValid());
}

TEST(Gradient, EqualityComparesEveryField)
{
    const Gradient a = Stops({0.0, 1.0});
    Gradient alpha = a;
    QColor translucent = alpha.GetStop(1).color;
    translucent.setAlpha(254);
    alpha.SetColor(1, translucent);
    EXPECT_TRUE(a == Stops({0.0, 1.0}));
    EXPECT_TRUE(a != alpha);
    Gradient midpoint = a;
    midpoint.SetMidpointPercentage(1, 0.6);  // the last stop's midpoint counts too
    EXPECT_TRUE(a != midpoint);
    EXPECT_TRUE(a != Stops({0.0}));
}
