// Malformed CGATS text is refused with an error code and text.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Malformed {
    const char* name;
    std::string text;
    int code;
};

const std::string kHead =
    "CGATS.17\nORIGINATOR \"x\"\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\n"
    "END_DATA_FORMAT\n";

const Malformed kCases[] = {
    {"Empty", "", kCgatsErrorSyntax},
    {"NoData", "CGATS.17\nORIGINATOR \"x\"\n", kCgatsErrorSyntax},
    {"UnterminatedFormat",
     "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 2\n", kCgatsErrorSyntax},
    {"UnterminatedData", kHead + "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 50\n2 60\n", kCgatsErrorSyntax},
    {"UnterminatedString", "CGATS.17\nORIGINATOR \"x\n" + kHead.substr(9), kCgatsErrorSyntax},
    {"TooFewValues", kHead + "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 50\n2\nEND_DATA\n", kCgatsErrorSyntax},
    {"TooManyValues", kHead + "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 50 7\nEND_DATA\n", kCgatsErrorSyntax},
    {"FieldCountMismatch",
     "CGATS.17\nNUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\n"
     "BEGIN_DATA\n1 2\nEND_DATA\n",
     kCgatsErrorSyntax},
    {"FewerSetsThanDeclared", kHead + "NUMBER_OF_SETS 3\nBEGIN_DATA\n1 50\nEND_DATA\n", kCgatsErrorSyntax},
    {"HugeNumberOfSets", kHead + "NUMBER_OF_SETS 4000000000\nBEGIN_DATA\n1 50\nEND_DATA\n", kCgatsErrorLimit},
    {"NegativeNumberOfSets", kHead + "NUMBER_OF_SETS -1\nBEGIN_DATA\n1 50\nEND_DATA\n", kCgatsErrorSyntax},
    {"HugeNumberOfFields", "CGATS.17\nNUMBER_OF_FIELDS 99999999\n", kCgatsErrorLimit},
    {"DataWithoutFormat", "CGATS.17\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n", kCgatsErrorSyntax},
    {"EndWithoutBegin", "CGATS.17\nEND_DATA\n", kCgatsErrorSyntax},
    {"BinaryGarbage", std::string("CGATS.17\n\x01\x02\xff\x00garbage", 21), kCgatsErrorSyntax},
    {"NulInData", kHead + "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 " + std::string(1, '\0') + "\nEND_DATA\n",
     kCgatsErrorSyntax},
    {"StartsWithData", "BEGIN_DATA\n1\nEND_DATA\n", kCgatsErrorSyntax},
};

class NucleorinCgatsMalformedTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(NucleorinCgatsMalformedTest, IsRefused)
{
    const Malformed& m = GetParam();
    const TCgats chart(m.text.data(), m.text.size());
    EXPECT_EQ(chart.GetErrorCode(), m.code) << chart.GetErrorMsg();
    EXPECT_STRNE(chart.GetErrorMsg(), "");
    EXPECT_EQ(chart.GetNrSets(), 0);
    EXPECT_EQ(chart.GetNrSamples(0), 0);
    double v[4];
    EXPECT_NE(chart.GetLab(0, 0, v), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NucleorinCgatsMalformedTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Malformed>& p) {
                             return std::string(p.param.name);
                         });

TEST(NucleorinCgatsMalformed, MissingFileReportsOpenError)
{
    const TCgats chart("/nonexistent/folder/chart.it8");
    EXPECT_EQ(chart.GetErrorCode(), kCgatsErrorOpen);
    EXPECT_NE(std::string(chart.GetErrorMsg()).find("chart.it8"), std::string::npos);
}

// What is not a regular file is refused at once, naming the path and what it is: a named pipe
// put where a chart file is expected never blocks the loader.
TEST(NucleorinCgatsMalformed, WhatIsNotARegularFileIsRefusedAtOnce)
{
    TestSupport::TempDir dir;
    const std::filesystem::path pipe = dir / "pipe.it8";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    std::filesystem::create_directory(dir / "folder.it8");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.it8");
    const std::string d = dir.str();
    const std::pair<std::string, std::string> cases[] = {
        {d + "pipe.it8", d + "pipe.it8 is a named pipe, not a regular file"},
        {d + "folder.it8", d + "folder.it8 is a folder, not a regular file"},
        {d + "zero.it8", d + "zero.it8 is a device, not a regular file"},
    };
    for (const auto& [path, text] : cases) {
        int code = 0;
        std::string message;
        EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
            const TCgats chart(path.c_str());
            code = chart.GetErrorCode();
            message = chart.GetErrorMsg();
        })) << path << ": the loader waits";
        EXPECT_EQ(code, kCgatsErrorOpen) << path;
        EXPECT_EQ(message, text);
    }
}

TEST(NucleorinCgatsMalformed, OutOfRangeAccessIsAnError)
{
    const std::string text = kHead + "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 50\nEND_DATA\n";
    const TCgats chart(text.data(), text.size());
    ASSERT_EQ(chart.GetErrorCode(), 0) << chart.GetErrorMsg();
    std::string field;
    EXPECT_EQ(chart.GetField(0, 1, 0, field), kCgatsErrorArgument);
    EXPECT_EQ(chart.GetField(1, 0, 0, field), kCgatsErrorArgument);
    EXPECT_EQ(chart.GetField(0, 0, 2, field), kCgatsErrorArgument);
    char small[2];
    EXPECT_EQ(chart.GetField(0, 0, 1, small, sizeof small), kCgatsErrorLimit);
    EXPECT_EQ(chart.GetFieldNameIndex(0, "LAB_A"), -2);
    EXPECT_EQ(chart.GetFieldNameIndex(0, "lab_l"), 1);
}

} // namespace

// A table made from numbers takes finite numbers only, whatever their sign or where a scaling
// turns a finite value into an infinite one; sample names are texts, also "nan" and "inf".
TEST(NucleorinCgatsMalformed, TablesOfNumbersRefuseWhatIsNoFiniteNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Rows = TCgats::Rows;
    struct Case {
        const char* name;
        double scale;
        Rows coordinates, lab, xyz, spectra;
        bool refused;
    };
    const Rows device{{10.0}};
    const Rows lab{{50.0, 0.0, 0.0}};
    const Case cases[] = {
        {"NaN device value", 100.0, {{nan}}, lab, {}, {}, true},
        {"negative NaN device value", 100.0, {{-nan}}, lab, {}, {}, true},
        {"negative NaN fraction", 1.0, {{-nan}}, lab, {}, {}, true},
        {"fraction scaled past the largest double", 1.0, {{1e307}}, lab, {}, {}, true},
        {"infinite Lab", 100.0, device, {{inf, 0.0, 0.0}}, {}, {}, true},
        {"negative NaN Lab", 100.0, device, {{50.0, -nan, 0.0}}, {}, {}, true},
        {"negative infinite XYZ", 100.0, device, lab, {{-inf, 1.0, 1.0}}, {}, true},
        {"NaN reflectance", 100.0, device, lab, {}, {{0.5, nan}}, true},
        {"finite values", 100.0, device, lab, {{40.0, 42.0, 35.0}}, {{0.5, 0.6}}, false},
    };
    for (const Case& c : cases) {
        const std::vector<double> waves = c.spectra.empty() ? std::vector<double>{} : std::vector<double>{400.0, 410.0};
        TCgats table(c.scale, 0.0, c.coordinates, c.lab, c.xyz, c.spectra, waves, {"nan"}, {}, 0, 0, 0, true);
        EXPECT_EQ(table.GetErrorCode() != 0, c.refused) << c.name << ": " << table.GetErrorMsg();
    }
    TCgats named(100.0, 0.0, device, lab, {}, {}, {}, {"inf"}, {}, 0, 0, 0, true);
    EXPECT_EQ(named.GetErrorCode(), 0) << named.GetErrorMsg();
}
