// The tiled page store against a naive rotation of the page, pixel by pixel, on odd sizes, with
// its mixed tiles in memory and in its temporary file; failures of that file.
#include "SheetFixture.h"
#include "TiledPageStore.h"

#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

using Page = std::vector<std::vector<int>>; // [y][x], 0 or 1

// Output pixel (X, Y) of the turned page, straight from the mapping.
int Naive(const Page& in, int rotation, bool mirror, int X, int Y)
{
    const int H = static_cast<int>(in.size()), W = static_cast<int>(in[0].size());
    int x = 0, y = 0;
    switch (rotation) {
    case 0: x = X; y = Y; break;
    case 1: x = Y; y = H - 1 - X; break;
    case 2: x = W - 1 - X; y = H - 1 - Y; break;
    default: x = W - 1 - Y; y = X; break;
    }
    return in[y][mirror ? W - 1 - x : x];
}

struct Store {
    Store() { EXPECT_EQ(TLP_init(nullptr, nullptr, nullptr), 1); }
    ~Store() { TLP_exit(); }
};

// Memory budgets of the mixed tiles: the default (all in memory), none (all in the file at
// once) and a few tiles (moved to the file part way, read back in groups of tile columns).
const char* const kBudgets[] = {nullptr, "0", "1000"};

std::size_t OpenFiles()
{
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

// Puts the page (rows in the put format, first pixel in bit 31) and checks every output row;
// with a zero budget every minitile word lies in the file.
void Check(const Page& in, int rotation, bool mirror, std::size_t* minitileWords = nullptr)
{
    const char* budget = std::getenv("HALVORN_TLP_SPILL_BYTES");
    const int H = static_cast<int>(in.size()), W = static_cast<int>(in[0].size());
    TLP_Context* c = TLP_alloc(H, W, rotation, mirror ? 1 : 0);
    ASSERT_NE(c, nullptr);
    for (int y = 0; y < H; ++y) {
        bool empty = true;
        for (int x = 0; x < (W + 31) / 32 * 32; ++x)
            c->row[x / 32] = x % 32 == 0 ? 0u : c->row[x / 32];
        for (int x = 0; x < W; ++x)
            if (in[y][x]) {
                c->row[x / 32] |= 1u << (31 - x % 32);
                empty = false;
            }
        // Garbage past the width must not show.
        if (W % 32 != 0)
            c->row[W / 32] |= 1u;
        ASSERT_EQ(TLP_putrow(c, empty && y % 2 == 0 ? 1 : 0), 1);
    }
    const bool turned = rotation % 2 == 1;
    const int outRows = turned ? W : H, outLength = turned ? H : W;
    for (int Y = 0; Y < outRows; ++Y) {
        ASSERT_EQ(TLP_getrow(c, Y), 1);
        for (int X = 0; X < outLength; ++X)
            ASSERT_EQ(static_cast<int>(c->row[X / 32] >> (X % 32) & 1u), Naive(in, rotation, mirror, X, Y))
                << "rotation " << rotation << " mirror " << mirror << " " << W << " x " << H << " at (" << X << ", "
                << Y << ")";
    }
    if (minitileWords != nullptr)
        *minitileWords = TLP_minitile_words(c);
    if (budget != nullptr && std::string(budget) == "0") {
        EXPECT_EQ(TLP_file_words(c), TLP_minitile_words(c));
    }
    if (budget == nullptr) {
        EXPECT_EQ(TLP_file_words(c), 0u);
    }
    TLP_free(c);
}

Page RandomPage(int W, int H, unsigned seed)
{
    std::mt19937 rng(seed);
    Page page(static_cast<std::size_t>(H), std::vector<int>(static_cast<std::size_t>(W)));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            page[y][x] = y % 7 == 3 ? 0 : y % 11 == 5 ? 1 : static_cast<int>(rng() & 1u);
    return page;
}

// Puts a random page of W x H through a fresh page; the row at which TLP_putrow failed, or -1.
int PutRandom(TLP_Context* c, int W, int H)
{
    std::mt19937 rng(5);
    for (int y = 0; y < H; ++y) {
        for (int k = 0; k < (W + 31) / 32; ++k)
            c->row[k] = static_cast<std::uint32_t>(rng());
        if (TLP_putrow(c, 0) != 1)
            return y;
    }
    return -1;
}

} // namespace

TEST(GantrelPageStore, EveryRotationAndMirrorEqualsTheNaiveTurn)
{
    Store store;
    for (const char* budget : kBudgets) {
        SCOPED_TRACE(budget != nullptr ? budget : "default budget");
        GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", budget);
        for (int W : {31, 33, 65, 64})
            for (int H : {33, 1, 64, 70}) {
                const Page page = RandomPage(W, H, static_cast<unsigned>(17 + W * 100 + H));
                for (int rotation = 0; rotation < 4; ++rotation)
                    for (bool mirror : {false, true})
                        Check(page, rotation, mirror);
            }
    }
}

// A page wide enough that the file ranges of one tile column lie apart (one read per band), and
// with more minitiles than one zone block holds in memory.
TEST(GantrelPageStore, LargerPageEqualsTheNaiveTurn)
{
    Store store;
    const Page page = RandomPage(2049, 600, 3);
    for (const char* budget : {static_cast<const char*>(nullptr), "0"}) {
        GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", budget);
        for (int rotation = 0; rotation < 4; ++rotation) {
            std::size_t words = 0;
            Check(page, rotation, rotation == 2, &words);
            EXPECT_GT(words, 131056u / 4);
        }
    }
}

TEST(GantrelPageStore, BlankAndSolidPagesStoreNoMinitile)
{
    Store store;
    GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", "0");
    const std::size_t files = OpenFiles();
    for (int value : {0, 1})
        for (int rotation = 0; rotation < 4; ++rotation) {
            Page page(64, std::vector<int>(96, value));
            TLP_Context* c = TLP_alloc(64, 96, rotation, 0);
            ASSERT_NE(c, nullptr);
            for (int y = 0; y < 64; ++y) {
                for (int k = 0; k < 3; ++k)
                    c->row[k] = value != 0 ? ~0u : 0u;
                ASSERT_EQ(TLP_putrow(c, 0), 1);
            }
            // No file is even opened for them.
            EXPECT_EQ(OpenFiles(), files);
            EXPECT_EQ(TLP_file_words(c), 0u);
            TLP_free(c);
            std::size_t words = 99;
            Check(page, rotation, false, &words);
            EXPECT_EQ(words, 0u) << value << " " << rotation;
        }
    // A single ink pixel costs one minitile of two words.
    Page dot(40, std::vector<int>(40, 0));
    dot[5][7] = 1;
    std::size_t words = 0;
    Check(dot, 1, false, &words);
    EXPECT_EQ(words, 2u);
}

TEST(GantrelPageStore, EdgeCases)
{
    Store store;
    // 33 rows turned by rotation 1: pixel X of output row Y is input pixel (Y, 32 - X).
    Page page(33, std::vector<int>(20, 0));
    page[0][3] = 1;  // output row 3, pixel 32
    page[32][0] = 1; // output row 0, pixel 0
    TLP_Context* c = TLP_alloc(33, 20, 1, 0);
    ASSERT_NE(c, nullptr);
    for (int y = 0; y < 33; ++y) {
        c->row[0] = 0;
        for (int x = 0; x < 20; ++x)
            if (page[y][x])
                c->row[0] |= 1u << (31 - x);
        TLP_putrow(c, 0);
    }
    TLP_getrow(c, 0);
    EXPECT_EQ(c->row[0], 1u);
    EXPECT_EQ(c->row[1], 0u);
    TLP_getrow(c, 3);
    EXPECT_EQ(c->row[0], 0u);
    EXPECT_EQ(c->row[1], 1u);
    TLP_free(c);
}

TEST(GantrelPageStore, TheFileIsClosedWithThePage)
{
    Store store;
    GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", "0");
    const std::size_t files = OpenFiles();
    TLP_Context* c = TLP_alloc(100, 200, 1, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(PutRandom(c, 200, 100), -1);
    EXPECT_EQ(OpenFiles(), files + 1);
    EXPECT_EQ(TLP_file_words(c), TLP_minitile_words(c));
    EXPECT_GT(TLP_file_words(c), 0u);
    TLP_free(c);
    EXPECT_EQ(OpenFiles(), files);
}

TEST(GantrelPageStore, NoTemporaryFileFailsThePutAndEveryLaterCall)
{
    Store store;
    GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", "0");
    TestSupport::TempDir dir;
    GantrelTest::EnvScope tmp("TMPDIR", (dir / "missing").string().c_str());
    const std::size_t files = OpenFiles();
    TLP_Context* c = TLP_alloc(40, 64, 3, 0);
    ASSERT_NE(c, nullptr);
    // The first band closes at row 31 with its mixed tiles.
    EXPECT_EQ(PutRandom(c, 64, 40), 31);
    EXPECT_EQ(std::string(TLP_error(c)).rfind("Could not create a temporary file in " + (dir / "missing").string() + ": ", 0),
              0u)
        << TLP_error(c);
    EXPECT_EQ(TLP_putrow(c, 0), 0);
    EXPECT_EQ(TLP_getrow(c, 0), 0);
    TLP_free(c);
    EXPECT_EQ(OpenFiles(), files);
    // The folder holds nothing afterwards either.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A file size limit in a child makes a write fail as a full disk does: the put at the band that
// wrote reports it, the rows after and every get fail, and the page frees its file.
TEST(GantrelPageStore, AFailedWriteIsReported)
{
    Store store;
    GantrelTest::EnvScope env("HALVORN_TLP_SPILL_BYTES", "0");
    TestSupport::TempDir dir;
    GantrelTest::EnvScope tmp("TMPDIR", dir.path().string().c_str());
    auto child = TestSupport::ChildProcess::fork([](int fd) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        const std::size_t files = OpenFiles();
        // 1024 rows of 1024 random pixels: 128 KiB of mixed tiles, flushed as the last row is put.
        TLP_Context* c = TLP_alloc(1024, 1024, 1, 0);
        if (c == nullptr)
            return 3;
        const int failedAt = PutRandom(c, 1024, 1024);
        TestSupport::ChildProcess::report(fd, std::to_string(failedAt));
        TestSupport::ChildProcess::report(fd, TLP_error(c));
        const int later = TLP_getrow(c, 0);
        TLP_free(c);
        return later == 0 && OpenFiles() == files ? 0 : 4;
    });
    std::string line;
    ASSERT_TRUE(child.readLine(line));
    EXPECT_EQ(line, "1023");
    ASSERT_TRUE(child.readLine(line));
    EXPECT_EQ(line, std::string("Could not write the page's temporary file: ") + std::strerror(EFBIG));
    const TestSupport::ChildExit exit = child.wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
