// The bracketed text form: exact bytes of a record, reading back, skipping what a reader does
// not know, cut files, and copying fields byte for byte.
#include <gtest/gtest.h>

#include "Archives.h"
#include "ReaderWriterStream.h"
#include "ReaderWriterXml.h"
#include "SampleRecord.h"

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <limits>
#include <memory>

namespace {

using namespace Kastrel;
using KastrelTest::SampleRecord;

struct ReaderDeleter {
    void operator()(TReader* r) const { DeleteReader(r); }
};
using ReaderPtr = std::unique_ptr<TReader, ReaderDeleter>;

std::string writeSample(const std::string& path, const SampleRecord& record, int mode = TDM::kIOText)
{
    TWriter* writer = OpenWriter(path.c_str(), mode);
    EXPECT_NE(writer, nullptr);
    if (!writer)
        return std::string();
    EXPECT_EQ(record.Write(*writer), 0);
    EXPECT_EQ(DeleteWriter(writer), 0);
    return TestSupport::readFile(path);
}

TEST(KastrelTextForm, GoldenRecordBytes)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "device.003").string();
    EXPECT_EQ(writeSample(path, KastrelTest::sample()), TestSupport::readFile(KastrelTest::goldenPath("record.txt")));
}

TEST(KastrelTextForm, ReadsTheGoldenFileBack)
{
    ReaderPtr reader(OpenReader(KastrelTest::goldenPath("record.txt").c_str(), TDM::kIOText));
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->IsStream());
    EXPECT_FALSE(reader->IsXML());
    SampleRecord read;
    ASSERT_EQ(read.Read(*reader), 0);
    const SampleRecord expected = KastrelTest::sample();
    EXPECT_EQ(read.name, expected.name);
    EXPECT_EQ(read.count, expected.count);
    EXPECT_EQ(read.gain, expected.gain);
    EXPECT_TRUE(KastrelTest::sameDate(read.date, expected.date));
    EXPECT_EQ(read.comment, expected.comment);
    EXPECT_EQ(read.limits, expected.limits);
}

TEST(KastrelTextForm, EmptyRecordAndUnknownFieldsAndGroups)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "future.txt").string();
    // A later release added a value field and a group with a record of its own.
    TestSupport::writeFile(path, "{Future 7 @ENDITEMFIELD Extra {X \"y\" @ENDX Deeper {Z 1 @ENDZ } @ENDX } @ENDITEMFIELD "
                                 "Count 9 @ENDITEMFIELD Empty {} @ENDITEMFIELD Gain -1e-300 @ENDITEMFIELD }");
    ReaderPtr reader(OpenReader(path.c_str(), TDM::kIOText));
    ASSERT_TRUE(reader);
    SampleRecord read;
    ASSERT_EQ(read.Read(*reader), 0);
    EXPECT_EQ(read.count, 9);
    EXPECT_EQ(read.gain, -1e-300);
    EXPECT_FALSE(read.limits.present);

    TestSupport::writeFile(path, "{ }");
    ReaderPtr empty(OpenReader(path.c_str(), TDM::kIOText));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->OpenBracket(KastrelTest::kItemMarker), 1);
    EXPECT_EQ(empty->CloseBracket(), 1);
    EXPECT_FALSE(empty->IsBad());

    TestSupport::writeFile(path, "Count 1 @ENDITEMFIELD");
    ReaderPtr noRecord(OpenReader(path.c_str(), TDM::kIOText));
    ASSERT_TRUE(noRecord);
    EXPECT_EQ(SampleRecord().Read(*noRecord), 1) << "no open mark: badly formatted";
}

TEST(KastrelTextForm, CutFileEndsTheLoopAsBad)
{
    const std::string golden = TestSupport::readFile(KastrelTest::goldenPath("record.txt"));
    TestSupport::TempDir dir;
    const std::string path = (dir / "cut.txt").string();
    for (std::size_t length = 1; length < golden.size(); ++length) {
        SCOPED_TRACE(golden.substr(0, length));
        TestSupport::writeFile(path, golden.substr(0, length));
        ReaderPtr reader(OpenReader(path.c_str(), TDM::kIOText));
        ASSERT_TRUE(reader);
        SampleRecord read;
        EXPECT_EQ(read.Read(*reader), 2);
        EXPECT_TRUE(reader->IsBad());
    }
}

TEST(KastrelTextForm, MalformedValuesMakeTheReaderBad)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "bad.txt").string();
    for (const char* text : {"{Count x @ENDITEMFIELD }", "{Gain nan @ENDITEMFIELD }", "{Gain 1e999 @ENDITEMFIELD }",
                             "{Count 99999999999 @ENDITEMFIELD }", "{Date 1 2 3 @ENDITEMFIELD }",
                             "{Name unquoted @ENDITEMFIELD }", "{Name \"open @ENDITEMFIELD }"}) {
        SCOPED_TRACE(text);
        TestSupport::writeFile(path, text);
        ReaderPtr reader(OpenReader(path.c_str(), TDM::kIOText));
        ASSERT_TRUE(reader);
        SampleRecord read;
        EXPECT_EQ(read.Read(*reader), 2);
        EXPECT_TRUE(reader->IsBad());
    }
    // A name longer than 255 characters is refused without overrunning the buffer.
    TestSupport::writeFile(path, "{" + std::string(300, 'n') + " 1 @ENDITEMFIELD }");
    ReaderPtr reader(OpenReader(path.c_str(), TDM::kIOText));
    ASSERT_TRUE(reader);
    EXPECT_EQ(SampleRecord().Read(*reader), 2);
}

// Copies every field of the outer record from one file into a new one.
std::string copyAll(const std::string& from, const std::string& to, int mode)
{
    ReaderPtr reader(OpenReader(from.c_str(), mode));
    TWriter* writer = OpenWriter(to.c_str(), mode);
    EXPECT_TRUE(reader && writer);
    if (!reader || !writer) {
        AbandonWriter(writer);
        return std::string();
    }
    EXPECT_EQ(reader->OpenBracket(KastrelTest::kItemMarker), 1);
    EXPECT_EQ(writer->OpenBracket(KastrelTest::kItemMarker), 0);
    char name[kNameBufferSize];
    while (!reader->CloseBracket()) {
        EXPECT_EQ(reader->ReadName(name), 0);
        EXPECT_EQ(writer->CopyField(mode == TDM::kIOXML ? "ignored" : name, reader.get()), 0) << name;
    }
    EXPECT_FALSE(reader->IsBad());
    EXPECT_EQ(writer->CloseBracket(), 0);
    EXPECT_EQ(DeleteWriter(writer), 0);
    return TestSupport::readFile(to);
}

TEST(KastrelTextForm, CopyFieldIsByteIdentical)
{
    TestSupport::TempDir dir;
    SampleRecord record = KastrelTest::sample();
    record.comment = std::string(100 * 1024, 'c') + " \"@ENDITEMFIELD\" \\ \n end";
    const std::string source = (dir / "source.txt").string();
    const std::string original = writeSample(source, record);
    EXPECT_EQ(copyAll(source, (dir / "copy.txt").string(), TDM::kIOText), original);
}

TEST(KastrelTextForm, CopyFieldAcrossFormsFails)
{
    ASSERT_EQ(InitializeXmlLibrary(), 0);
    TestSupport::TempDir dir;
    const std::string text = (dir / "a.txt").string(), xml = (dir / "a.xml").string();
    writeSample(text, KastrelTest::sample(), TDM::kIOText);
    writeSample(xml, KastrelTest::sample(), TDM::kIOXML);
    for (int readerMode : {TDM::kIOText, TDM::kIOXML}) {
        const int writerMode = readerMode == TDM::kIOText ? TDM::kIOXML : TDM::kIOText;
        ReaderPtr reader(OpenReader(readerMode == TDM::kIOText ? text.c_str() : xml.c_str(), readerMode));
        ASSERT_TRUE(reader);
        TWriter* writer = OpenWriter((dir / "out").string().c_str(), writerMode);
        ASSERT_NE(writer, nullptr);
        ASSERT_EQ(reader->OpenBracket(KastrelTest::kItemMarker), 1);
        writer->OpenBracket(KastrelTest::kItemMarker);
        char name[kNameBufferSize];
        ASSERT_EQ(reader->ReadName(name), 0);
        EXPECT_EQ(writer->CopyField(name, reader.get()), -1);
        EXPECT_EQ(writer->CopyField(name, nullptr), -1);
        AbandonWriter(writer);
    }
}

TEST(KastrelTextForm, WriterRefusals)
{
    TestSupport::TempDir dir;
    EXPECT_EQ(OpenWriter((dir / "missing" / "f.txt").string().c_str(), TDM::kIOText), nullptr);
    EXPECT_EQ(OpenWriter(nullptr, TDM::kIOText), nullptr);
    EXPECT_EQ(OpenWriter(dir.path().string().c_str(), TDM::kIOText), nullptr) << "a folder";
    EXPECT_EQ(OpenWriter((dir / "f").string().c_str(), 2), nullptr);
    EXPECT_EQ(OpenReader((dir / "none.txt").string().c_str(), TDM::kIOText), nullptr);

    TWriter* writer = OpenWriter((dir / "f.txt").string().c_str(), TDM::kIOText);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->WriteInt("Count", 1), -1) << "no record open";
    EXPECT_EQ(writer->CloseBracket(), -1);
    EXPECT_EQ(writer->OpenBracket(nullptr), -1);
    ASSERT_EQ(writer->OpenBracket(KastrelTest::kItemMarker), 0);
    EXPECT_EQ(writer->WriteDouble("Gain", std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_EQ(writer->WriteDouble("Gain", std::numeric_limits<double>::infinity()), -1);
    EXPECT_EQ(writer->WriteString(nullptr, "x", false), -1);
    EXPECT_EQ(writer->WriteDate("Date", nullptr), -1);
    EXPECT_EQ(writer->CloseBracket(), 0);
    EXPECT_EQ(DeleteWriter(writer), 0);
    EXPECT_EQ(TestSupport::readFile(dir / "f.txt"), "{}");
    EXPECT_EQ(DeleteWriter(nullptr), -1);
}

} // namespace
