// Delivery into a hot folder as a watcher sees it: tickets arrive whole by a rename, a write cut
// short leaves nothing, and two processes delivering under one job name lose nothing.
#include "TicketFixture.h"

#include <Quentaro/Quentaro.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/TemporaryNames.h>
#include <Tollomir/StaleTempFiles.h>

#include <utime.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <algorithm>
#include <fstream>
#include <set>

namespace {

using namespace QuentaroTest;

// Links planted at the names the temporary creator takes next for a ticket in "cold" are passed
// over by a delivery: the ticket arrives whole under its own name, nothing outside changes.
TEST(HotFolder, PlantedTemporaryNamesAreNotFollowed)
{
    TicketRoot root;
    std::filesystem::create_directories(root.hot + "/cold");
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  root.hot + "/job.xml",
                  [&] { return Quentic::WritePrintRunTicket(PlainPress(root.hot), PlainTicket()) == 0; },
                  [](const std::string& bytes) { return bytes.rfind("<", 0) == 0; },
                  root.hot + "/cold/job.xml"),
              "");
}

TEST(HotFolder, TicketsArriveOnlyByRename)
{
    TicketRoot root;
    std::filesystem::create_directories(root.hot + "/cold");
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, root.hot.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    ASSERT_EQ(Quentic::WritePrintRunTicket(PlainPress(root.hot), PlainTicket()), 0);
    ASSERT_EQ(Quentic::WriteTerminationTicketFile("P-1", root.hot, Quentic::Cancel, "ref", ""), 0);
    ASSERT_EQ(Quentic::WriteReplyFile(root.hot, Quentic::Success, "ref", "m.json", "", 0), 0);
    std::vector<std::pair<std::uint32_t, std::string>> events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            events.emplace_back(event->mask & ~IN_ISDIR, event->len ? event->name : "");
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    const std::vector<std::pair<std::uint32_t, std::string>> expected{
        {IN_MOVED_TO, "job.xml"}, {IN_MOVED_TO, "ref.xml"}, {IN_MOVED_TO, "ref (2).xml"}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(FilesBelow(root.hot), (std::vector<std::string>{"job.xml", "ref (2).xml", "ref.xml"}));
}

TEST(HotFolder, AWriteCutShortLeavesNothing)
{
    TicketRoot root;
    auto child = TestSupport::ChildProcess::fork([&](int) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        return Quentic::WritePrintRunTicket(PlainPress(root.hot), PlainTicket()) == -1 ? 0 : 1;
    });
    const auto end = child.wait();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(FilesBelow(root.hot), std::vector<std::string>());
    // The same ticket without the limit is longer than it.
    ASSERT_EQ(Quentic::WritePrintRunTicket(PlainPress(root.hot), PlainTicket()), 0);
    EXPECT_GT(std::filesystem::file_size(root.hot + "/job.xml"), 64u);
}

TEST(HotFolder, TwoProcessesDeliveringOneJobNameLoseNothing)
{
    TicketRoot root;
    std::filesystem::create_directories(root.hot);
    const auto deliver = [&](int) {
        int failures = 0;
        for (int i = 0; i < 50; ++i)
            failures += Quentic::WritePrintRunTicket(PlainPress(root.hot), PlainTicket()) != 0;
        return failures;
    };
    auto first = TestSupport::ChildProcess::fork(deliver);
    auto second = TestSupport::ChildProcess::fork(deliver);
    const auto firstEnd = first.wait(std::chrono::seconds(60));
    const auto secondEnd = second.wait(std::chrono::seconds(60));
    EXPECT_TRUE(firstEnd.exited && secondEnd.exited);
    EXPECT_EQ(firstEnd.code, 0);
    EXPECT_EQ(secondEnd.code, 0);
    const std::vector<std::string> files = FilesBelow(root.hot);
    ASSERT_EQ(files.size(), 100u);
    std::set<std::string> names(files.begin(), files.end());
    EXPECT_TRUE(names.count("job.xml") && names.count("job (100).xml"));
    for (const std::string& name : files)
        EXPECT_EQ(QNB_GetDestinationFilePathFromXML(root.hot + "/" + name), "/out/run 1.pdf") << name;
}

} // namespace

namespace {

// Tickets of deliveries interrupted in "cold" (the writer died, or long ago) are cleared by the
// next delivery; a living writer's ticket (another delivery at work), a ticket of another host
// and a user's files stay.
TEST(HotFolder, InterruptedDeliveriesAreClearedByTheNext)
{
    using QuentaroTest::TicketRoot;
    TicketRoot root;
    const std::string cold = root.hot + "/cold";
    std::filesystem::create_directories(cold);
    const std::string host = TestSupport::HostInTemporaryNames();
    auto dying = TestSupport::ChildProcess::fork([](int) { return 0; });
    const std::string dead = std::to_string(dying.pid());
    dying.wait();
    const std::string alive = std::to_string(getpid());
    const std::string stale[] = {"job.xml.tmp" + dead + "-0-1@" + host, "ref.xml.tmp" + dead + "-0-2"};
    const std::string kept[] = {"job.xml.tmp" + alive + "-0-3@" + host, "job.xml.tmp" + dead + "-0-4@elsewhere",
                                "notes.txt", "job.xml"};
    for (const auto& name : stale) std::ofstream(cold + "/" + name) << "<half";
    for (const auto& name : kept) std::ofstream(cold + "/" + name) << "mine";
    // The one without a host is older than the clean-up age.
    const time_t longAgo = ::time(nullptr) - Tollomir::kStaleTemporaryAge.count() - 3600;
    const utimbuf times{longAgo, longAgo};
    ASSERT_EQ(::utime((cold + "/" + stale[1]).c_str(), &times), 0);

    ASSERT_EQ(Quentic::WritePrintRunTicket(QuentaroTest::PlainPress(root.hot), QuentaroTest::PlainTicket()), 0);
    std::vector<std::string> expected = {"job.xml"};
    for (const auto& name : kept) expected.push_back("cold/" + name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(QuentaroTest::FilesBelow(root.hot), expected);
}

} // namespace
