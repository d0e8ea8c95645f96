// The process logger: installing, the fallback, formatted prints and whole-line streams.
#include <Scribbon/ErrorLogger.h>

#include <gtest/gtest.h>

#include <clocale>
#include <thread>
#include <vector>

namespace {

struct Entry {
    bool error;
    std::string text;
};

class RecordingLogger : public Scribbon::ErrorLogger {
public:
    explicit RecordingLogger(std::vector<Entry>& entries, bool* destroyed = nullptr)
        : entries(entries), destroyed(destroyed) {}
    ~RecordingLogger() override
    {
        if (destroyed)
            *destroyed = true;
    }

private:
    void infoPrintImpl(const std::string& message) override { entries.push_back({false, message}); }
    void errorPrintImpl(const std::string& message) override { entries.push_back({true, message}); }
    std::vector<Entry>& entries;
    bool* destroyed;
};

class ScribbonLogger : public ::testing::Test {
protected:
    void TearDown() override { Scribbon::ErrorLogger::install(nullptr); }
    std::vector<Entry> entries;
};

}  // namespace

TEST_F(ScribbonLogger, InstallTakesOwnershipAndReplaces)
{
    Scribbon::ErrorLogger* fallback = Scribbon::ErrorLogger::instance();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(dynamic_cast<Scribbon::CerrErrorLogger*>(fallback), nullptr);

    bool firstDestroyed = false;
    auto* first = new RecordingLogger(entries, &firstDestroyed);
    Scribbon::ErrorLogger::install(first);
    EXPECT_EQ(Scribbon::ErrorLogger::instance(), first);
    Scribbon::ErrorLogger::instance()->infoPrint(std::string("one"));

    std::vector<Entry> second;
    Scribbon::ErrorLogger::install(new RecordingLogger(second));
    EXPECT_TRUE(firstDestroyed);
    Scribbon::ErrorLogger::instance()->errorPrint(std::string("two"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "one");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].error);

    Scribbon::ErrorLogger::install(nullptr);
    EXPECT_EQ(Scribbon::ErrorLogger::instance(), fallback);
}

TEST_F(ScribbonLogger, StreamsSendWholeLines)
{
    RecordingLogger logger(entries);
    {
        Scribbon::LineStream stream = logger.infoStream();
        stream << "Error deleting files";
        EXPECT_TRUE(entries.empty());
        stream << " " << 3 << std::endl << "second\nthird";
        ASSERT_EQ(entries.size(), 2u);
    }
    logger.errorStream() << "x" << '\n';
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "Error deleting files 3\n");
    EXPECT_FALSE(entries[0].error);
    EXPECT_EQ(entries[1].text, "second\n");
    EXPECT_EQ(entries[2].text, "third");  // the rest, sent when the stream ends
    EXPECT_EQ(entries[3].text, "x\n");
    EXPECT_TRUE(entries[3].error);
}

TEST_F(ScribbonLogger, FormattedPrintUsesCLocaleNumbers)
{
    // Under LC_ALL=de_DE.UTF-8 (the ".de_DE" run) the C library would write a comma.
    std::setlocale(LC_ALL, "");
    RecordingLogger logger(entries);
    logger.infoPrint("%s %.2f %d", "value", 1.5, 7);
    logger.errorPrint("%s", "bad");
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "value 1.50 7");
    EXPECT_EQ(entries[1].text, "bad");
}

TEST_F(ScribbonLogger, ThreadsAreDispatchedOneAtATime)
{
    // The recording logger has no lock of its own: the dispatch lock keeps its vector intact.
    auto* logger = new RecordingLogger(entries);
    Scribbon::ErrorLogger::install(logger);
    auto work = [] {
        for (int i = 0; i < 2000; ++i)
            Scribbon::ErrorLogger::instance()->errorStream() << "line " << i << '\n';
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(entries.size(), 4000u);
}
