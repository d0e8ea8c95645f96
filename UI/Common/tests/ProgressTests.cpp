// The progress rules: accepted percents, parent ranges, messages, cancelling and weighted steps.
#include <Jubrell/Progress.h>
#include <Jubrell/ProgressSequence.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Records every percent a progress announces.
struct PercentLog {
    explicit PercentLog(Progress& progress)
        : connection(progress.signalPercentSet.connect([this](double p) { values.push_back(p); }))
    {
    }
    std::vector<double> values;
    boost::signals2::scoped_connection connection;
};

}  // namespace

TEST(Progress, AcceptedPercents)
{
    struct Case {
        const char* name;
        std::vector<double> sets;
        std::vector<double> emitted;
        double final;
    } cases[] = {
        {"50 then lower, again, too high", {50, 40, 50, 100.5}, {0, 50, 50}, 50},
        {"first 0", {0}, {0}, 0},
        {"first -1 ignored", {-1}, {}, 0},
        {"-1 after a value", {10, -1}, {0, 10}, 10},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 20}, {0, 20}, 20},
        {"100 exactly", {100}, {0, 100}, 100},
    };
    for (const Case& c : cases) {
        Progress progress;
        PercentLog log(progress);
        for (double p : c.sets)
            progress.setPercent(p);
        EXPECT_EQ(log.values, c.emitted) << c.name;
        EXPECT_EQ(progress.getPercent(), c.final) << c.name;
    }
}

TEST(Progress, ChildRanges)
{
    Progress parent;
    parent.setPercent(20);
    Progress child(&parent);
    child.setPercent(50);
    EXPECT_DOUBLE_EQ(parent.getPercent(), 60);

    Progress root;
    Progress ranged(&root, 10, 30, false);
    PercentLog log(root);
    ranged.setPercent(50);
    EXPECT_EQ(log.values, (std::vector<double>{0, 20}));
    root.setPercent(80);
    ranged.setPercent(60);  // asks for 22: the root stands higher
    EXPECT_EQ(root.getPercent(), 80);
    EXPECT_EQ(ranged.getPercent(), 60);

    EXPECT_TRUE(ranged.disconnectParent());
    EXPECT_FALSE(ranged.disconnectParent());
    ranged.setPercent(100);
    EXPECT_EQ(root.getPercent(), 80);
}

TEST(Progress, MessagesTitlesAndOrder)
{
    Progress parent;
    Progress child(&parent);
    Progress quiet(&parent, 0, 100, false);
    std::vector<std::string> order;
    parent.signalMessageSet.connect([&](const std::string& m) { order.push_back("parent:" + m); });
    child.signalMessageSet.connect([&](const std::string& m) { order.push_back("child:" + m); });
    int titles = 0;
    parent.signalTitleSet.connect([&](const std::string&) { ++titles; });

    child.setMessage("Reading");
    child.setMessage("Reading");
    quiet.setMessage("Hidden");
    EXPECT_EQ(order, (std::vector<std::string>{"parent:Reading", "child:Reading"}));
    std::string text;
    parent.getMessage(text);
    EXPECT_EQ(text, "Reading");

    parent.setTitle("Job");
    parent.setTitle("Job");
    child.setTitle("Own");
    parent.getTitle(text);
    EXPECT_EQ(text, "Job");
    EXPECT_EQ(titles, 1);

    std::vector<std::string> logged;
    parent.signalMessageLogged.connect(
        [&](Progress::LogMessageType type, const std::string& t) { logged.push_back(std::to_string(type) + t); });
    Progress grandchild(&child);
    grandchild.logMessage(Progress::Warning, "deep");
    EXPECT_EQ(logged, std::vector<std::string>{"1deep"});
}

TEST(Progress, CancelGoesUpAndIsSeenDown)
{
    Progress root;
    Progress child(&root);
    Progress grandchild(&child);
    int rootCancels = 0;
    root.signalCancelled.connect([&] { ++rootCancels; });
    EXPECT_EQ(&grandchild.getSignalCancelled(), &root.signalCancelled);
    EXPECT_EQ(grandchild.getRootProgress(), &root);

    child.cancel();
    child.cancel();
    EXPECT_TRUE(root.isCancelled());
    EXPECT_TRUE(grandchild.isCancelled());
    EXPECT_EQ(rootCancels, 1);

    Progress otherRoot;
    Progress otherChild(&otherRoot);
    otherRoot.cancel();
    EXPECT_TRUE(otherChild.isCancelled());
    otherChild.disconnectParent();
    EXPECT_FALSE(otherChild.isCancelled());  // its own flag never changed
}

TEST(ProgressSequence, WeightedSteps)
{
    struct Case {
        const char* name;
        std::vector<double> weights;
        std::vector<double> halfOfEachStep;  // the sequence's percent at 50 % of each step
    } cases[] = {
        {"weights 1, 3", {1, 3}, {12.5, 62.5}},
        {"all zero", {0, 0}, {25, 75}},
        {"negative", {-2, -1, 0}, {100.0 / 6, 50, 500.0 / 6}},
        {"extra steps share the last range", {1, 1}, {25, 75, 75}},
    };
    for (const Case& c : cases) {
        ProgressSequence sequence(nullptr, c.weights, false);
        std::vector<double> seen;
        for (std::size_t i = 0; i < c.halfOfEachStep.size(); ++i) {
            Progress step;
            sequence.connect(&step);
            step.setPercent(50);
            seen.push_back(sequence.getPercent());
        }
        ASSERT_EQ(seen.size(), c.halfOfEachStep.size()) << c.name;
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_DOUBLE_EQ(seen[i], c.halfOfEachStep[i]) << c.name << " step " << i;
    }
}

TEST(ProgressSequence, StepsCountMessagesAndCancel)
{
    Progress root;
    ProgressSequence sequence(&root, 2u, true);
    Progress first;
    first.setMessage("already");
    sequence.connect(&first);
    std::string text;
    sequence.getMessage(text);
    EXPECT_EQ(text, "already");
    root.getMessage(text);
    EXPECT_EQ(text, "already");  // the sequence propagates to its parent
    first.setPercent(100);
    EXPECT_DOUBLE_EQ(root.getPercent(), 50);

    Progress second;
    sequence.connect(&second);
    first.setMessage("stale");  // disconnected
    sequence.getMessage(text);
    EXPECT_EQ(text, "already");
    second.setMessage("now");
    sequence.getMessage(text);
    EXPECT_EQ(text, "now");

    root.cancel();
    EXPECT_TRUE(second.isCancelled());
    EXPECT_FALSE(first.isCancelled());

    sequence.connect(nullptr);
    second.setPercent(50);
    EXPECT_DOUBLE_EQ(sequence.getPercent(), 50);
}

TEST(Progress, ThreadsSharingOneProgressAnnounceInOrder)
{
    // Four threads take rising values from one counter and set them: stores may be refused, but
    // what is announced never goes backwards and ends with the stored 100.
    Progress progress;
    std::mutex logMutex;
    std::vector<double> announced;
    progress.signalPercentSet.connect([&](double p) {
        std::lock_guard<std::mutex> lock(logMutex);
        announced.push_back(p);
    });
    constexpr int kSteps = 20000;
    std::atomic<int> counter{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int c = counter++; c <= kSteps; c = counter++)
                progress.setPercent(100.0 * c / kSteps);
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_FALSE(announced.empty());
    EXPECT_TRUE(std::is_sorted(announced.begin(), announced.end()));
    EXPECT_EQ(progress.getPercent(), 100.0);
    EXPECT_EQ(announced.back(), 100.0);
}
