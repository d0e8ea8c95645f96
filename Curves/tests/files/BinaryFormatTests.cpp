// The binary ".dgc" file: exact bytes of hand-built records, read-back, versions and damaged files.
#include "FilesTestSupport.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <Sarnith/ResourceMgr.h>

#include <TestSupport/Files.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace Sarnith;
using FilesTest::RecordFields;

struct Case {
    const char* what;
    RecordFields record;
    std::string reference;
    int optimize = 0;
    int bumpLeft = 0;
    std::string annotation; // stored bytes
    std::string extra;
};

// The file as the layout describes it, built field by field and independent of the writer.
class Expected {
public:
    explicit Expected(const Case& c)
    {
        const auto& pairs = c.record.pairs;
        const auto& segments = c.record.segments;
        std::vector<double> table = c.record.table;
        if (table.empty())
            for (int i = 0; i < 201; ++i)
                table.push_back(i / 2.0);
        bytes.assign(652, '\0');
        Put(0, std::string("\xCC\xCF\xCB\xC0", 4));
        for (int i = 0; i < 201; ++i)
            bytes[4 + i] = static_cast<char>(static_cast<int>(2 * table[i]) & 0xFF);
        for (int i = 205; i < 256; ++i)
            bytes[i] = 1;
        const size_t p = std::min<size_t>(pairs.size(), 100);
        bytes[256] = static_cast<char>(2 * p);
        for (size_t i = 0; i < p; ++i) {
            bytes[260 + 2 * i] = static_cast<char>(static_cast<int>(2 * pairs[i].first));
            bytes[261 + 2 * i] = static_cast<char>(static_cast<int>(2 * pairs[i].second));
        }
        bytes[460] = 0;
        bytes[461] = static_cast<char>(200);
        bytes[462] = c.reference.empty() ? 0 : 1;
        bytes[463] = 1;
        bytes[464] = 1;
        Put(490, c.reference.substr(0, 21));
        bytes[511] = c.optimize ? 0x03 : 0x02;
        const uint32_t compensation = 652 + 8 * static_cast<uint32_t>(pairs.size());
        const uint32_t segmentsAt = compensation + 4 * static_cast<uint32_t>(table.size());
        const uint32_t extra =
            segmentsAt + (segments.empty() ? 0 : 40 * static_cast<uint32_t>(segments.size()) - 8);
        const uint32_t annotation = extra + static_cast<uint32_t>(c.extra.size());
        const uint32_t reference = annotation + static_cast<uint32_t>(c.annotation.size());
        const uint32_t trailer = reference + static_cast<uint32_t>(c.reference.size());
        const uint32_t header[] = {652,
                                   static_cast<uint32_t>(pairs.size()),
                                   10000,
                                   compensation,
                                   static_cast<uint32_t>(table.size()),
                                   10000,
                                   segmentsAt,
                                   static_cast<uint32_t>(segments.size()),
                                   extra,
                                   static_cast<uint32_t>(c.extra.size()),
                                   annotation,
                                   static_cast<uint32_t>(c.annotation.size()),
                                   reference,
                                   static_cast<uint32_t>(c.reference.size()),
                                   trailer,
                                   trailer + 28};
        for (size_t i = 0; i < 16; ++i)
            PutU32(512 + 4 * i, header[i]);
        for (const auto& [x, y] : pairs) {
            AppendI32(static_cast<int32_t>(x * 100));
            AppendI32(static_cast<int32_t>(y * 100));
        }
        for (double v : table)
            AppendI32(static_cast<int32_t>(v * 100));
        for (size_t i = 0; i < segments.size(); ++i)
            for (size_t k = 0; k < (i + 1 < segments.size() ? 5u : 4u); ++k)
                AppendDouble(segments[i][k]);
        bytes += c.extra + c.annotation + c.reference;
        AppendI32(0);                                          // minimum 0 %
        AppendI32(10000);                                      // maximum 100 %
        AppendI32(0);                                          // zero range
        AppendI32(static_cast<int32_t>(2.1 * 100.0));          // maximum density
        AppendI32(static_cast<int32_t>(0.03 * 100.0 * 100.0)); // smoothing
        bytes += static_cast<char>((c.reference.empty() ? 0 : 0x80) | 0x40 | 0x20 | 0x08 | 0x02);
        bytes += static_cast<char>((c.optimize ? 0x10 : 0) | (c.bumpLeft ? 0x01 : 0));
        bytes += std::string(6, '\0');
        if (c.optimize && c.bumpLeft) {
            AppendDouble(0.75);
            AppendDouble(12.5);
        }
    }
    std::string bytes;

private:
    void Put(size_t at, const std::string& text) { bytes.replace(at, text.size(), text); }
    void PutU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
    }
    void AppendI32(int32_t v)
    {
        bytes.append(4, '\0');
        PutU32(bytes.size() - 4, static_cast<uint32_t>(v));
    }
    void AppendDouble(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        AppendI32(static_cast<int32_t>(bits >> 32));
        AppendI32(static_cast<int32_t>(bits & 0xFFFFFFFF));
    }
};

std::vector<std::pair<double, double>> Pairs(int n)
{
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < n; ++i)
        pairs.push_back({i * 100.0 / std::max(n - 1, 1), std::min(100.0, i * 120.0 / std::max(n - 1, 1))});
    return pairs;
}

std::vector<Case> Cases()
{
    const std::vector<std::vector<double>> twoSegments = {{0.0, 0.001, 0.9, 0.0, 40.0},
                                                          {-0.0, 0.0, 1.2, -8.0, 100.0}};
    std::vector<Case> cases;
    cases.push_back({"no pairs, no segments", {{}, {}, {}}, "", 0, 0, "", ""});
    cases.push_back({"150 pairs", {Pairs(150), {}, twoSegments}, "", 0, 0, "", ""});
    cases.push_back({"30-character reference",
                     {Pairs(3), {}, twoSegments},
                     "ref_with_thirty_characters_abc",
                     0,
                     0,
                     "",
                     ""});
    cases.push_back({"optimise without bump", {Pairs(5), {}, twoSegments}, "", 1, 0, "", ""});
    cases.push_back(
        {"optimise with bump", {Pairs(5), {}, twoSegments}, "", 1, 1, std::string("\0H\0i", 4), "xyz"});
    return cases;
}

std::unique_ptr<DGC_TDGC> Make(const Case& c)
{
    auto curve = std::make_unique<DGC_TDGC>(nullptr);
    FilesTest::Fill(*curve, c.record);
    curve->Reference = c.reference;
    curve->Optimize = c.optimize;
    curve->BumpLeft = c.bumpLeft;
    curve->LeftDerivativeValue = 0.75;
    curve->LeftBumpRange = 12.5;
    curve->Annotation.assign(c.annotation.begin(), c.annotation.end());
    curve->ExtraData.assign(c.extra.begin(), c.extra.end());
    return curve;
}

std::string Write(DGC_TDGC& curve)
{
    char* buffer = nullptr;
    const int size = WriteBinary(curve, &buffer);
    std::string bytes = FilesTest::Bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

TEST(SarnithFilesBinary, ExactBytesTable)
{
    for (const Case& c : Cases()) {
        auto curve = Make(c);
        const std::string written = Write(*curve);
        const std::string expected = Expected(c).bytes;
        ASSERT_EQ(written.size(), expected.size()) << c.what;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(static_cast<unsigned char>(written[i]), static_cast<unsigned char>(expected[i]))
                << c.what << " at byte " << i;
    }
}

TEST(SarnithFilesBinary, ReadBackAndWriteAgainTable)
{
    FilesTest::CurveRoot root;
    // The reference the 30-character case names, as a plain curve in refdgc/.
    {
        DGC_TDGC reference(nullptr);
        FilesTest::Fill(reference, {Pairs(2), {}, {{0, 0, 1, 0, 100}}});
        TestSupport::writeFile(root.path("refdgc/ref_with_thirty_characters_abc.dgc"), Write(reference));
    }
    for (const Case& c : Cases()) {
        auto curve = Make(c);
        const std::string first = Write(*curve);
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(first.data(), first.size(), root.lib()));
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->GetStatus(), 0) << c.what;
        ASSERT_EQ(read->NrOfMeasuredValues, static_cast<int>(c.record.pairs.size())) << c.what;
        for (size_t i = 0; i < c.record.pairs.size(); ++i) {
            EXPECT_NEAR(read->MeasuredX[i], c.record.pairs[i].first, 0.01) << c.what;
            EXPECT_NEAR(read->MeasuredY[i], c.record.pairs[i].second, 0.01) << c.what;
        }
        EXPECT_EQ(read->NrOfSegments, static_cast<int>(c.record.segments.size())) << c.what;
        const _dgc_tcurve_segment* s = read->Segments;
        for (size_t i = 0; i < c.record.segments.size(); ++i, s = s->next) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->a, c.record.segments[i][0]);
            EXPECT_FALSE(std::signbit(s->a)) << "a stored -0.0 reads as +0.0";
            EXPECT_EQ(s->d, c.record.segments[i][3]);
            EXPECT_EQ(s->Xe, i + 1 < c.record.segments.size() ? c.record.segments[i][4] : 100.0);
            EXPECT_EQ(s->Xb, i == 0 ? 0.0 : c.record.segments[i - 1][4]);
        }
        EXPECT_EQ(read->Reference, c.reference) << c.what;
        EXPECT_EQ(read->ReferenceResource != nullptr, !c.reference.empty()) << c.what;
        EXPECT_EQ(read->Keep0, 64);
        EXPECT_EQ(read->Keep100, 32);
        EXPECT_EQ(read->LeftMeasuredType, 1);
        EXPECT_EQ(read->RightMeasuredType, 1);
        EXPECT_EQ(read->Optimize, c.optimize) << c.what;
        EXPECT_EQ(read->BumpLeft, c.bumpLeft) << c.what;
        EXPECT_EQ(read->LeftDerivativeValue, c.optimize && c.bumpLeft ? 0.75 : 1.0) << c.what;
        EXPECT_NEAR(read->SmoothingFactor, 0.03, 1e-9);
        EXPECT_NEAR(read->MaxDensity, 2.1, 1e-9);
        EXPECT_EQ(read->GUIFlags[0],
                  static_cast<uint8_t>(first[first.size() - (c.optimize && c.bumpLeft ? 16 : 0) - 8]));
        EXPECT_EQ(std::string(read->Annotation.begin(), read->Annotation.end()), c.annotation);
        EXPECT_EQ(std::string(read->ExtraData.begin(), read->ExtraData.end()), c.extra);
        EXPECT_EQ(read->VersionMinor, c.optimize ? 3 : 2);
        EXPECT_TRUE(read->CompensationValues.empty());
        // The read record keeps the external table only as its length; writing it again gives the
        // same file once the table is the same.
        read->CompensationValsFlag = externalData;
        read->CompensationValues = curve->CompensationValues;
        read->SmoothingFactor = curve->SmoothingFactor;
        read->MaxDensity = curve->MaxDensity;
        read->MeasuredX = curve->MeasuredX;
        read->MeasuredY = curve->MeasuredY;
        // A stored -0.0 comes back as +0.0; the file written from the read record reads back to itself.
        const std::string second = Write(*read);
        EXPECT_EQ(second.size(), first.size()) << c.what;
        std::unique_ptr<DGC_TDGC> again(ReadDgcFromBytes(second.data(), second.size(), root.lib()));
        again->CompensationValsFlag = externalData;
        again->CompensationValues = curve->CompensationValues;
        again->MeasuredX = curve->MeasuredX;
        again->MeasuredY = curve->MeasuredY;
        again->SmoothingFactor = curve->SmoothingFactor;
        again->MaxDensity = curve->MaxDensity;
        EXPECT_EQ(FilesTest::FirstDifference(Write(*again), second), "equal") << c.what;
    }
}

// A stored integer read back is divided by its scale; written again, the product may fall a hair
// below the integer, and truncation must not make it one less.
TEST(SarnithFilesBinary, StoredIntegersWriteTheSameAfterReadingBack)
{
    FilesTest::CurveRoot root;
    const std::string found = TestSupport::readFile(std::string(FILES_TEST_DATA) + "/stored-products.dgc");
    ASSERT_FALSE(found.empty());
    std::unique_ptr<DGC_TDGC> curve(ReadDgcFromBytes(found.data(), found.size(), root.lib()));
    ASSERT_TRUE(curve);
    ASSERT_GE(curve->GetStatus(), 0);
    const std::string first = Write(*curve);
    std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(first.data(), first.size(), root.lib()));
    ASSERT_TRUE(read);
    EXPECT_EQ(FilesTest::FirstDifference(Write(*read), first), "equal");
    // Its measured range 0 (no pairs) is no scale: the record keeps the initial one, which the
    // XML form writes and reads back. The XML reader clamps the maximum, 128.5 % in the binary
    // file, to 100 % as its setter does; the file read back then writes what reads back.
    EXPECT_EQ(curve->MeasuredRange, 10000);
    const auto writeXml = [](DGC_TDGC& record) {
        char* xml = nullptr;
        const int size = WriteXML(record, &xml);
        const std::string text = FilesTest::Bytes(xml, size);
        std::free(xml);
        return text;
    };
    const std::string xmlFirst = writeXml(*curve);
    std::unique_ptr<DGC_TDGC> fromXml(ReadDgcFromBytes(xmlFirst.data(), xmlFirst.size(), root.lib()));
    ASSERT_TRUE(fromXml);
    EXPECT_EQ(fromXml->MeasuredRange, 10000);
    EXPECT_EQ(curve->MaxValue, 128.5);
    EXPECT_EQ(fromXml->MaxValue, 100.0);
    const std::string xmlSecond = writeXml(*fromXml);
    std::unique_ptr<DGC_TDGC> again(ReadDgcFromBytes(xmlSecond.data(), xmlSecond.size(), root.lib()));
    ASSERT_TRUE(again);
    EXPECT_EQ(FilesTest::FirstDifference(writeXml(*again), xmlSecond), "equal");

    // The smoothing integers of the trailer, at the ranges 200 and 1000 (scales 2 and 10).
    for (double range : {200.0, 1000.0})
        for (int32_t stored : {117967113, 3, 29, 2147483000, -7, -117967113}) {
            DGC_TDGC record(nullptr);
            FilesTest::Fill(record, {Pairs(2), {}, {{0, 0, 1, 0, 100}}});
            record.CompensationRange = range;
            record.SmoothingFactor = stored / (range / 100.0 * 100.0);
            const std::string bytes = Write(record);
            const size_t trailer = (static_cast<uint8_t>(bytes[568]) << 24) | (static_cast<uint8_t>(bytes[569]) << 16) |
                                   (static_cast<uint8_t>(bytes[570]) << 8) | static_cast<uint8_t>(bytes[571]);
            ASSERT_LE(trailer + 20, bytes.size());
            const uint32_t word = (static_cast<uint32_t>(static_cast<uint8_t>(bytes[trailer + 16])) << 24) |
                                  (static_cast<uint32_t>(static_cast<uint8_t>(bytes[trailer + 17])) << 16) |
                                  (static_cast<uint32_t>(static_cast<uint8_t>(bytes[trailer + 18])) << 8) |
                                  static_cast<uint8_t>(bytes[trailer + 19]);
            EXPECT_EQ(static_cast<int32_t>(word), stored) << range;
        }
    // Truncation stays for values that are not an integer: 0.0349 at scale 2 stores 6, not 7.
    DGC_TDGC record(nullptr);
    FilesTest::Fill(record, {Pairs(2), {}, {{0, 0, 1, 0, 100}}});
    record.CompensationRange = 200.0;
    record.SmoothingFactor = 0.0349;
    const std::string bytes = Write(record);
    EXPECT_EQ(static_cast<uint8_t>(bytes[bytes.size() - 8 - 1]), 6u);
}

TEST(SarnithFilesBinary, VersionByteTable)
{
    struct VersionCase {
        unsigned char version;
        int status;
        bool filled;
        const char* message;
    } cases[] = {
        {0x01, 0, true, "DGC file written by Mondavel 1.0 editor (version 0.1)"},
        {0x02, 0, true, nullptr},
        {0x03, 0, true, nullptr},
        {0x04, -54, true, "Minor version of the DGC file (version 0.4) is higher than the current version"},
        {0x12, -55, false,
         "Version of the DGC file (version 1.2) is higher than the version this software can handle (version "
         "0.3)."},
    };
    FilesTest::CurveRoot root;
    Case c{"", {Pairs(4), {}, {{0, 0, 1, 0, 100}}}, "", 0, 0, "", ""};
    std::string bytes = Write(*Make(c));
    for (const VersionCase& v : cases) {
        FilesTest::LogLines log;
        bytes[511] = static_cast<char>(v.version);
        root.lib()->ClearLastError();
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(bytes.data(), bytes.size(), root.lib()));
        EXPECT_EQ(read->GetStatus(), v.status) << int(v.version);
        EXPECT_EQ(root.lib()->GetLastError(), v.status) << int(v.version);
        EXPECT_EQ(read->NrOfMeasuredValues, v.filled ? 4 : 0) << int(v.version);
        if (v.message) {
            EXPECT_TRUE(log.contains(v.message)) << int(v.version);
        }
        // A record keeps its version until written: then 0.2 without the optimised calculation.
        if (v.filled) {
            read->CompensationValsFlag = externalData;
            read->CompensationValues.assign(201, 1.0);
            EXPECT_EQ(static_cast<unsigned char>(Write(*read)[511]), 0x02);
        }
    }
}

TEST(SarnithFilesBinary, UnknownFormsTable)
{
    FilesTest::CurveRoot root;
    const std::string cases[] = {std::string("\0\0\0\x01", 4) + std::string(700, '\0'), "<?xmL version",
                                 "abc", "", std::string("\xCC\xCF\xCB", 3)};
    for (const std::string& bytes : cases) {
        FilesTest::LogLines log;
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(bytes.data(), bytes.size(), root.lib()));
        EXPECT_EQ(read->GetStatus(), -53) << bytes.size();
        EXPECT_EQ(root.lib()->GetLastError(), -53);
        EXPECT_TRUE(log.contains("Unknown DGC file format"));
    }
}

// Each field that locates data is pointed past the end in turn.
TEST(SarnithFilesBinary, DamagedFilesAreRefusedTable)
{
    FilesTest::CurveRoot root;
    Case c{"", {Pairs(6), {}, {{0, 0, 1, 0, 50}, {0, 0, 1, 0, 100}}}, "", 1, 1, "ab", "x"};
    const std::string good = Write(*Make(c));
    struct Damage {
        size_t offset;
        uint32_t value;
    } damages[] = {{512, 0xFFFFFFF0u}, {516, 0x7FFFFFFFu}, {516, 0xFFFFFFFFu}, {520, 0},
                   {528, 0x40000000u}, {532, 0},           {536, 0xFFFFFF00u}, {540, 1000000},
                   {544, 0xFFFFFFFFu}, {548, 0xFFFFFFFFu}, {552, 5000},        {556, 0x7FFFFFFFu},
                   {564, 4000},        {568, 0xFFFFFFFFu}, {572, 0xFFFFFFF0u}};
    for (const Damage& d : damages) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[d.offset + i] = static_cast<char>(d.value >> (24 - 8 * i));
        if (d.offset == 564)
            bytes[bytes.size() - 16 - 8] = static_cast<char>(0x80 | 0x6A); // with the reference flag
        FilesTest::LogLines log;
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(bytes.data(), bytes.size(), root.lib()));
        EXPECT_EQ(read->GetStatus(), -53) << d.offset;
        EXPECT_TRUE(log.contains("The DGC file is damaged")) << d.offset;
    }
    for (size_t cut : {size_t(100), size_t(600), good.size() - 40, good.size() - 1}) {
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(good.data(), cut, root.lib()));
        EXPECT_EQ(read->GetStatus(), -53) << cut;
    }
}

TEST(SarnithFilesBinary, MissingAndUnsafeReferencesTable)
{
    FilesTest::CurveRoot root;
    for (const char* name : {"missing", "../escape", "a/b", "self"}) {
        Case c{"", {Pairs(2), {}, {{0, 0, 1, 0, 100}}}, name, 0, 0, "", ""};
        const std::string bytes = Write(*Make(c));
        if (std::string(name) == "self")
            TestSupport::writeFile(root.path("refdgc/self.dgc"), bytes); // refers to itself
        FilesTest::LogLines log;
        std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(bytes.data(), bytes.size(), root.lib()));
        EXPECT_EQ(read->GetStatus(), -51) << name;
        EXPECT_EQ(root.lib()->GetLastError(), -51) << name;
        EXPECT_TRUE(
            log.contains(std::string("The reference with name \"") + name + "\" could not be loaded"));
        EXPECT_EQ(read->ReferenceResource, nullptr);
        EXPECT_EQ(read->NrOfMeasuredValues, 2);
    }
}

TEST(SarnithFilesBinary, NewRecordRoundTripThroughTheCalculation)
{
    FilesTest::CurveRoot root;
    const double x[] = {25, 50, 75};
    const double y[] = {35, 62, 84};
    DGC_TDGC curve(x, y, 3, 0);
    ASSERT_EQ(curve.GetStatus(), 0);
    const std::string first = Write(curve);
    EXPECT_EQ(curve.NrOfCompensationValues, 256);
    std::unique_ptr<DGC_TDGC> read(ReadDgcFromBytes(first.data(), first.size(), root.lib()));
    ASSERT_EQ(read->GetStatus(), 0);
    EXPECT_EQ(read->NrOfMeasuredValues, curve.NrOfMeasuredValues);
    EXPECT_EQ(read->NrOfCompensationValues, 256);
    EXPECT_EQ(FilesTest::FirstDifference(Write(*read), first), "equal");
}

} // namespace
