// Values of every kind read back exactly from the text form, under any process locale.
#include <gtest/gtest.h>

#include "Archives.h"

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Kastrel;

const char kMarker[] = "@ENDHISTORYFIELD";

TEST(KastrelTextTokenLocale, ValuesReadBackExactly)
{
    std::setlocale(LC_ALL, ""); // the locale of the environment, as a Qt program sets it
    const std::vector<std::string> strings = {"",
                                              "with spaces",
                                              "\"quoted\" and 'single'",
                                              "back\\slash \\\" mixed",
                                              "line\nbreaks\r\nand\ttabs",
                                              "@ENDHISTORYFIELD",
                                              "x @ENDHISTORYFIELD y",
                                              "{ } braces",
                                              std::string("nul\0byte", 8),
                                              "Gr\xC3\xBCn 100%"};
    const std::vector<double> doubles = {0.1, DBL_MIN, 1e-300, -DBL_MAX, 0.0, -0.0, 123456.789, 1.0 / 3.0};
    const std::vector<int> ints = {INT_MIN, INT_MAX, 0, -1};
    TestSupport::TempDir dir;
    const std::string path = (dir / "history.txt").string();
    TWriter* writer = OpenWriter(path.c_str(), TDM::kIOText);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(writer->OpenBracket(kMarker), 0);
    for (const auto& s : strings) {
        ASSERT_EQ(writer->WriteString("S", s, false), 0);
        ASSERT_EQ(writer->WriteString("E", s, true), 0);
    }
    for (double d : doubles)
        ASSERT_EQ(writer->WriteDouble("D", d), 0);
    for (int i : ints)
        ASSERT_EQ(writer->WriteInt("I", i), 0);
    ASSERT_EQ(writer->CloseBracket(), 0);
    ASSERT_EQ(DeleteWriter(writer), 0);
    EXPECT_EQ(TestSupport::readFile(path).find(','), std::string::npos) << "a decimal comma";

    TReader* reader = OpenReader(path.c_str(), TDM::kIOText);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->OpenBracket(kMarker), 1);
    char name[kNameBufferSize];
    for (const auto& s : strings) {
        std::string plain, decoded;
        ASSERT_EQ(reader->ReadName(name), 0);
        ASSERT_EQ(reader->ReadString(plain, false), 0);
        ASSERT_EQ(reader->ReadName(name), 0);
        ASSERT_EQ(reader->ReadString(decoded, true), 0);
        EXPECT_EQ(plain, s);
        EXPECT_EQ(decoded, s);
    }
    for (double d : doubles) {
        double v = 42;
        ASSERT_EQ(reader->ReadName(name), 0);
        ASSERT_EQ(reader->ReadDouble(&v), 0);
        EXPECT_EQ(v, d);
        EXPECT_EQ(std::signbit(v), std::signbit(d));
    }
    for (int i : ints) {
        int v = 42;
        ASSERT_EQ(reader->ReadName(name), 0);
        ASSERT_EQ(reader->ReadInt(&v), 0);
        EXPECT_EQ(v, i);
    }
    EXPECT_EQ(reader->CloseBracket(), 1);
    EXPECT_FALSE(reader->IsBad());
    DeleteReader(reader);
    std::setlocale(LC_ALL, "C");
}

} // namespace
