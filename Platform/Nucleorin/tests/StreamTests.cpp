// Bracketed token streams and name escaping: what is written reads back exactly.
#include <gtest/gtest.h>

#include <Nucleorin/IllegalCharacters.h>
#include <Nucleorin/fdstream.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <cfloat>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <sstream>
#include <vector>

namespace {

TEST(NucleorinStreamLocale, TokensReadBackExactly)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "archive.txt").string();
    const std::vector<std::string> strings = {"", "plain", "with space and \"quotes\" \\ back",
                                              "line\nbreak @END"};
    const std::vector<double> doubles = {0.0, -1.5, 0.1, DBL_MAX, DBL_MIN, 1e-300, 123456789.123456789};
    {
        fdofstream out(path.c_str(), kFdBinary);
        ASSERT_TRUE(out.good());
        out << OpenBracket;
        for (const auto& s : strings) {
            out << "name ";
            ASSERT_EQ(WriteString(s, out), 0);
            out << " @END ";
        }
        for (double d : doubles) {
            ASSERT_EQ(WriteDouble(d, out), 0);
            out << ' ';
        }
        ASSERT_EQ(WriteInt(-2147483647 - 1, out), 0);
        out << CloseBracket;
    }
    const std::string text = TestSupport::readFile(path);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    fdifstream in(path.c_str(), kFdBinary);
    ASSERT_TRUE(in.good());
    EXPECT_TRUE(OpenBracketOn(in));
    EXPECT_FALSE(CloseBracketOn(in));
    in >> OpenBracket;
    for (const auto& s : strings) {
        std::string name, value;
        in >> name;
        EXPECT_EQ(name, "name");
        ASSERT_EQ(ReadString(value, in), 0);
        EXPECT_EQ(value, s);
        ASSERT_EQ(ReadUpTo(in, nullptr, 0, "@END", nullptr), 0);
    }
    for (double d : doubles) {
        double v = 0;
        ASSERT_EQ(ReadDouble(&v, in), 0);
        EXPECT_EQ(v, d);
    }
    int i = 0;
    ASSERT_EQ(ReadInt(&i, in), 0);
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_TRUE(CloseBracketOn(in));
    in >> CloseBracket;
    EXPECT_TRUE(in.good());
    int bad;
    EXPECT_EQ(ReadInt(&bad, in), -1);
    EXPECT_FALSE(in.good());
}

TEST(NucleorinStream, OpenFailuresAndAppend)
{
    TestSupport::TempDir dir;
    fdifstream missing((dir / "none").string().c_str(), kFdBinary);
    EXPECT_FALSE(missing.good());
    fdofstream noFolder((dir / "no" / "file").string().c_str(), kFdBinary);
    EXPECT_FALSE(noFolder.good());
    const std::string log = (dir / "session.log").string();
    {
        fdofstream a(log.c_str(), kFdAppend);
        a << "one\n";
    }
    {
        fdofstream b(log.c_str(), kFdAppend);
        b << "two\n";
    }
    EXPECT_EQ(TestSupport::readFile(log), "one\ntwo\n");
    fdifstream both(log.c_str(), kFdBinary);
    std::string first;
    EXPECT_TRUE(std::getline(both, first));
    EXPECT_EQ(first, "one");
    EXPECT_TRUE(both.is_open());
}

// A history stream of a named pipe, a device or a folder fails at once instead of waiting.
TEST(NucleorinStream, OnlyRegularFilesAreOpenedForReading)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe.dat"));
    std::filesystem::create_directory(dir / "folder.dat");
    for (const std::string& path : {(dir / "pipe.dat").string(), (dir / "folder.dat").string(), std::string("/dev/zero")}) {
        bool good = true;
        EXPECT_TRUE(TestSupport::returnsWithin(dir / "pipe.dat", [&] {
            fdifstream in(path.c_str(), kFdBinary);
            good = in.good() || in.is_open();
        })) << path << ": the stream waits";
        EXPECT_FALSE(good) << path;
    }
}

TEST(NucleorinStream, ReadUpToCopiesTheConsumedText)
{
    std::istringstream in("value 12 @ENDX rest");
    char buffer[64];
    std::size_t length = 0;
    ASSERT_EQ(ReadUpTo(in, buffer, sizeof buffer, "@ENDX", &length), 0);
    EXPECT_STREQ(buffer, "value 12 @ENDX");
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(ReadUpTo(in, buffer, sizeof buffer, "@ENDX", &length), -1);
    std::istringstream small("abcdef@E");
    ASSERT_EQ(ReadUpTo(small, buffer, 4, "@E", &length), 0);
    EXPECT_STREQ(buffer, "abc");
}

struct EscapeCase {
    const char* text;
};

TEST(NucleorinIllegalCharacters, RoundTrip)
{
    const char* list = "$% ./\\*[]@?:|#<>\";";
    for (const char* t :
         {"", "plain", "Profile 1.0/cmyk", "100% \"quoted\" @name", "%41 already", "äöü; €"}) {
        char encoded[256], decoded[256];
        ASSERT_EQ(TCMS_EncodeIllegalCharacters(t, encoded, list), 0);
        for (const char* p = encoded; *p; ++p) {
            if (*p != '%') {
                EXPECT_EQ(std::strchr(list, *p), nullptr) << encoded;
            }
        }
        ASSERT_EQ(TCMS_DecodeIllegalCharacters(encoded, decoded), 0);
        EXPECT_STREQ(decoded, t);
        EXPECT_LE(std::strlen(decoded), std::strlen(encoded));
    }
    char tiny[4];
    EXPECT_EQ(TCMS_EncodeIllegalCharactersN("a b c", tiny, sizeof tiny, " "), -1);
    EXPECT_EQ(Nucleorin::DecodeIllegalCharacters("50%"), "50%");
}

} // namespace
