#include <Kindovar/Exception.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class SampleException : public Ostrane::Exception {
public:
    explicit SampleException(std::string text) : m_text(std::move(text)) {}
    const char* GetDescription() const override { return m_text.c_str(); }
    const char* GetSourceModule() const override { return "Sample"; }
    std::string GetDescriptionString() const override { return m_text; }

private:
    std::string m_text;
};

TEST(OstraneException, CaughtAsStandardExceptionWithDescription)
{
    try {
        throw SampleException("Something failed");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Something failed");
        const auto* base = dynamic_cast<const Ostrane::Exception*>(&e);
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(base->GetSourceModule(), "Sample");
        EXPECT_EQ(base->GetDescriptionString(), "Something failed");
    }
}

} // namespace
