// The XML form: exact bytes of a record, the date texts, reading back, empty and unknown
// elements, long values, comments and copying elements.
#include <gtest/gtest.h>

#include "Archives.h"
#include "ReaderWriterXml.h"
#include "SampleRecord.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <memory>

namespace {

using namespace Kastrel;
using KastrelTest::SampleRecord;

class KastrelXmlForm : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InitializeXmlLibrary(), 0); }

    std::string write(const SampleRecord& record, const std::string& name = "device.003")
    {
        const std::string path = (dir / name).string();
        TWriter* writer = OpenWriter(path.c_str(), TDM::kIOXML);
        EXPECT_NE(writer, nullptr);
        if (!writer)
            return std::string();
        EXPECT_TRUE(writer->IsXML());
        EXPECT_FALSE(writer->IsStream());
        EXPECT_EQ(record.Write(*writer), 0);
        EXPECT_EQ(DeleteWriter(writer), 0);
        return path;
    }

    SampleRecord read(const std::string& path, int expectedStatus = 0)
    {
        SampleRecord record;
        record.count = -1;
        TReader* reader = OpenReader(path.c_str(), TDM::kIOXML);
        EXPECT_NE(reader, nullptr);
        if (reader) {
            EXPECT_EQ(record.Read(*reader), expectedStatus);
            DeleteReader(reader);
        }
        return record;
    }

    TestSupport::TempDir dir;
};

TEST_F(KastrelXmlForm, GoldenRecordBytesAndXmllint)
{
    const std::string path = write(KastrelTest::sample());
    const std::string text = TestSupport::readFile(path);
    EXPECT_EQ(text, TestSupport::readFile(KastrelTest::goldenPath("record.xml")));
    EXPECT_EQ(text.rfind("<Devicemanager-Archive", 0), 0u) << "no declaration before the root";
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::string output;
    const auto lint = TestSupport::runProgram({"xmllint", "--noout", path}, &output);
    EXPECT_TRUE(lint.exited && lint.code == 0) << output;
}

TEST_F(KastrelXmlForm, DateValueAndComment)
{
    const std::string path = write(KastrelTest::sample());
    const std::string text = TestSupport::readFile(path);
    EXPECT_NE(text.find("<Date value=\"5 30 14 3 5 118 0 153 1\" comment=\"14:30:05 03-06-2018\"/>"),
              std::string::npos)
        << text;
    const SampleRecord back = read(path);
    EXPECT_TRUE(KastrelTest::sameDate(back.date, KastrelTest::juneDate()));
}

TEST_F(KastrelXmlForm, ReadsTheGoldenFileBack)
{
    const SampleRecord back = read(KastrelTest::goldenPath("record.xml"));
    const SampleRecord expected = KastrelTest::sample();
    EXPECT_EQ(back.name, expected.name);
    EXPECT_EQ(back.count, expected.count);
    EXPECT_EQ(back.gain, expected.gain);
    EXPECT_EQ(back.comment, expected.comment);
    EXPECT_EQ(back.limits, expected.limits);
}

TEST_F(KastrelXmlForm, LongAndAwkwardValuesSurvive)
{
    SampleRecord record = KastrelTest::sample();
    record.comment = std::string(10 * 1024, 'v') + " <&> \"'\n\r\ttab \xC3\xA4 @ENDITEMFIELD";
    record.name = "$% ./\\*[]@?:|#<>\";";
    const SampleRecord back = read(write(record));
    EXPECT_EQ(back.comment, record.comment);
    EXPECT_EQ(back.name, record.name);
}

TEST_F(KastrelXmlForm, EmptyGroupReadsAbsentAndUnknownElementsAreSkipped)
{
    const std::string path = (dir / "hand.xml").string();
    TestSupport::writeFile(path, "<Devicemanager-Archive>\n"
                                 "  <!-- a comment -->\n"
                                 "  <Future value=\"1\"><Inner value=\"2\"/></Future>\n"
                                 "  <Limits/>\n"
                                 "  <Nothing></Nothing>\n"
                                 "  <Count/>\n"
                                 "  <Gain comment=\"no value\"/>\n"
                                 "  <Comment value=\"kept\"/>\n"
                                 "</Devicemanager-Archive>\n");
    const SampleRecord back = read(path);
    EXPECT_FALSE(back.limits.present) << "an empty group reads as absent";
    EXPECT_EQ(back.count, -1) << "an element without attributes is no field";
    EXPECT_EQ(back.gain, 0.0) << "no value attribute reads as 0";
    EXPECT_EQ(back.comment, "kept");

    TestSupport::writeFile(path, "<Devicemanager-Archive><Count value=\"12abc\"/><Gain value=\"x\"/>"
                                 "<Limits value=\"1\"/></Devicemanager-Archive>");
    TReader* reader = OpenReader(path.c_str(), TDM::kIOXML);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->OpenBracket(KastrelTest::kItemMarker), 1);
    char name[kNameBufferSize];
    int count = 0;
    double gain = 7;
    ASSERT_EQ(reader->ReadName(name), 0);
    EXPECT_EQ(reader->ReadInt(&count), 0);
    EXPECT_EQ(count, 12);
    ASSERT_EQ(reader->ReadName(name), 0);
    EXPECT_EQ(reader->ReadDouble(&gain), 0);
    EXPECT_EQ(gain, 0.0);
    ASSERT_EQ(reader->ReadName(name), 0);
    EXPECT_EQ(reader->OpenBracket(KastrelTest::kLimitMarker), 0) << "a value element holds no record";
    EXPECT_EQ(reader->CloseBracket(), 0) << "a field is left";
    EXPECT_EQ(reader->SkipField(), 0);
    EXPECT_EQ(reader->CloseBracket(), 1);
    EXPECT_EQ(reader->SkipField(), 0);
    EXPECT_EQ(reader->ReadName(name), -1);
    DeleteReader(reader);
}

TEST_F(KastrelXmlForm, BadValuesAndFiles)
{
    const std::string path = (dir / "bad.xml").string();
    TestSupport::writeFile(path, "<Devicemanager-Archive><Gain value=\"nan\"/><Date value=\"1 2 3\"/>"
                                 "<Count value=\"99999999999\"/></Devicemanager-Archive>");
    TReader* reader = OpenReader(path.c_str(), TDM::kIOXML);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->OpenBracket(KastrelTest::kItemMarker), 1);
    char name[kNameBufferSize];
    double gain = 7;
    std::tm date = KastrelTest::juneDate();
    int count = 0;
    ASSERT_EQ(reader->ReadName(name), 0);
    EXPECT_NE(reader->ReadDouble(&gain), 0);
    EXPECT_EQ(gain, 7);
    ASSERT_EQ(reader->ReadName(name), 0);
    EXPECT_EQ(reader->ReadDate(&date), -1) << "fewer than nine integers";
    EXPECT_TRUE(KastrelTest::sameDate(date, KastrelTest::juneDate()));
    ASSERT_EQ(reader->ReadName(name), 0);
    EXPECT_EQ(reader->ReadInt(&count), 0);
    EXPECT_EQ(count, 2147483647);
    DeleteReader(reader);

    for (const std::string text : {"", "<Devicemanager-Archive>", "not xml", "<a></b>"}) {
        TestSupport::writeFile(path, text);
        EXPECT_EQ(OpenReader(path.c_str(), TDM::kIOXML), nullptr) << text;
    }
    EXPECT_EQ(OpenReader((dir / "none.xml").string().c_str(), TDM::kIOXML), nullptr);
    EXPECT_EQ(OpenWriter("", TDM::kIOXML), nullptr);
    EXPECT_EQ(OpenWriter(nullptr, TDM::kIOXML), nullptr);
    EXPECT_EQ(OpenWriter((dir / "no" / "x.xml").string().c_str(), TDM::kIOXML), nullptr);
}

TEST_F(KastrelXmlForm, WriterRules)
{
    const std::string path = (dir / "rules.xml").string();
    TWriter* writer = OpenWriter(path.c_str(), TDM::kIOXML);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->OpenBracket("@ANY"), 0);
    EXPECT_EQ(writer->EndGroup(), -1) << "no group open";
    EXPECT_EQ(writer->WriteString("Plain", "v", false, ""), 0);
    EXPECT_EQ(writer->WriteString("Noted", "v", false, "why"), 0);
    EXPECT_EQ(writer->WriteDouble("Real", 0.1), 0);
    EXPECT_EQ(writer->WriteDouble("Real", std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_EQ(writer->WriteInt("Int", -2147483647 - 1, "lowest"), 0);
    EXPECT_EQ(writer->WriteString("bad name", "v", false), -1);
    EXPECT_EQ(writer->WriteString("Bad", "\xC3", false), -1) << "not UTF-8";
    EXPECT_EQ(writer->WriteString("Bad", "bell\a", false), -1) << "not XML 1.0 text";
    EXPECT_EQ(writer->WriteString("Bad", "v", false, "bell\a"), -1);
    EXPECT_EQ(writer->BeginGroup("Empty"), 0);
    EXPECT_EQ(writer->EndGroup(), 0);
    EXPECT_EQ(writer->CloseBracket(), 0);
    EXPECT_EQ(DeleteWriter(writer), 0);
    EXPECT_EQ(TestSupport::readFile(path), "<Devicemanager-Archive>\n"
                                           "  <Plain value=\"v\"/>\n"
                                           "  <Noted value=\"v\" comment=\"why\"/>\n"
                                           "  <Real value=\"0.100000\"/>\n"
                                           "  <Int value=\"-2147483648\" comment=\"lowest\"/>\n"
                                           "  <Empty/>\n"
                                           "</Devicemanager-Archive>\n");
}

TEST_F(KastrelXmlForm, CopyFieldCopiesTheElementWhole)
{
    const std::string source = write(KastrelTest::sample());
    const std::string copy = (dir / "copy.xml").string();
    TReader* reader = OpenReader(source.c_str(), TDM::kIOXML);
    TWriter* writer = OpenWriter(copy.c_str(), TDM::kIOXML);
    ASSERT_TRUE(reader && writer);
    ASSERT_EQ(reader->OpenBracket(KastrelTest::kItemMarker), 1);
    writer->OpenBracket(KastrelTest::kItemMarker);
    char name[kNameBufferSize];
    while (!reader->CloseBracket()) {
        ASSERT_EQ(reader->ReadName(name), 0);
        EXPECT_EQ(writer->CopyField("whatever", reader), 0);
    }
    DeleteReader(reader);
    ASSERT_EQ(DeleteWriter(writer), 0);
    EXPECT_EQ(TestSupport::readFile(copy), TestSupport::readFile(source));
}

} // namespace
