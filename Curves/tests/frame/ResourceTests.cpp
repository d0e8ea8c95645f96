// Curve resources and the handle's file access: loading, saving, refusals, range policy, C exports.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include "FakeCurve.h"
#include "LogCapture.h"

using Sarnith::Sarnith_TContext;
using Sarnith::Sarnith_TResource;
using Sarnith::Sarnith_TResourceMgr;
using SarnithTest::FakeCurve;
using SarnithTest::LogCapture;

namespace {

class SarnithResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.path() / "refdgc");
        lib = SarnithInitByRootDir(dir.path().c_str(), 0);
        ASSERT_NE(nullptr, lib);
        SarnithTest::RegisterFakeKind();
        log.clear();
    }
    void TearDown() override { SarnithExit(lib); }

    LogCapture log;
    TestSupport::TempDir dir;
    Sarnith_TResourceMgr* lib = nullptr;
};

bool PressCurvesBuiltIn(Sarnith_TResourceMgr* lib)
{
    char* bytes = lib->LoadFile("<A20>", 32);
    std::free(bytes);
    return bytes != nullptr;
}

} // namespace

TEST_F(SarnithResource, IdentityNameHasNoFile)
{
    for (int type : {3, 4, 8, 16, 64, 239}) {
        lib->SetLastError(-7);
        EXPECT_EQ(nullptr, lib->LoadFile("Identity", type)) << type;
        EXPECT_EQ(0, lib->GetLastError()) << type;
    }
    Sarnith_TResource* res = SarnithResourceOpen(lib, "Identity", 0);
    ASSERT_NE(nullptr, res);
    EXPECT_EQ(SARNITH_TYPE_IDENTITY, SarnithResourceGetType(lib, res));
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithResource, MissingFileLogsItsQuotedPath)
{
    EXPECT_EQ(nullptr, lib->LoadFile("missing.dgc", 239));
    EXPECT_EQ(-1, lib->GetLastError());
    EXPECT_TRUE(log.contains("Could not open \"" + dir.str() + "missing.dgc\" for reading"));
    EXPECT_EQ(nullptr, SarnithResourceOpen(lib, "missing.dgc", 0));
    EXPECT_TRUE(log.contains("Could not load bytestream of file \"missing.dgc\""));
}

// Whatever stands at a resource's name in place of a file, the refusal keeps its text and the
// next log line names the path and what it is (a folder as x.corvx, say).
TEST_F(SarnithResource, RefusalsNameThePathAndWhatItIs)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::notRegularFiles()) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".corvx";
        const std::string file = dir.str() + name;
        ASSERT_TRUE(c.make(file));
        // The name as a path, and as a name the root completes.
        for (const std::string& given : {file, name}) {
            SCOPED_TRACE(given);
            log.clear();
            EXPECT_TRUE(TestSupport::returnsWithin(
                file, [&] { EXPECT_EQ(nullptr, lib->LoadFile(given.c_str(), 239)); }));
            EXPECT_EQ(-1, lib->GetLastError());
            const auto& lines = log.lines();
            std::size_t at = 0;
            while (at < lines.size() &&
                   lines[at].text.find("Could not open \"" + file + "\" for reading") == std::string::npos)
                ++at;
            ASSERT_LT(at + 1, lines.size()) << "no refusal, or no line after it";
            EXPECT_EQ(lines[at + 1].text, file + c.kind);
        }
    }
}

TEST_F(SarnithResource, LoadFileGivesEveryByteAndANul)
{
    const std::string bytes("\0\0\0\0binary\xCC", 11);
    TestSupport::writeFile(dir / "old.dgc", bytes);
    TestSupport::writeFile(dir.path() / "refdgc" / "ref.dgc", "R");
    size_t size = 0;
    char* loaded = lib->LoadFile("old.dgc", 239, &size);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes, std::string(loaded, size));
    EXPECT_EQ('\0', loaded[size]);
    std::free(loaded);
    loaded = lib->LoadFile("ref.dgc", 16, &size);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("R", std::string(loaded, size));
    std::free(loaded);
    TestSupport::writeFile(dir / "empty.dgc", "");
    loaded = lib->LoadFile("empty.dgc", 239, &size);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0u, size);
    std::free(loaded);
}

TEST_F(SarnithResource, FilePathsByType)
{
    EXPECT_EQ(dir.str() + "a.dgc", lib->GetFilePath("a.dgc", 239));
    EXPECT_EQ(dir.str() + "refdgc/a.dgc", lib->GetFilePath("a.dgc", 16));
    EXPECT_EQ("a.dgc", lib->GetFilePath("a.dgc", 3));
    EXPECT_EQ(dir.str(), lib->GetDirectory(239));
    EXPECT_EQ("", lib->GetDirectory(8));
}

TEST_F(SarnithResource, CallerNamesAreUsedAsTheyStand)
{
    // The caller's absolute name is the file, inside the root or not.
    const std::string outside = (dir.path().parent_path() / "outside-caller.dgc").string();
    EXPECT_EQ(0, lib->SaveFile(outside.c_str(), 239, "x", 1));
    char* bytes = lib->LoadFile(outside.c_str(), 239);
    ASSERT_NE(nullptr, bytes);
    EXPECT_STREQ("x", bytes);
    std::free(bytes);
    std::filesystem::remove(outside);
    TestSupport::writeFile(dir / "inside.dgc", "in");
    bytes = lib->LoadFile((dir.str() + "inside.dgc").c_str(), 3);
    ASSERT_NE(nullptr, bytes);
    std::free(bytes);
}

TEST_F(SarnithResource, SaveFileWritesWholeFilesOnly)
{
    EXPECT_EQ(-1, lib->SaveFile("zero.dgc", 239, "abc", 0));
    EXPECT_FALSE(std::filesystem::exists(dir / "zero.dgc"));
    TestSupport::writeFile(dir / "keep.dgc", "old");
    EXPECT_EQ(0, lib->SaveFile("keep.dgc", 239, "new bytes", 9));
    EXPECT_EQ("new bytes", TestSupport::readFile(dir / "keep.dgc"));
    EXPECT_EQ(0, lib->SaveFile("r.dgc", 16, "ref", 3));
    EXPECT_EQ("ref", TestSupport::readFile(dir.path() / "refdgc" / "r.dgc"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(1, files) << "no temporary file stays behind";
}

TEST_F(SarnithResource, UnknownKindIsRefusedWithItsName)
{
    TestSupport::writeFile(dir / "curve.txt", "text");
    EXPECT_EQ(nullptr, SarnithResourceOpen(lib, "curve.txt", 0));
    EXPECT_TRUE(log.contains("Unable to derive curve type from filename \"curve.txt\""));
    EXPECT_TRUE(log.contains("Construction of curve object from bytestream of file \"curve.txt\" failed"));
}

TEST_F(SarnithResource, PressCurveNamesNeedTheWorkflowSwitchedOn)
{
    lib->SetCorvaneSupport(0);
    EXPECT_EQ(nullptr, lib->LoadFile("<A20>", 32));
    EXPECT_EQ(-100, lib->GetLastError());
    EXPECT_TRUE(log.contains("Corvane workflow is currently not supported, or not enabled"));
    lib->SetCorvaneSupport(1);
    log.clear();
    if (!PressCurvesBuiltIn(lib)) {
        EXPECT_TRUE(log.contains("Press curves are not part of this build"));
        EXPECT_EQ(nullptr, SarnithResourceOpen(lib, "<A20>", 0));
        return;
    }
    char* canonical = lib->LoadFile("<a20>", 32);
    ASSERT_NE(nullptr, canonical);
    EXPECT_STREQ("<A20>", canonical);
    std::free(canonical);
    EXPECT_EQ(nullptr, lib->LoadFile("<no curve>", 32));
    EXPECT_EQ(-1, lib->GetLastError());
    EXPECT_TRUE(log.contains("Invalid Corvane curve name \"<no curve>\""));
    lib->SetCorvaneSupport(0);
    log.clear();
    EXPECT_EQ(nullptr, SarnithResourceOpen(lib, "<A20>", 0));
    EXPECT_TRUE(log.contains("Corvane workflow is currently not supported, or not enabled"));
}

TEST_F(SarnithResource, ValueQueriesClampAndLogAtLevelFour)
{
    struct Case {
        double curveValue;
        double input;
        double expected;
        int lines;
    } cases[] = {{50, 50, 50, 0}, {50, -5, 50, 2},   {50, 105, 50, 2}, {101, 50, 100, 2},
                 {-1, 50, 0, 2},  {101, -5, 100, 4}, {0, 0, 0, 0},     {100, 100, 100, 0}};
    Sarnith_TContext context;
    for (const Case& c : cases) {
        Sarnith_TResource res(lib, "fake", FakeCurve(c.curveValue));
        log.clear();
        EXPECT_EQ(c.expected, res.GetCompensationValue(c.input, context)) << c.curveValue << " " << c.input;
        EXPECT_EQ(static_cast<size_t>(c.lines), log.lines().size()) << c.curveValue << " " << c.input;
        for (const auto& line : log.lines())
            EXPECT_EQ(SARNITH_SEVERITY_WARNING, line.severity);
        log.clear();
        EXPECT_EQ(c.expected, res.GetCompensationValueInverted(c.input, context));
        EXPECT_EQ(static_cast<size_t>(c.lines), log.lines().size());
    }
    Sarnith_TResource identity(lib, "Identity", 0);
    log.clear();
    EXPECT_EQ(0.0, identity.GetCompensationValue(-5, context));
    EXPECT_TRUE(log.contains("was too small: -5 < 0.0"));
    EXPECT_TRUE(log.contains("Resetting value to 0.0 before retrieving compensation value"));
    SarnithSetLogLevel(lib, 3);
    log.clear();
    EXPECT_EQ(0.0, identity.GetCompensationValue(-5, context));
    EXPECT_TRUE(log.lines().empty()) << "clamping lines are level 4";
}

TEST_F(SarnithResource, TablesAreClampedEntryByEntry)
{
    Sarnith_TResource res(lib, "fake", FakeCurve(120));
    std::vector<double> table(4, -7.0);
    EXPECT_EQ(0, SarnithResourceGetCompensationTable(lib, &res, 4, table.data(), "Cyan", "Book", nullptr, 150,
                                                     15, 1));
    EXPECT_EQ(std::vector<double>(4, 100.0), table);
    EXPECT_EQ(4, log.count("th compensation value was too big: 120 > 100.0"));
    EXPECT_TRUE(log.contains("Retrieving compensation table of DGC resource \"fake\"..."));
    EXPECT_TRUE(
        log.contains("Selection criteria for DGC: Color Book Cyan Cyan Dotshape undefined Ruling 150"));
}

TEST_F(SarnithResource, ExportsOnAResourceWithoutCurve)
{
    Sarnith_TResource empty(lib, std::string("missing.dgc"), 0);
    ASSERT_EQ(nullptr, empty.GetCurve());
    double out = 5.0;
    EXPECT_EQ(-1, SarnithResourceGetCompensationValue(lib, &empty, 50, &out, "", "", "", -1, -1, 1));
    EXPECT_EQ(-1.0, out);
    EXPECT_EQ(-1, SarnithResourceGetType(lib, &empty));
    EXPECT_EQ(-1, SarnithResourceIsContextSensitive(lib, &empty));
    EXPECT_EQ(0, SarnithResourceIsChanged(lib, &empty));
    int major = 9;
    int minor = 9;
    EXPECT_EQ(-1, SarnithGetResourceVersion(&empty, &major, &minor));
    EXPECT_EQ(0, major);
    EXPECT_EQ(0, minor);
    EXPECT_EQ(-1, empty.Upgrade());
}

TEST_F(SarnithResource, NullResourceHandlesAreReported)
{
    struct Case {
        std::function<int()> call;
        int result;
        std::string message;
    };
    double value = 0;
    double lpi = 150;
    double angle = 15;
    char buffer[SARNITH_NAME_MAX];
    const Case cases[] = {
        {[&] { return SarnithResourceUpgradeOld(lib, nullptr); }, -1,
         "Could not upgrade resource: resourceHandle"},
        {[&] { return SarnithResourceGetCompensationValue(lib, nullptr, 1, &value, "", "", "", 1, 1, 1); },
         -1, "Could not retrieve the compensation value: resourceHandle was not properly initialized "},
        {[&] { return SarnithResourceGetCompensationTable(lib, nullptr, 2, &value, "", "", "", 1, 1, 1); },
         -1, "Could not retrieve compensation values: resourceHandle"},
        {[&] {
             return SarnithResourceGetCompensationTableAdvanced(lib, nullptr, 1, &value, &value, "", "", "",
                                                                &lpi, &angle, 1);
         },
         -1, "Could not retrieve the advanced compensation values: curvehandle"},
        {[&] { return SarnithResourceGetCompensationName(lib, nullptr, buffer, "", "", "", 1, 1, 1); }, -1,
         "Could not retrieve the Dgc name: curvehandle"},
        {[&] { return SarnithResourceGetCompensationCurve(lib, nullptr, 100, "", "", "", 1, 1, 1) ? 1 : 0; },
         0, "Could not retrieve the number of curve segments: resource handle"},
        {[&] { return SarnithResourceGetType(lib, nullptr); }, -1,
         "Could not retrieve the curve type: resourceHandle"},
        {[&] { return SarnithResourceIsContextSensitive(lib, nullptr); }, -1,
         "Could not check if curve is context sensitive: resourceHandle"},
        {[&] { return SarnithResourceGetName(lib, nullptr, buffer, sizeof buffer); }, -1,
         "Could not retrieve the file name: resourceHandle"},
        {[&] { return SarnithResourceIsChanged(lib, nullptr); }, 0,
         "Could not check if a save operation was needed: resourceHandle"},
        {[&] { return SarnithResourceSaveAs(lib, nullptr, "x"); }, -1, "Could not save: resourceHandle"},
        {[&] { return SarnithResourceOpen(nullptr, "x.dgc", 0) ? 1 : 0; }, 0,
         "Could not initialize curve resource \"x.dgc\""},
    };
    for (const Case& c : cases) {
        log.clear();
        lib->SetLastError(-33);
        EXPECT_EQ(c.result, c.call()) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
    EXPECT_EQ(-1, SarnithGetResourceVersion(nullptr, nullptr, nullptr));
}

TEST_F(SarnithResource, GetNameHonoursTheBufferSize)
{
    Sarnith_TResource res(lib, "curve-name.dgc", FakeCurve());
    const unsigned int exact = 15;
    struct Case {
        unsigned int size;
        int result;
    } cases[] = {
        {exact + 1, 0}, {exact, 0}, {exact - 1, static_cast<int>(exact)}, {0, static_cast<int>(exact)}};
    for (const Case& c : cases) {
        std::vector<char> buffer(32, '#');
        EXPECT_EQ(c.result, SarnithResourceGetName(lib, &res, buffer.data(), c.size)) << c.size;
        if (c.result == 0)
            EXPECT_STREQ("curve-name.dgc", buffer.data());
        else
            EXPECT_EQ('#', buffer[0]);
        EXPECT_EQ('#', buffer[exact]);
    }
}

TEST_F(SarnithResource, PackAddsEachNameOnce)
{
    Sarnith_TResource plain(lib, "plain.fake", FakeCurve());
    std::vector<std::string> list;
    EXPECT_EQ(0, plain.Pack(list));
    EXPECT_EQ(0, plain.Pack(list));
    EXPECT_EQ((std::vector<std::string>{"plain.fake", "dependency.dgc", "dependency.dgc"}), list);
    Sarnith_TResource reference(lib, "ref.dgc", 16);
    ASSERT_EQ(1, reference.IsRef());
    std::vector<std::string> refs;
    EXPECT_EQ(-1, reference.Pack(refs)) << "no curve, but the entry is added";
    EXPECT_EQ((std::vector<std::string>{"refdgc/ref.dgc"}), refs);
}

TEST_F(SarnithResource, SaveAsReplacesTheExtensionAndClearsTheChangedFlag)
{
    FakeCurve curve(50, "fake bytes");
    curve.MarkChanged();
    Sarnith_TResource res(lib, "first.dgc", curve);
    EXPECT_EQ(1, SarnithResourceIsChanged(lib, &res));
    EXPECT_EQ(0, SarnithResourceSaveAs(lib, &res, "second.dgc"));
    EXPECT_EQ("fake bytes", TestSupport::readFile(dir / "second.fake"));
    EXPECT_EQ("second.fake", res.GetName());
    EXPECT_EQ(0, SarnithResourceIsChanged(lib, &res));
    EXPECT_EQ(0, res.Save());
    EXPECT_EQ(-1, res.SaveAsRef("ref")) << "only DGC and reference kinds";
    EXPECT_TRUE(log.contains("can be saved as reference"));

    Sarnith_TResource failing(lib, "bad", FakeCurve(50, "x", -60));
    EXPECT_EQ(-60, failing.SaveAs("bad")) << "a curve in error is not saved";
    Sarnith_TResource nothing(lib, "Identity", 0);
    EXPECT_EQ(-1, nothing.SaveAs("identity")) << "nothing to write";
    EXPECT_EQ(-1, nothing.Upgrade()) << "an identity has no upgrade";
}

TEST_F(SarnithResource, VersionComesFromTheCurve)
{
    Sarnith_TResource res(lib, "v", FakeCurve());
    int major = 0;
    int minor = 0;
    EXPECT_EQ(0, SarnithGetResourceVersion(&res, &major, &minor));
    EXPECT_EQ(3, major);
    EXPECT_EQ(4, minor);
}

TEST_F(SarnithResource, CopiesHoldTheirOwnCurve)
{
    Sarnith_TResource res(lib, "copy.fake", FakeCurve(42));
    Sarnith_TResource copy(res);
    ASSERT_NE(nullptr, copy.GetCurve());
    EXPECT_NE(res.GetCurve(), copy.GetCurve());
    EXPECT_EQ("copy.fake", copy.GetName());
    EXPECT_EQ(42.0, copy.GetCompensationValue(10, Sarnith_TContext()));
}

// -101 (a curve-set strategy with refused press-curve parameters) keeps its strategy so that it
// can be mended; the open functions give it to the caller.
TEST_F(SarnithResource, AcceptedStatusesOfACurve)
{
    const struct {
        int status;
        bool accepted;
    } cases[] = {{0, true},   {3, true},    {-1, false},  {-51, true}, {-52, true},  {-53, false},
                 {-54, true}, {-55, false}, {-56, false}, {-57, true}, {-101, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, Sarnith::IsAcceptedCurveStatus(c.status)) << c.status;
}
