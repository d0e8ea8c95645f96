// The screen catalogue file: exact bytes of the header and the layouts, write and load of random
// catalogues, and every refusal of the loader on files built byte by byte here (checksums by zlib).
#include <Dottavel/Rc4.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/KilledWriter.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/PlantedNames.h>
#include <TestSupport/PrivateMount.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/TemporaryNames.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

uint32_t zlibCrc(const Bytes& bytes)
{
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

uint32_t le32(const Bytes& b, size_t at)
{
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

int64_t le64(const Bytes& b, size_t at)
{
    uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | b[at + k];
    return static_cast<int64_t>(v);
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<unsigned char>(v >> (8 * k));
}

Bytes toBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string fromBytes(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

template <size_t N>
void setText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

screengendatakey makeKey(int64_t id, const std::string& application, int dbVersion = 5001)
{
    screengendatakey key;
    key.keyIdent = id;
    setText(key.application, application);
    setText(key.plate, "Plate" + std::to_string(id));
    setText(key.targetTemplate, "LPISTART_100_END_200");
    key.dbVersion = dbVersion;
    return key;
}

screengendatarecord makeRecord(int64_t keyId, const std::string& longName, const std::string& dot = "C")
{
    screengendatarecord record;
    record.keyIdent = keyId;
    record.versionStamp = 5001;
    for (int i = 0; i < screengendatarecord::kNumParameters; ++i)
        record.parameters[i] = 0.5 * i - 3.25;
    setText(record.screenCode, "QV" + longName);
    setText(record.shortName, longName.substr(0, 8));
    setText(record.longName, longName);
    setText(record.basicDotCode, dot);
    setText(record.basicDotName, "Dot " + dot);
    return record;
}

// A whole file, built here: header, the block enciphered under the library's key, extra block.
Bytes buildFile(const std::string& fileName, int version, int32_t keys, int32_t records, const Bytes& plain,
                const Bytes& extra)
{
    Bytes file(40, 0);
    put32(file, 0, 0x8A132337u);
    put32(file, 4, static_cast<uint32_t>(version));
    put32(file, 24, zlibCrc(plain));
    put32(file, 28, static_cast<uint32_t>(keys));
    put32(file, 32, static_cast<uint32_t>(records));
    put32(file, 36, static_cast<uint32_t>(plain.size()));
    Bytes data = plain;
    unsigned char key[CScreenGenDB_Priv::kCipherKeySize];
    CScreenGenDB_Priv::CipherKey(fileName, zlibCrc(plain), key);
    CRc4 rc4;
    rc4.SetKey(key, sizeof key);
    rc4.Crypt(data.data(), static_cast<int>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), extra.begin(), extra.end());
    return file;
}

Bytes validExtra()
{
    screengenextradata extra;
    extra.Reset();
    return Bytes(extra.bytes, extra.bytes + sizeof extra.bytes);
}

Bytes plainOf(const std::vector<screengendatakey>& keys, const std::vector<screengendatarecord>& records)
{
    Bytes plain;
    for (const auto& k : keys) {
        Bytes b(976);
        k.Encode(b.data());
        plain.insert(plain.end(), b.begin(), b.end());
    }
    for (const auto& r : records) {
        Bytes b(1496);
        r.Encode(b.data());
        plain.insert(plain.end(), b.begin(), b.end());
    }
    return plain;
}

class ScreenGenDBFile : public ::testing::Test {
protected:
    std::string path(const char* name = kScreenGenDBFile) const { return (dir / name).string(); }

    // A catalogue file of one key and one record in the folder, under the default name.
    void writeSmall(int version)
    {
        const Bytes plain = plainOf({makeKey(7, "App")}, {makeRecord(7, "Round 150")});
        TestSupport::writeFile(path(), fromBytes(buildFile(kScreenGenDBFile, version, 1, 1, plain, validExtra())));
    }

    TestSupport::TempDir dir;
};

} // namespace

TEST(ScreenGenDBLayout, ExactBytesOfKeyRecordAndExtraBlock)
{
    screengendatakey key = makeKey(-2, "Flexo");
    key.reserved = 0x01020304;
    key.dbVersion = 5003;
    Bytes k(976, 0xEE);
    key.Encode(k.data());
    EXPECT_EQ(le64(k, 0), -2);
    EXPECT_EQ(le32(k, 8), 0x01020304u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&k[76])), "Flexo");
    EXPECT_EQ(k[76 + 5], 0); // padded with zeros up to the field's end
    EXPECT_EQ(k[139], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&k[140])), "Plate-2");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&k[204])), "LPISTART_100_END_200");
    EXPECT_EQ(le32(k, 972), 5003u);

    screengendatarecord record = makeRecord(9, "Long");
    record.recordIdent = 0x1122334455667788LL;
    record.versionStamp = 2005001;
    Bytes r(1496, 0xEE);
    record.Encode(r.data());
    EXPECT_EQ(le64(r, 0), 9);
    EXPECT_EQ(le64(r, 8), 0x1122334455667788LL);
    EXPECT_EQ(le32(r, 20), 2005001u);
    double p1;
    std::memcpy(&p1, &r[24 + 8], 8); // little-endian host: the double's bytes as they stand
    EXPECT_EQ(p1, -2.75);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[536])), "QVLong");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[664])), "Long");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1176])), "C");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1240])), "Dot C");
    EXPECT_EQ(r[1495], 0);

    screengenextradata extra;
    extra.Reset();
    const Bytes e(extra.bytes, extra.bytes + 544);
    EXPECT_EQ(le32(e, 0), 0x18018260u);
    for (size_t i = 4; i < 544; ++i)
        EXPECT_EQ(e[i], i >= 16 && i < 32 ? 0xFF : 0) << i;
}

TEST(ScreenGenDBLayout, DecodedTextsEndWithinTheirFields)
{
    Bytes r(1496, 'A');
    screengendatarecord record;
    record.Decode(r.data());
    EXPECT_EQ(std::strlen(record.longName), 255u);
    EXPECT_EQ(std::strlen(record.screenCode), 63u);
    Bytes k(976, 'B');
    screengendatakey key;
    key.Decode(k.data());
    EXPECT_EQ(std::strlen(key.plateInfoLink), 255u);
}

TEST_F(ScreenGenDBFile, InitJoinsFolderAndNamesTheHistoryFile)
{
    CScreenGenDB db(dir.path().string().c_str());
    EXPECT_TRUE(db.IsInit());
    EXPECT_FALSE(db.IsLoaded());
    EXPECT_EQ(db.GetScreenGenDBPath(), dir.path().string());
    EXPECT_EQ(db.Priv().path, path());
    EXPECT_EQ(db.Priv().historyPath, path("SCR_GENDB.log"));
    EXPECT_EQ(db.GetScreenGenDBVersion(), -1);
    db.Init(dir.str().c_str(), "cat.v2.dat");
    EXPECT_EQ(db.Priv().path, path("cat.v2.dat"));
    EXPECT_EQ(db.Priv().historyPath, path("cat.v2.log"));
    db.Init(nullptr, "plain");
    EXPECT_EQ(db.Priv().historyPath, path("plain.log"));

    setenv("XJ_DATA_SCREENS", "/some/screens", 1);
    CScreenGenDB fromEnvironment("");
    unsetenv("XJ_DATA_SCREENS");
    EXPECT_EQ(fromEnvironment.Priv().path, "/some/screens/SCR_GENDB.dat");
}

TEST_F(ScreenGenDBFile, RandomCataloguesSurviveWriteAndLoad)
{
    std::mt19937 random(56);
    for (int round = 0; round < 6; ++round) {
        CScreenGenDB db(dir.str().c_str());
        auto& p = db.Priv();
        p.version = 5000 + round;
        p.updateTime = 1700000000 + round;
        const int keys = 1 + round * 3;
        const int records = round == 1 ? 0 : round * 5; // round 1: keys without records
        for (int k = 0; k < keys; ++k) {
            const int64_t id = static_cast<int64_t>(random()) - (int64_t{1} << 31) + (int64_t{k} << 40);
            p.keys[id] = makeKey(id, "App" + std::to_string(random() % 100));
        }
        std::vector<int64_t> ids;
        for (const auto& k : p.keys)
            ids.push_back(k.first);
        for (int r = 0; r < records; ++r) {
            screengendatarecord record = makeRecord(ids[random() % ids.size()], "Screen " + std::to_string(random()));
            for (double& v : record.parameters)
                v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
            record.recordIdent = static_cast<int64_t>(random());
            p.records[record.longName] = record;
        }
        for (size_t i = 4; i < 544; ++i)
            p.extra.bytes[i] = static_cast<unsigned char>(random());
        ASSERT_EQ(db.WriteScreenGenDBFile(), 0) << db.GetErrorBuffer();
        EXPECT_TRUE(db.IsLoaded());

        const Bytes file = toBytes(TestSupport::readFile(path()));
        const int64_t dataSize = 976 * int64_t{keys} + 1496 * int64_t{int(p.records.size())};
        ASSERT_EQ(file.size(), static_cast<size_t>(40 + dataSize + 544));
        EXPECT_EQ(le32(file, 0), 0x8A132337u);
        EXPECT_EQ(le32(file, 4), static_cast<uint32_t>(5000 + round));
        EXPECT_EQ(le64(file, 16), 1700000000 + round);
        EXPECT_EQ(le32(file, 28), static_cast<uint32_t>(keys));
        EXPECT_EQ(le32(file, 32), p.records.size());
        EXPECT_EQ(le32(file, 36), static_cast<uint32_t>(dataSize));
        Bytes expected = p.PlainData();
        EXPECT_EQ(le32(file, 24), zlibCrc(expected));
        // The stored block deciphers to the plain block.
        Bytes data(file.begin() + 40, file.begin() + 40 + dataSize);
        unsigned char cipherKey[24];
        CScreenGenDB_Priv::CipherKey(kScreenGenDBFile, zlibCrc(expected), cipherKey);
        CRc4 rc4;
        rc4.SetKey(cipherKey, 24);
        rc4.Crypt(data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(data, expected);
        EXPECT_NE(Bytes(file.begin() + 40, file.begin() + 40 + dataSize), expected);

        CScreenGenDB again(dir.str().c_str());
        ASSERT_EQ(again.LoadScreenGenDB(), 0) << again.GetErrorBuffer();
        EXPECT_EQ(again.GetScreenGenDBVersion(), 5000 + round);
        EXPECT_EQ(again.Priv().PlainData(), expected);
        EXPECT_EQ(again.Priv().keys.size(), p.keys.size());
        EXPECT_EQ(again.Priv().records.size(), p.records.size());
        screengenextradata extra;
        ASSERT_EQ(again.GetExtraData(extra), 0);
        EXPECT_EQ(0, std::memcmp(extra.bytes, p.extra.bytes, 544));
    }
}

TEST_F(ScreenGenDBFile, VersionsOfTheHeader)
{
    struct Case {
        int version;
        int expected;
    };
    for (const Case c : {Case{5012, 0}, Case{4012, 0}, Case{3000, 0}, Case{6000, -103}, Case{2999, -103}}) {
        writeSmall(c.version);
        CScreenGenDB db(dir.str().c_str());
        testing::internal::CaptureStdout();
        const int rc = db.LoadScreenGenDB();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, c.expected) << c.version << db.GetErrorBuffer();
        const bool warned = out.find("WARNING: Using ScreenDB with different version (Detected version: " +
                                     std::to_string(c.version / 1000) + ", Expected version: 5)") != std::string::npos;
        EXPECT_EQ(warned, c.version / 1000 == 3 || c.version / 1000 == 4) << out;
        if (c.expected != 0) {
            EXPECT_TRUE(db.IsInit());
            EXPECT_FALSE(db.IsLoaded());
            EXPECT_NE(db.GetErrorBuffer().find("not compatible for this application (Detected version: " +
                                               std::to_string(c.version / 1000)),
                      std::string::npos);
        }
    }
}

TEST_F(ScreenGenDBFile, SizesAreCheckedBeforeAnyDataIsRead)
{
    writeSmall(5001);
    const Bytes good = toBytes(TestSupport::readFile(path()));
    struct Case {
        uint32_t keys, records, size;
        const char* text;
    };
    // A size not matching the counts; negative counts; counts matching a size far beyond the file.
    for (const Case c : {Case{1, 1, 976 + 1496 + 1, "required size=2472, size in file=2473"},
                         Case{0xFFFFFFFFu, 1, 520, "key count -1, record count 1"},
                         Case{3, 0x80000000u, 520, "key count 3, record count -2147483648"},
                         Case{2000000, 0, 1952000000u, "data size=1952000000, file size="},
                         Case{0, 1400000, 2094400000u, "data size=2094400000, file size="}}) {
        Bytes bad = good;
        put32(bad, 28, c.keys);
        put32(bad, 32, c.records);
        put32(bad, 36, c.size);
        TestSupport::writeFile(path(), fromBytes(bad));
        CScreenGenDB db(dir.str().c_str());
        EXPECT_EQ(db.LoadScreenGenDB(), -104) << c.keys;
        EXPECT_NE(db.GetErrorBuffer().find("Data Size Mismatch"), std::string::npos);
        EXPECT_NE(db.GetErrorBuffer().find(c.text), std::string::npos) << db.GetErrorBuffer();
        EXPECT_TRUE(db.IsInit());
    }
    // A header cut short, and no file at all.
    TestSupport::writeFile(path(), fromBytes(Bytes(good.begin(), good.begin() + 20)));
    CScreenGenDB shortHeader(dir.str().c_str());
    EXPECT_EQ(shortHeader.LoadScreenGenDB(), -105);
    fs::remove(path());
    CScreenGenDB missing(dir.str().c_str());
    EXPECT_EQ(missing.LoadScreenGenDB(), -102);
    EXPECT_NE(missing.GetErrorBuffer().find("Could not open " + path()), std::string::npos);
    // A block that ends early.
    TestSupport::writeFile(path(), fromBytes(Bytes(good.begin(), good.begin() + 40 + 976 + 1495)));
    CScreenGenDB cut(dir.str().c_str());
    EXPECT_EQ(cut.LoadScreenGenDB(), -104);
}

TEST_F(ScreenGenDBFile, ChangedByteOrOtherFileNameFailsTheChecksum)
{
    writeSmall(5001);
    Bytes bad = toBytes(TestSupport::readFile(path()));
    bad[40 + 100] ^= 0x01;
    TestSupport::writeFile(path(), fromBytes(bad));
    CScreenGenDB db(dir.str().c_str());
    // The failure line goes to the catalogue's information channel and from there to its log.
    TestSupport::TempDir logs;
    db.CreateLogname(logs.str().c_str(), "catalogue");
    db.SetLogging(1);
    db.SetDebugLevel(2, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(db.LoadScreenGenDB(), 1000);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(endsWith(printed, "\nI_SCREENGENDB\tERROR ScreenGenDB: Screen Generator Database invalid (CRC error)\n"))
        << printed;
    EXPECT_EQ(printed.find("\nERROR ScreenGenDB"), std::string::npos) << printed;
    ASSERT_NE(db.GetLogfileName(), nullptr);
    EXPECT_NE(TestSupport::readFile(db.GetLogfileName())
                  .find("ERROR ScreenGenDB: Screen Generator Database invalid (CRC error)\n"),
              std::string::npos);
    EXPECT_FALSE(db.IsInit());
    EXPECT_EQ(db.LoadScreenGenDB(), -1); // Init is needed again

    writeSmall(5001);
    fs::copy_file(path(), path("OTHER.dat"));
    CScreenGenDB other(nullptr);
    other.Init(dir.str().c_str(), "OTHER.dat");
    testing::internal::CaptureStdout();
    EXPECT_EQ(other.LoadScreenGenDB(), 1000);
    testing::internal::GetCapturedStdout();
    CScreenGenDB same(dir.str().c_str());
    EXPECT_EQ(same.LoadScreenGenDB(), 0);
}

TEST_F(ScreenGenDBFile, InvalidDataResetsTheCatalogue)
{
    struct Case {
        std::vector<screengendatakey> keys;
        std::vector<screengendatarecord> records;
        const char* message;
    };
    const Case cases[] = {
        {{makeKey(3, "A"), makeKey(3, "B")}, {}, "Invalid Screen Gen DB: duplicate key"},
        {{makeKey(3, "A")}, {makeRecord(3, "X"), makeRecord(3, "X")}, "Invalid Screen Gen DB: duplicate record"},
        {{makeKey(3, "A")}, {makeRecord(4, "X")}, "No valid key 4 for screen QVX"},
    };
    for (const Case& c : cases) {
        const Bytes plain = plainOf(c.keys, c.records);
        TestSupport::writeFile(path(), fromBytes(buildFile(kScreenGenDBFile, 5001, int32_t(c.keys.size()),
                                                           int32_t(c.records.size()), plain, validExtra())));
        CScreenGenDB db(dir.str().c_str());
        testing::internal::CaptureStdout();
        EXPECT_EQ(db.LoadScreenGenDB(), 1000);
        EXPECT_TRUE(endsWith(testing::internal::GetCapturedStdout(),
                             "\nI_SCREENGENDB\tERROR ScreenGenDB: Could not read Screen Generator DB data\n"));
        const std::string errors = db.GetErrorBuffer();
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(db.IsInit());
        EXPECT_TRUE(db.Priv().keys.empty());
    }
}

TEST_F(ScreenGenDBFile, StampsOfOldKeysAndRecords)
{
    screengendatarecord one = makeRecord(1, "One"), two = makeRecord(1, "Two"), other = makeRecord(2, "Three");
    one.versionStamp = 1;
    two.versionStamp = 2;
    other.versionStamp = 3004321;
    const Bytes plain = plainOf({makeKey(1, "A", 2999), makeKey(2, "B", 3000)}, {one, two, other});
    TestSupport::writeFile(path(), fromBytes(buildFile(kScreenGenDBFile, 5012, 2, 3, plain, validExtra())));
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(db.LoadScreenGenDB(), 0) << db.GetErrorBuffer();
    EXPECT_EQ(db.Priv().keys.at(1).dbVersion, 5012);
    EXPECT_EQ(db.Priv().keys.at(2).dbVersion, 3000);
    EXPECT_EQ(db.Priv().records.at("One").versionStamp, 5012);
    EXPECT_EQ(db.Priv().records.at("Two").versionStamp, 1005012);
    EXPECT_EQ(db.Priv().records.at("Three").versionStamp, 3004321);
    EXPECT_EQ(db.Priv().basicDots.at("C"), "Dot C");
}

TEST_F(ScreenGenDBFile, MissingOrInvalidExtraBlockIsReset)
{
    const Bytes plain = plainOf({makeKey(7, "App")}, {makeRecord(7, "R")});
    Bytes wrongMarker = validExtra();
    wrongMarker[0] ^= 1;
    for (const Bytes& extra : {Bytes{}, Bytes(100, 0), wrongMarker}) {
        TestSupport::writeFile(path(), fromBytes(buildFile(kScreenGenDBFile, 5001, 1, 1, plain, extra)));
        fs::remove(path("SCR_GENDB.log"));
        CScreenGenDB db(dir.str().c_str());
        ASSERT_EQ(db.LoadScreenGenDB(), 0) << db.GetErrorBuffer();
        screengenextradata got, reset;
        reset.Reset();
        ASSERT_EQ(db.GetExtraData(got), 0);
        EXPECT_EQ(0, std::memcmp(got.bytes, reset.bytes, 544));
        // The only history line of a load, byte for byte.
        const std::regex line("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n"
                              "\t\\[          Screen Database File\\]\tExtra Data Reset\n");
        const std::string history = TestSupport::readFile(path("SCR_GENDB.log"));
        EXPECT_TRUE(std::regex_match(history, line)) << history;
    }
}

TEST_F(ScreenGenDBFile, SecondLoadReadsNothing)
{
    writeSmall(5001);
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(db.LoadScreenGenDB(), 0);
    EXPECT_FALSE(fs::exists(path("SCR_GENDB.log"))); // a sound load writes no history
    fs::remove(path());
    EXPECT_EQ(db.LoadScreenGenDB(), 0);
    EXPECT_TRUE(db.IsLoaded());
    EXPECT_EQ(db.Priv().records.size(), 1u);
}

TEST_F(ScreenGenDBFile, HistoryLineBytes)
{
    CScreenGenDB db(dir.str().c_str());
    db.Priv().keys[1] = makeKey(1, "A");
    ASSERT_EQ(db.WriteScreenGenDBFile(), 0);
    const std::string history = TestSupport::readFile(path("SCR_GENDB.log"));
    // The C library's time text (24 characters and its newline), the tag right-aligned in 30.
    const std::regex line("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n"
                          "\t\\[          Screen Database File\\]\tWritten OK\n");
    EXPECT_TRUE(std::regex_match(history, line)) << history;

    db.SetHistoryFile(path("other.log").c_str(), false);
    TestSupport::writeFile(path("other.log"), "old\n");
    db.SetHistoryFile(path("other.log").c_str(), true);
    EXPECT_FALSE(fs::exists(path("other.log")));
    db.SetHistoryFile(nullptr, false);
    ASSERT_EQ(db.WriteScreenGenDBFile(), 0);
    EXPECT_FALSE(fs::exists(path("other.log")));
    EXPECT_EQ(TestSupport::readFile(path("SCR_GENDB.log")), history);
}

TEST_F(ScreenGenDBFile, KeysWithoutRecordsAreWrittenAnEmptyCatalogueHasNoFile)
{
    CScreenGenDB db(dir.str().c_str());
    db.Priv().version = 5001;
    db.Priv().keys[5] = makeKey(5, "A");
    ASSERT_EQ(db.WriteScreenGenDBFile(), 0);
    CScreenGenDB again(dir.str().c_str());
    ASSERT_EQ(again.LoadScreenGenDB(), 0);
    EXPECT_EQ(again.Priv().keys.size(), 1u);
    EXPECT_TRUE(again.Priv().records.empty());

    again.Priv().keys.clear();
    ASSERT_EQ(again.WriteScreenGenDBFile(), 0);
    EXPECT_FALSE(fs::exists(path()));
    CScreenGenDB none(dir.str().c_str());
    EXPECT_EQ(none.LoadScreenGenDB(), -102);
}

// A write clears the temporary files that killed writers of this host left beside the catalogue,
// and keeps those of a writer that still runs and of other hosts.
TEST_F(ScreenGenDBFile, WriteClearsTemporaryFilesOfGoneWriters)
{
    const std::string here = TestSupport::HostInTemporaryNames();
    const pid_t gone = TestSupport::EndedProcessId();
    TestSupport::WaitingChild live;
    // Temporary names: <catalogue>.tmp<pid>-<serial>-<nonce>@<host>.
    const std::string base = std::string(kScreenGenDBFile) + ".tmp";
    const std::string left = base + std::to_string(gone) + "-4-1@" + here;
    const std::string running = base + std::to_string(live.pid()) + "-0-2@" + here;
    const std::string remote = base + std::to_string(gone) + "-1-3@otherhost";
    for (const std::string& name : {left, running, remote})
        TestSupport::writeFile(dir / name, "partial");
    CScreenGenDB db(dir.str().c_str());
    db.Priv().keys[3] = makeKey(3, "A");
    ASSERT_EQ(db.WriteScreenGenDBFile(), 0) << db.GetErrorBuffer();
    EXPECT_FALSE(fs::exists(dir / left));
    EXPECT_TRUE(fs::exists(dir / running));
    EXPECT_TRUE(fs::exists(dir / remote));
    EXPECT_TRUE(live.release());
}

// A catalogue writer killed inside its write leaves one temporary file under the writers' shared
// name (the catalogue is written once, not through a second temporary file of the file layer),
// and the next write clears it.
TEST_F(ScreenGenDBFile, KilledWriteLeavesATemporaryThatTheNextWriteClears)
{
    const std::string folder = dir.str();
    auto write = [&](int records) {
        CScreenGenDB db(folder.c_str());
        db.SetHistoryFile(nullptr, false);
        db.Priv().version = 5001;
        db.Priv().keys[7] = makeKey(7, "App");
        for (int r = 0; r < records; ++r) {
            const screengendatarecord record = makeRecord(7, "Round " + std::to_string(100 + r));
            db.Priv().records[record.longName] = record;
        }
        return db.WriteScreenGenDBFile();
    };
    ASSERT_EQ(write(1), 0); // the catalogue and its lock file are there before
    EXPECT_EQ(TestSupport::KilledWriterLeftoversCleared(
                  path(), [&] { write(8); }, [&] { ASSERT_EQ(write(2), 0); }),
              "");
    CScreenGenDB loaded(folder.c_str());
    ASSERT_EQ(loaded.LoadScreenGenDB(), 0) << loaded.GetErrorBuffer();
    EXPECT_EQ(loaded.Priv().records.size(), 2u);
}

// Links planted at the names the temporary creator takes next for the catalogue are passed over
// by its write: the catalogue is written whole under its own name, nothing outside changes.
TEST_F(ScreenGenDBFile, PlantedTemporaryNamesAreNotFollowed)
{
    const fs::path folder = dir / "shared";
    fs::create_directory(folder);
    const auto write = [&] {
        CScreenGenDB db(folder.string().c_str());
        db.SetHistoryFile(nullptr, false);
        db.Priv().version = 5001;
        db.Priv().keys[7] = makeKey(7, "App");
        const screengendatarecord record = makeRecord(7, "Round 100");
        db.Priv().records[record.longName] = record;
        return db.WriteScreenGenDBFile() == 0;
    };
    ASSERT_TRUE(write()); // the catalogue and its lock file are there before
    EXPECT_EQ(TestSupport::PlantedNamesLeaveTheSaveWhole(
                  folder / kScreenGenDBFile, write,
                  [&](const std::string& bytes) {
                      CScreenGenDB loaded(folder.string().c_str());
                      return !bytes.empty() && loaded.LoadScreenGenDB() == 0 && loaded.Priv().records.size() == 1;
                  }),
              "");
}

TEST_F(ScreenGenDBFile, FailedWriteKeepsTheOldFile)
{
    writeSmall(5001);
    const std::string before = TestSupport::readFile(path());
    // In a child whose files may not grow past 100 bytes the temporary file cannot be written.
    const std::string folder = dir.str();
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([&](int report) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CScreenGenDB db(folder.c_str());
        db.SetHistoryFile(nullptr, false);
        db.Priv().keys[9] = makeKey(9, "B");
        const int rc = db.WriteScreenGenDBFile();
        TestSupport::ChildProcess::report(report, std::to_string(rc) + " " + db.GetErrorBuffer());
        return 0;
    });
    std::string line;
    ASSERT_TRUE(child.readLine(line));
    EXPECT_EQ(line.rfind("-1 ", 0), 0u) << line;
    EXPECT_NE(line.find("Cannot write ScreenGenDB file"), std::string::npos) << line;
    EXPECT_TRUE(child.wait().exited);
    EXPECT_EQ(TestSupport::readFile(path()), before);
    // The temporary file went with the failure.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    CScreenGenDB uninitialised(dir.str().c_str());
    uninitialised.Priv().state = 0;
    EXPECT_EQ(uninitialised.WriteScreenGenDBFile(), -1);
    EXPECT_EQ(uninitialised.LoadScreenGenDB(), -1);
}

// A catalogue write on a full disk and on a read-only mount (small tmpfs mounts of a child of
// its own, where the machine allows them) fails with its refusal and, on the next line, the path
// and the system's reason; the old file stays as it was.
TEST_F(ScreenGenDBFile, FullDiskAndReadOnlyMountSayWhy)
{
    const Bytes plain = plainOf({makeKey(7, "App")}, {makeRecord(7, "Round 150")});
    const std::string old = fromBytes(buildFile(kScreenGenDBFile, 5001, 1, 1, plain, validExtra()));
    const struct {
        const char* name;
        bool readOnly;
        bool lockFile; // the lock file is there before the mount turns read-only
        std::string refusal;
        std::string cause; // after the path: the system's own words, in the locale's language
    } cases[] = {
        {"full", false, false, "Cannot write ScreenGenDB file", std::string(": ") + std::strerror(ENOSPC)},
        {"readonly", true, false, "Could not lock %.lock", std::string(".lock: ") + std::strerror(EROFS)},
        {"readonly-locked", true, true, "Could not lock %.lock",
         std::string(".lock: ") + std::strerror(EROFS)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directory(folder);
        const std::string catalogue = (folder / kScreenGenDBFile).string();
        TestSupport::PrivateMount mount;
        mount.folder = folder;
        mount.bytes = 256 * 1024;
        mount.readOnly = c.readOnly;
        mount.prepare = [&] {
            TestSupport::writeFile(catalogue, old);
            if (c.lockFile)
                TestSupport::writeFile(catalogue + ".lock", "");
            if (c.readOnly)
                return;
            // Every block taken, so that the new file cannot be written.
            std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
            const std::string block(4096, 'f');
            while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
            }
            if (filler)
                std::fclose(filler);
        };
        TestSupport::ChildProcess child = TestSupport::childWithPrivateMount(mount, [&](int report) {
            CScreenGenDB db(folder.c_str());
            if (db.LoadScreenGenDB() != 0)
                return 2;
            for (int i = 0; i < 20; ++i)
                db.Priv().records["Screen " + std::to_string(i)] =
                    makeRecord(7, "Screen " + std::to_string(i));
            const int rc = db.WriteScreenGenDBFile();
            std::string errors = db.GetErrorBuffer();
            std::replace(errors.begin(), errors.end(), '\n', '|');
            TestSupport::ChildProcess::report(report, std::to_string(rc) + "|" + errors);
            TestSupport::ChildProcess::report(report,
                                              TestSupport::readFile(catalogue) == old ? "intact" : "changed");
            return 0;
        });
        std::string line;
        ASSERT_TRUE(child.readLine(line));
        if (line != "mounted") {
            child.wait();
            GTEST_SKIP() << "no private tmpfs mount: " << line;
        }
        ASSERT_TRUE(child.readLine(line));
        std::string refusal = c.refusal;
        if (refusal.find('%') != std::string::npos)
            refusal.replace(refusal.find('%'), 1, catalogue);
        const std::string cause =
            (std::string(c.readOnly ? (c.lockFile ? "cannot open " : "cannot create ") : "") + catalogue +
             c.cause);
        EXPECT_EQ(line.rfind("-1|", 0), 0u) << line;
        EXPECT_NE(line.find(refusal + "|ERROR-APPEND: " + cause + "|"), std::string::npos) << line;
        ASSERT_TRUE(child.readLine(line));
        EXPECT_EQ(line, "intact");
        EXPECT_EQ(child.wait().code, 0);
    }
}

TEST_F(ScreenGenDBFile, RemoveEmptiesTheCatalogue)
{
    writeSmall(5001);
    CScreenGenDB db(dir.str().c_str());
    ASSERT_EQ(db.LoadScreenGenDB(), 0);
    EXPECT_EQ(db.RemoveScreenDB(nullptr, 1), 0); // in memory only
    EXPECT_TRUE(db.Priv().keys.empty());
    EXPECT_EQ(db.Priv().basicDots.size(), 1u);
    EXPECT_TRUE(fs::exists(path()));
    EXPECT_EQ(db.RemoveScreenDB(nullptr, 0), 0);
    EXPECT_FALSE(fs::exists(path()));
    db.Priv().state = 0;
    EXPECT_EQ(db.RemoveScreenDB(nullptr, 0), -1);
    EXPECT_NE(db.GetErrorBuffer().find("ScreenGenDB not initialised"), std::string::npos);
}

// A named pipe in place of the catalogue (a folder that every process shares) is refused at
// once by the loader and by the update's check of the file, not waited on.
TEST_F(ScreenGenDBFile, NamedPipeInPlaceOfTheCatalogueIsRefusedAtOnce)
{
    ASSERT_TRUE(TestSupport::makeNamedPipe(path()));
    int loaded = 0;
    std::string errors;
    EXPECT_TRUE(TestSupport::returnsWithin(path(), [&] {
        CScreenGenDB db(dir.str().c_str());
        loaded = db.LoadScreenGenDB();
        errors = db.GetErrorBuffer();
    })) << "the catalogue loader waits";
    EXPECT_EQ(loaded, -102);
    EXPECT_NE(errors.find("Could not open " + path()), std::string::npos) << errors;
}

// Whatever stands at the catalogue's name in place of a file, the refusal keeps its text and a
// further line names the path and what it is.
TEST_F(ScreenGenDBFile, RefusalsNameThePathAndWhatItIs)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::notRegularFiles()) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directory(folder);
        const fs::path file = folder / kScreenGenDBFile;
        ASSERT_TRUE(c.make(file));
        CScreenGenDB db(folder.string().c_str());
        std::string errors;
        EXPECT_TRUE(TestSupport::returnsWithin(file, [&] {
            EXPECT_EQ(db.LoadScreenGenDB(), -102);
            errors = db.GetErrorBuffer();
        }));
        const std::string opened = "Could not open " + file.string() + "\n";
        const std::string why = "ERROR-APPEND: " + file.string() + c.kind + "\n";
        const std::size_t at = errors.find(opened);
        ASSERT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.find(why), at + opened.size()) << errors; // the line right after it
    }
}
