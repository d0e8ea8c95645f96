// Posting without an application: nothing runs and the process log hears of it.
#include <Forvani/PostToGuiThread.h>

#include <Scribbon/ErrorLogger.h>

#include <gtest/gtest.h>

#include <vector>

namespace {
class CountingLogger : public Scribbon::ErrorLogger {
public:
    explicit CountingLogger(std::vector<std::string>& errors) : errors(errors) {}

private:
    void infoPrintImpl(const std::string&) override {}
    void errorPrintImpl(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string>& errors;
};
}  // namespace

TEST(ForvaniPostWithoutApplication, NothingRuns)
{
    std::vector<std::string> errors;
    Scribbon::ErrorLogger::install(new CountingLogger(errors));
    bool ran = false;
    PostToGuiThread::instance()->post([&] { ran = true; }, false);
    PostToGuiThread::instance()->post([&] { ran = true; }, true);
    Scribbon::ErrorLogger::install(nullptr);
    EXPECT_FALSE(ran);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("PostToGuiThread"), std::string::npos);
}
