// String tokens never hold the '@' that begins record end markers, and the unbounded
// ReadUpTo delivers everything up to a marker.
#include <gtest/gtest.h>

#include <Nucleorin/fdstream.h>

#include <sstream>
#include <string>

namespace {

TEST(NucleorinStreamMarker, StringTokensHoldNoAtSign)
{
    const std::string value = "@ENDITEMFIELD a@b \\x40 @";
    std::ostringstream out;
    ASSERT_EQ(WriteString(value, out), 0);
    EXPECT_EQ(out.str().find('@'), std::string::npos) << out.str();
    out << " @ENDITEMFIELD tail";

    std::istringstream in(out.str());
    std::string read;
    ASSERT_EQ(ReadString(read, in), 0);
    EXPECT_EQ(read, value);

    // Skipping to the marker from the start of the token passes over the whole value.
    std::istringstream again(out.str());
    std::string skipped;
    ASSERT_EQ(ReadUpTo(again, skipped, "@ENDITEMFIELD"), 0);
    EXPECT_EQ(skipped, out.str().substr(0, out.str().size() - 5));
    std::string rest;
    std::getline(again, rest);
    EXPECT_EQ(rest, " tail");
}

TEST(NucleorinStreamMarker, MalformedHexEscapesFail)
{
    for (const char* token : {"\"\\x4\"", "\"\\xZZ\"", "\"\\x"}) {
        SCOPED_TRACE(token);
        std::istringstream in(token);
        std::string value = "kept";
        EXPECT_EQ(ReadString(value, in), -1);
        EXPECT_EQ(value, "kept");
        EXPECT_TRUE(in.fail());
    }
    std::istringstream lower("\"\\x41\\x6a\"");
    std::string value;
    ASSERT_EQ(ReadString(value, lower), 0);
    EXPECT_EQ(value, "Aj");
}

TEST(NucleorinStreamMarker, UnboundedReadUpTo)
{
    const std::string big(100000, 'v');
    std::istringstream in(big + " @END after");
    std::string text = "old";
    ASSERT_EQ(ReadUpTo(in, text, "@END"), 0);
    EXPECT_EQ(text, big + " @END");
    EXPECT_EQ(ReadUpTo(in, text, "@END"), -1) << "no further marker";
    EXPECT_EQ(text, " after");
    std::istringstream empty("abc");
    EXPECT_EQ(ReadUpTo(empty, text, ""), -1);
    EXPECT_EQ(ReadUpTo(empty, text, nullptr), -1);
}

} // namespace
