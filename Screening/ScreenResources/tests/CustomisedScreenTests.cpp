// Customised screens, their files, screen information files and complete screens, over a small
// source dot "X" (two optics types, two resolutions, dynamic K, L, M rows) made per test.
#include <Kovaterm/Morvilex.h>
#include <Kovaterm/ScrParameters.h>
#include <Kovaterm/ScrResMgr.h>
#include <Kovaterm/ScreenGeneration.h>

#include "EnvScope.h"
#include "ResourceItem.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/CsbHeader.h>
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB.h>
#include <Dottavel/ScreenGenDB_Priv.h>
#include <Dottavel/ScreensContainer.h>
#include <Dottavel/Vindral.h>
#include <Nestovar/Nestovar.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>
#include <Tollomir/Tollomir.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kInfo = "[DotName]\nmnem = \"X\"\nname = \"Xdot\"\n[AngleSystems]\nsystems = Offset,Flexo\n"
                          "[OpticsTypes]\ntypes = 100,inkjet\n"
                          "[PPI.100]\n2540 = scr2540X.re2\n4000 = scr4000X.re2\n"
                          "[PPI.inkjet]\n2540 = scr2540X_inkjet.re2\n4000 = scr4000X_inkjet.re2\n";
const char* const kTable = "[angles]\nmodulo = 90\nang = 0,45\n[lin_0]\nnum = 2\n"
                           "1 = 120,X_0_120,0,0,0,1702,4,0,40\n2 = 150,X_0_150,0,0,0,1702,5,0,40\n"
                           "[lin_45]\nnum = 1\n1 = 100,X_45_100,0,0,0,1702,3,3,40\n";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ScreenFolder : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    TestSupport::TempDir out;
    CQN_ErrorHandler parent{"TEST"};
    ScrResMgr mgr{&parent};

    void SetUp() override
    {
        parent.SetErrorMessageDetail(1);
        parent.SetWarningMessageDetail(1);
        TestSupport::writeFile(dir / "scrinfo_x.dat", kInfo);
        for (const char* name : {"scr2540X.re2", "scr4000X.re2", "scr2540X_inkjet.re2", "scr4000X_inkjet.re2"})
            TestSupport::writeFile(dir / name, kTable);
    }
    std::string Errors() { return mgr.ErrorHandler().GetErrorBuffer(); }
    int Load(int resolution, const char* optics = "100")
    {
        return mgr.Load_ClassicScreenSpecs_FromDatabase("X", resolution, optics, dir.str().c_str(),
                                                        dir.str().c_str());
    }
    void Filter(const CFilter* filter)
    {
        ASSERT_EQ(mgr.ApplyScreenFilter(filter), 0) << Errors();
    }
    static std::string Item(const fs::path& path, const char* topic, const char* item)
    {
        return ResourceItem(path, topic, item);
    }
    static concentric_properties_t Rings()
    {
        concentric_properties_t c{};
        c.ring_thickness_pix = 2.0;
        c.space_thickness_pix = 2.0;
        c.pixel_area_lin = 1;
        return c;
    }
};

// ---- Original and customised screens -----------------------------------------------------------

TEST_F(ScreenFolder, CustomScreenResolutionTransformAndViewMode)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    screntry entry = *mgr.GetFilteredScrEntry(0, 0, nullptr);
    struct Case {
        double resolution;
        double expected;
    };
    for (const Case& c : {Case{0, 4000}, Case{-5, 4000}, Case{2540, 2540}}) {
        Vindral tile(&mgr.ErrorHandler());
        ASSERT_EQ(mgr.GenerateCustomScreen(&tile, &entry, c.resolution, -1, -1), 0) << Errors();
        EXPECT_EQ(tile.getResolution(), c.expected);
        EXPECT_EQ(mgr.GetCustomScreenEntry().A, entry.A);
    }
    // A reversed entry: rotation -1 leaves the tile as built, 0 and 0 apply the entry's flags.
    entry.reverse = 1;
    Vindral plain(&mgr.ErrorHandler()), turned(&mgr.ErrorHandler());
    ASSERT_EQ(mgr.GenerateCustomScreen(&plain, &entry, 2540, -1, 0), 0) << Errors();
    ASSERT_EQ(mgr.GenerateCustomScreen(&turned, &entry, 2540, 0, 0), 0) << Errors();
    int differing = 0;
    const int side = plain.getA() + plain.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            differing += plain.Pixel(v, h)->thr != turned.Pixel(v, h)->thr;
    EXPECT_GT(differing, 0);

    // View mode: a static tile is shown as stored, without the manager's effects.
    fs::copy_file(std::string(HALVORN_TEST_SOURCE_DIR) + "/data/t3412.csb", dir / "t3412.csb");
    screntry stat{};
    std::strcpy(stat.tileFileName, "t3412.csb");
    stat.nominalRuling = 150;
    const concentric_properties_t rings = Rings();
    ASSERT_TRUE(mgr.getEffectGroup().ChangeConcentricEffectParameter(&rings));
    Vindral stored(&mgr.ErrorHandler()), viewed(&mgr.ErrorHandler()), customised(&mgr.ErrorHandler());
    ASSERT_EQ(stored.LoadFile((dir / "t3412.csb").c_str(), 0, 1), 0);
    mgr.SetCustomscreenViewMode(1);
    EXPECT_STREQ(mgr.GetOriginalDot(), "c");
    ASSERT_EQ(mgr.GenerateCustomScreen(&viewed, &stat, 2540, -1, -1), 0) << Errors();
    mgr.SetCustomscreenViewMode(0);
    EXPECT_STREQ(mgr.GetOriginalDot(), "X");
    // Outside the view mode the effect is applied (and refused for this small tile).
    EXPECT_NE(mgr.GenerateCustomScreen(&customised, &stat, 2540, -1, -1), 0);
    EXPECT_NE(Errors().find("Error in vnd.ApplyEffects()"), std::string::npos) << Errors();
    EXPECT_FALSE(viewed.HasFlips());
    EXPECT_EQ(viewed.getMaxlevel(), stored.getMaxlevel());
    for (int v = 0; v < stored.getA() + stored.getB(); ++v)
        for (int h = 0; h < stored.getA() + stored.getB(); ++h)
            ASSERT_EQ(viewed.Pixel(v, h)->thr, stored.Pixel(v, h)->thr);
}

TEST_F(ScreenFolder, OriginalScreenErrors)
{
    Vindral tile(&mgr.ErrorHandler());
    screntry entry{};
    EXPECT_EQ(mgr.GetOriginalScreen(&entry, nullptr, nullptr, nullptr), 22348);
    EXPECT_NE(Errors().find("Empty Original Screen Pointer!"), std::string::npos);
    mgr.ErrorHandler().ClearErrors();
    EXPECT_EQ(mgr.GenerateCustomScreen(&tile, nullptr, 0, 0, 0), -1);
    EXPECT_NE(Errors().find("Empty Screen Entry"), std::string::npos);
    mgr.ErrorHandler().ClearErrors();
    std::strcpy(entry.tileFileName, "../escape.csb");
    EXPECT_NE(mgr.GenerateCustomScreen(&tile, &entry, 0, -1, -1), 0);
    EXPECT_NE(Errors().find("Error in GetOriginalScreen()"), std::string::npos) << Errors();
}

TEST_F(ScreenFolder, CsbScreenTileHeader)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    screntry entry = *mgr.GetFilteredScrEntry(0, 0, nullptr);
    csbheader header{};
    unsigned char* data = nullptr;
    ASSERT_EQ(mgr.LoadCSBScreenTile(&entry, 2540, -1, &header, &data), 0) << Errors();
    ASSERT_NE(data, nullptr);
    unsigned char bytes[CSB_HEADER_SIZE];
    csbheader_encode(&header, bytes);
    auto word = [&](int offset) {
        return static_cast<std::int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    };
    // K, L, M = 4, 0, 40: A = 0, B = 40 at 4095 levels, two bytes per threshold.
    EXPECT_EQ(word(0) & 0xFFFF, CSB_KIND_SINGLE);
    EXPECT_NE(word(4) & 2, 0);
    EXPECT_EQ(word(24), 40);
    EXPECT_EQ(word(28), 40);
    EXPECT_EQ(word(32), 4095);
    EXPECT_EQ(word(112), 1);
    EXPECT_EQ(word(116), 40 * 40 * 2);
    EXPECT_STREQ(header.tileName, "dottavel memcsb");
    std::free(data);
}

// ---- Customised screen files -------------------------------------------------------------------

TEST_F(ScreenFolder, CustomisedFilesAndStoredChecksums)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    const std::string folder = out.str();
    screntry first = *mgr.GetFilteredScrEntry(0, 0, nullptr);
    ASSERT_EQ(mgr.WriteCustomizedScreen("ABC", &first, 2540, "", &folder, nullptr), 0) << Errors();
    const fs::path path = out / "X_0_120Dyn_ABC.csb";
    ASSERT_TRUE(fs::exists(path));
    const std::string file = ReadAll(path);
    csbheader header;
    csbheader_decode(reinterpret_cast<const unsigned char*>(file.data()), &header);
    const auto* bytes = reinterpret_cast<const Bytef*>(file.data());
    EXPECT_EQ(first.headerChecksum, crc32(0L, bytes, CSB_HEADER_SIZE));
    EXPECT_EQ(first.dataChecksum, crc32(0L, bytes + header.dataOffset, header.dataLength));

    // The same name again copies the checksum and writes nothing.
    fs::remove(path);
    screntry again = *mgr.GetFilteredScrEntry(0, 0, nullptr);
    again.dataChecksum = 0;
    ASSERT_EQ(mgr.WriteCustomizedScreen("ABC", &again, 2540, "", &folder, nullptr), 0);
    EXPECT_EQ(again.dataChecksum, first.dataChecksum);
    EXPECT_FALSE(fs::exists(path));

    struct Case {
        int complement;
        const char* extension;
        const char* name;
    };
    for (const Case& c : {Case{1, "CSB", "X_0_120Dyncompl_ABC.CSB"}, Case{0, "csb", "X_0_120Dyn_ABC.csb"}}) {
        screntry e = *mgr.GetFilteredScrEntry(0, 0, nullptr);
        e.complement = c.complement;
        EXPECT_EQ(ScrResMgr::CustomizedScreenFileName("ABC", e, c.extension), c.name);
    }
    // A filtered angle beyond the list writes nothing.
    EXPECT_EQ(mgr.WriteAllCustomizedScreens("ABC", "", 2540, 7, &folder, nullptr), 0);
    EXPECT_EQ(mgr.WriteAllCustomizedScreens("ABC", "", 2540, -1, &folder, nullptr), 0) << Errors();
    EXPECT_TRUE(fs::exists(out / "X_45_100Dyn_ABC.csb"));
    EXPECT_TRUE(fs::exists(out / "X_0_150Dyn_ABC.csb"));
}

TEST_F(ScreenFolder, DotListings)
{
    for (const char* dot : {"wdv7", "wdv3", "WDV8", "scrq", "qvz", "abc"}) {
        const std::string text = std::string("[DotName]\nmnem = \"") + dot + "\"\nname = \"N" + dot +
                                 "\"\norig = X\n[OutputFilter]\nFilter = off\n";
        TestSupport::writeFile(dir / (std::string("scrinfo_") + dot + ".dat"), text);
    }
    std::vector<CScrParameters> list;
    mgr.getDotShapesAndParamsFromPath(dir.str(), "customdots", list);
    std::vector<std::string> codes;
    for (const CScrParameters& p : list)
        codes.push_back(p.getDotCode());
    EXPECT_EQ(codes, (std::vector<std::string>{"qvz", "scrq", "wdv7"}));
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(list[0].hasEqualEffectParams(list[0]));
    mgr.getDotShapesAndParamsFromPath(dir.str(), "WDV", list);
    EXPECT_EQ(list.size(), 3u); // any other filter: a case-blind prefix

    int count = 0;
    _scrinfo_list* dots = nullptr;
    ASSERT_EQ(mgr.getInstalledDotShapes(dir.str(), &count, &dots), 0) << Errors();
    EXPECT_EQ(count, 7);
    delete[] dots;
    TestSupport::TempDir empty;
    EXPECT_EQ(mgr.getInstalledDotShapes(empty.str(), &count, &dots), -1);
    EXPECT_NE(Errors().find("No screens found at"), std::string::npos);
}

// ---- Screen information files ------------------------------------------------------------------

TEST_F(ScreenFolder, InformationFileReadBack)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    const concentric_properties_t rings = Rings();
    ASSERT_TRUE(mgr.getEffectGroup().ChangeConcentricEffectParameter(&rings));
    struct Case {
        const char* optics;
        int resolution;
        bool filterOn;
        std::vector<std::string> types;
        std::vector<int> resolutions100;
        const char* resFile;
    };
    const Case cases[] = {
        {"100", 2540, false, {"100"}, {2540}, "scr2540ABC.re2"},
        {"inkjet", 2540, true, {"inkjet"}, {}, "scr2540ABC_inkjet.re2"},
        {"", 0, true, {"100", "inkjet"}, {2540, 4000}, "scr2540ABC.re2"},
    };
    const fs::path path = out / "scrinfo_abc.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optics);
        CFilter filter(true, false, 80, 200);
        if (c.filterOn)
            Filter(&filter);
        else
            Filter(nullptr);
        ASSERT_EQ(mgr.Write_DatFile("My Dot", "ABC", "X", c.resolution, c.optics, out.str().c_str()), 0) << Errors();
        EXPECT_EQ(Item(path, "DotName", "mnem"), "ABC");
        EXPECT_EQ(Item(path, "DotName", "name"), "My Dot");
        EXPECT_NE(ReadAll(path).find("[DotName]\nmnem = ABC\nname = My Dot\norig = X\ntemplate = X\n"),
                  std::string::npos);
        EXPECT_EQ(Item(path, "DotName", "orig"), "X");
        EXPECT_EQ(Item(path, "OutputFilter", "Filter"), c.filterOn ? "on" : "off");
        EXPECT_EQ(Item(path, "OutputFilter", "AllowOffsetAngles"), c.filterOn ? "1" : "<none>");

        scrinfo_handle* info = scrinfo_open(out.str().c_str());
        ASSERT_NE(info, nullptr);
        char name[200] = {0};
        ASSERT_TRUE(scrinfo_dotname(info, "ABC", name, 200));
        EXPECT_STREQ(name, "My Dot");
        _scrinfo_list types[8];
        int count = 0;
        ASSERT_TRUE(scrinfo_list_types(info, "ABC", types, 8, &count));
        std::vector<std::string> typeNames;
        for (int i = 0; i < count; ++i)
            typeNames.push_back(types[i].name);
        EXPECT_EQ(typeNames, c.types);
        ASSERT_TRUE(scrinfo_list_anglesystems(info, "ABC", types, 8, &count));
        ASSERT_EQ(count, 2);
        EXPECT_STREQ(types[1].name, "Flexo");
        int values[16];
        count = 0;
        scrinfo_list_resolutions(info, "ABC", "100", values, 16, &count);
        EXPECT_EQ(std::vector<int>(values, values + count), c.resolutions100);
        const char* res = scrinfo_get_resfilename(info, "ABC", c.types[0].c_str(), 2540);
        ASSERT_NE(res, nullptr);
        EXPECT_STREQ(res, c.resFile);
        outputfilter_properties_t of{};
        ASSERT_TRUE(scrinfo_get_outputfilter(info, "ABC", &of));
        EXPECT_EQ(of.filter_off, c.filterOn ? 0 : 1);
        if (c.filterOn) {
            EXPECT_EQ(of.allow_offset_angles, 1);
            EXPECT_EQ(of.allow_flexo_angles, 0);
            EXPECT_DOUBLE_EQ(of.min_nom_ruling_4000, 80.0);
            EXPECT_DOUBLE_EQ(of.max_nom_ruling_4000, 200.0);
        }
        concentric_properties_t back{};
        ASSERT_EQ(scrinfo_get_concentric_properties(info, "ABC", &back), 1);
        EXPECT_DOUBLE_EQ(back.ring_thickness_pix, 2.0);
        EXPECT_DOUBLE_EQ(back.space_thickness_pix, 2.0);
        scrinfo_close(info);
    }
    // No matching optics: refused, and the file written before stays as it was.
    const std::string before = ReadAll(path);
    EXPECT_NE(mgr.Write_DatFile("My Dot", "ABC", "X", 0, "offset", out.str().c_str()), 0);
    EXPECT_NE(Errors().find("No optics available for screen"), std::string::npos);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(ScreenFolder, TemplateAndCustomisedScreenLoads)
{
    TestSupport::writeFile(dir / "scrinfo_t.dat",
                           "[DotName]\nmnem = \"T\"\nname = \"Template\"\norig = X\n[OutputFilter]\nFilter = on\n"
                           "AllowOffsetAngles = 1\nAllowFlexoAngles = 1\nMin_NomRuling4000 = 100\n"
                           "Max_NomRuling4000 = 200\n");
    ASSERT_EQ(mgr.Load_AllScreenSpecs_Template("T", "", dir.str().c_str(), dir.str().c_str(), 0, 300), 0) << Errors();
    EXPECT_STREQ(mgr.GetModifiedDot(), "T");
    EXPECT_STREQ(mgr.GetModifiedDotName(), "Template");
    EXPECT_STREQ(mgr.GetOriginalDot(), "X");
    EXPECT_DOUBLE_EQ(mgr.GetOutputFilter().GetMinRuling(), 100);
    EXPECT_DOUBLE_EQ(mgr.GetOutputFilter().GetMaxRuling(), 200);
    EXPECT_EQ(mgr.GetNumFilteredAngles(), 2); // 4000 ppi: rulings 120, 150 and 100 pass
    ASSERT_EQ(mgr.Load_AllScreenSpecs_Template("T", "", dir.str().c_str(), dir.str().c_str(), 130, 300), 0);
    EXPECT_DOUBLE_EQ(mgr.GetOutputFilter().GetMinRuling(), 130);
    EXPECT_EQ(mgr.GetNumFilteredAngles(), 1);
    EXPECT_NE(mgr.Load_AllScreenSpecs_Template("NONE", "", dir.str().c_str(), dir.str().c_str(), 0, 0), 0);
    EXPECT_NE(Errors().find("The template screen NONE is not found or removed"), std::string::npos);
    EXPECT_EQ(mgr.GetState(), ScrResMgr::kStateEmpty);

    // A customised screen without its own resource file loads from its original dot, warned.
    TestSupport::writeFile(dir / "scrinfo_abc.dat",
                           "[DotName]\nmnem = \"ABC\"\nname = \"My Dot\"\norig = X\n[OpticsTypes]\ntypes = 100\n"
                           "[PPI.100]\n4000 = scr4000ABC.re2\n");
    ASSERT_EQ(mgr.Load_AllScreenSpecs_FromDatabase("ABC", 4000, "100", nullptr, dir.str().c_str(), dir.str().c_str()),
              0)
        << Errors();
    EXPECT_STREQ(mgr.GetModifiedDot(), "ABC");
    EXPECT_STREQ(mgr.GetOriginalDot(), "X");
    EXPECT_TRUE(mgr.ErrorHandler().InWarning());
    EXPECT_NE(mgr.ErrorHandler().GetWarningBuffer().find("Error in verifying custom screen"), std::string::npos);
    EXPECT_EQ(mgr.GetNumFilteredAngles(), 2);
    EXPECT_EQ(mgr.Load_AllScreenSpecs_FromDatabase("", 4000, "100"), -1);
}

// ---- Complete screens --------------------------------------------------------------------------

// No staging folder of a run is left in the folder.
bool NoStagingLeft(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".kovaterm-staging-", 0) == 0)
            return false;
    return true;
}

// A progress function that tells the test it runs and then waits for ever (the test kills it).
int g_progressReport = -1;
int g_progressGate = -1;
void ReportAndWait(int, const char*)
{
    TestSupport::ChildProcess::report(g_progressReport, "working");
    char c;
    while (::read(g_progressGate, &c, 1) > 0) {
    }
}

ScrResMgr* g_interrupted = nullptr;
void InterruptAtOnce(int, const char*)
{
    if (g_interrupted != nullptr)
        g_interrupted->SetTaskInterruptedByUserStatus(1);
}

TEST_F(ScreenFolder, CompleteScreenAllResolutionsAndSkips)
{
    bool failed = true, warned = true;
    ASSERT_EQ(mgr.Write_CompleteScreen("My Dot", "ABC", "X", 0, "", "", nullptr, failed, warned, dir.str().c_str(),
                                       nullptr, out.str().c_str(), out.str().c_str()),
              0)
        << Errors();
    EXPECT_FALSE(failed);
    for (const char* name : {"scr2540ABC.re2", "scr4000ABC.re2", "scr2540ABC_inkjet.re2", "scr4000ABC_inkjet.re2",
                             "X_0_120Dyn_ABC.csb", "X_45_100Dyn_ABC.csb"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    EXPECT_TRUE(NoStagingLeft(out.path()));
    // The 2540 ppi table holds the rows at that resolution.
    EXPECT_EQ(Item(out / "scr2540ABC.re2", "lin_0", "1").substr(0, 4), "120,");

    // Every ruling filtered out: inkjet is skipped with a warning line, type 100 fails.
    TestSupport::TempDir second;
    ASSERT_EQ(Load(4000), 0);
    CFilter none(true, true, 1000, 2000);
    mgr.ApplyScreenFilter(&none);
    testing::internal::CaptureStdout();
    mgr.Write_CompleteScreen("My Dot", "ABC", "X", 4000, "inkjet", "", nullptr, failed, warned, dir.str().c_str(),
                             nullptr, second.str().c_str(), second.str().c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("WARNING: all screen angle/rulings filtered out for Dot:X, Resolution:4000, Optics:inkjet"),
              std::string::npos);
    EXPECT_FALSE(failed);
    mgr.Write_CompleteScreen("My Dot", "ABC", "X", 4000, "100", "", nullptr, failed, warned, dir.str().c_str(), nullptr,
                             second.str().c_str(), second.str().c_str());
    EXPECT_TRUE(failed);
    EXPECT_FALSE(fs::exists(second / "scr4000ABC.re2"));
}

std::vector<std::string> g_progressTexts;
void RecordProgress(int, const char* text)
{
    g_progressTexts.emplace_back(text);
}

// The progress of a complete screen counts the screens written, up to its total: an angle that
// takes the rulings of another ("idem") writes none of its own and counts none.
TEST_F(ScreenFolder, CompleteScreenProgressStaysWithinItsTotal)
{
    TestSupport::writeFile(dir / "scr4000X.re2",
                           "[angles]\nmodulo = 90\nang = 0,15,45\n[lin_0]\nnum = 2\n"
                           "1 = 120,X_0_120,0,0,0,1702,4,0,40\n2 = 150,X_0_150,0,0,0,1702,5,0,40\n"
                           "[lin_15]\nidem = 0\n[lin_45]\nnum = 1\n1 = 100,X_45_100,0,0,0,1702,3,3,40\n");
    g_progressTexts.clear();
    bool failed = true, warned = true;
    ASSERT_EQ(mgr.Write_CompleteScreen("My Dot", "ABC", "X", 4000, "100", "", nullptr, failed, warned,
                                       dir.str().c_str(), nullptr, out.str().c_str(), out.str().c_str(),
                                       RecordProgress),
              0)
        << Errors();
    EXPECT_FALSE(failed);
    std::vector<std::string> generated;
    for (const std::string& text : g_progressTexts)
        if (text.rfind("Screens Generated", 0) == 0)
            generated.push_back(text);
    EXPECT_EQ(generated, (std::vector<std::string>{"Screens Generated: 1/3", "Screens Generated: 2/3",
                                                   "Screens Generated: 3/3"}));
    int tiles = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(out.str()))
        tiles += e.path().extension() == ".csb" ? 1 : 0;
    EXPECT_EQ(tiles, 3);
}

TEST_F(ScreenFolder, CompleteScreenInterruptedKeepsOldScreens)
{
    const std::string oldInfo = "[DotName]\nmnem = \"ABC\"\nname = \"Old\"\n[OpticsTypes]\ntypes = 100\n"
                                "[PPI.100]\n2540 = scr2540ABC.re2\n";
    TestSupport::writeFile(out / "scrinfo_abc.dat", oldInfo);
    TestSupport::writeFile(out / "scr2540ABC.re2", kTable);
    g_interrupted = &mgr;
    bool failed = false, warned = false;
    testing::internal::CaptureStdout();
    const int rc = mgr.Write_CompleteScreen("My Dot", "ABC", "X", 2540, "100", "", nullptr, failed, warned,
                                            dir.str().c_str(), nullptr, out.str().c_str(), out.str().c_str(),
                                            InterruptAtOnce);
    const std::string printed = testing::internal::GetCapturedStdout();
    g_interrupted = nullptr;
    EXPECT_EQ(rc, 999);
    EXPECT_NE(printed.find("Operation Interrupted By User"), std::string::npos);
    EXPECT_EQ(mgr.GetTaskInterruptedByUserStatus(), 0);
    EXPECT_EQ(ReadAll(out / "scrinfo_abc.dat"), oldInfo);
    EXPECT_EQ(ReadAll(out / "scr2540ABC.re2"), kTable);
    EXPECT_FALSE(fs::exists(out / "X_0_120Dyn_ABC.csb"));
    EXPECT_TRUE(NoStagingLeft(out.path()));
    // A set-up failure (unknown original dot) touches nothing either.
    mgr.ErrorHandler().ClearErrors();
    mgr.Write_CompleteScreen("My Dot", "ABC", "NODOT", 2540, "100", "", nullptr, failed, warned, dir.str().c_str(),
                             nullptr, out.str().c_str(), out.str().c_str());
    EXPECT_TRUE(failed);
    EXPECT_NE(Errors().find("The original dot NODOT is not found or removed for screen ABC [My Dot]"),
              std::string::npos);
    EXPECT_EQ(ReadAll(out / "scr2540ABC.re2"), kTable);
}

TEST_F(ScreenFolder, ExportScreenListGolden)
{
    TestSupport::writeFile(out / "old_abc.psc", "old");
    TestSupport::writeFile(out / "other.psc", "keep");
    fs::create_directory(out / "folder_ABC.psc");
    bool failed = true, warned = true;
    // An empty dot or one with a separator deletes nothing.
    for (const char* dot : {"", "..", "a/b"}) {
        EXPECT_EQ(mgr.Export_CompleteScreen("My Dot", dot, "X", failed, warned, dir.str().c_str(), nullptr, nullptr,
                                            out.str().c_str()),
                  0);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(fs::exists(out / "old_abc.psc"));
    }
    mgr.ErrorHandler().ClearErrors();
    ASSERT_EQ(mgr.Export_CompleteScreen("My Dot", "ABC", "X", failed, warned, dir.str().c_str(), nullptr, nullptr,
                                        out.str().c_str()),
              0);
    EXPECT_FALSE(failed) << Errors();
    EXPECT_FALSE(warned);
    EXPECT_EQ(ReadAll(out / "ScreenList_ABC.dat"), "PS Screen Tiles List for screen ABC\n"
                                                   "Screen Name: My Dot\n"
                                                   "Original dot=X\n"
                                                   "Number of Angles: 2\n"
                                                   "\n[0]\nNumber of rulings: 2\n"
                                                   "120 : X_0_120Dyn_ABC.PSC\n"
                                                   "150 : X_0_150Dyn_ABC.PSC\n"
                                                   "\n[45]\nNumber of rulings: 1\n"
                                                   "100 : X_45_100Dyn_ABC.PSC\n");
    EXPECT_FALSE(fs::exists(out / "old_abc.psc"));
    EXPECT_TRUE(fs::exists(out / "other.psc"));
    EXPECT_TRUE(fs::is_directory(out / "folder_ABC.psc"));
    EXPECT_TRUE(fs::exists(out / "X_45_100Dyn_ABC.PSC"));
}

TEST_F(ScreenFolder, ExportOfTheDemoDot)
{
    // The demo dot: dynamic and static rows, and an "idem" angle that gets no section.
    const std::string demo = (TestSupport::dataDir() / "screens").string() + "/";
    bool failed = true, warned = true;
    ASSERT_EQ(mgr.Export_CompleteScreen("Demo", "DEMO", "C", failed, warned, demo.c_str(), nullptr, nullptr,
                                        out.str().c_str()),
              0);
    EXPECT_FALSE(failed) << Errors();
    EXPECT_EQ(ReadAll(out / "ScreenList_DEMO.dat"), "PS Screen Tiles List for screen DEMO\n"
                                                    "Screen Name: Demo\n"
                                                    "Original dot=C\n"
                                                    "Number of Angles: 4\n"
                                                    "\n[0]\nNumber of rulings: 3\n"
                                                    "120 : C4000_0_120Dyn_DEMO.PSC\n"
                                                    "130 : C4000_0_130Dyn_DEMO.PSC\n"
                                                    "148 : C4000_0_148_DEMO.PSC\n"
                                                    "\n[15]\nNumber of rulings: 2\n"
                                                    "114 : C4000_15_114Dyn_DEMO.PSC\n"
                                                    "149 : C4000_15_149_DEMO.PSC\n"
                                                    "\n[45]\nNumber of rulings: 2\n"
                                                    "127 : C4000_45_127Dyn_DEMO.PSC\n"
                                                    "149 : C4000_45_149_DEMO.PSC\n");
}

TEST_F(ScreenFolder, FlaggedEntriesLeftOutOnRequest)
{
    // A highlight transition point too large for the 150 lpi row only (236 lpi at 4000 ppi).
    std::string original;
    const std::string fx = (TestSupport::dataDir() / "screens" / "effects").string() + "/";
    ASSERT_EQ(mgr.getEffectGroup().LoadEffectParametersFromPath(fx.c_str(), "scrtav", original), 0) << Errors();
    quillon_properties_t q = *mgr.GetQuillonProperties();
    q.mindot = 26;
    mgr.SetQuillonProperties(&q);
    for (const bool writeFlagged : {true, false}) {
        SCOPED_TRACE(writeFlagged);
        TestSupport::TempDir target;
        mgr.SetWriteFlaggedScreens(writeFlagged);
        bool failed = true, warned = false;
        ASSERT_EQ(mgr.Write_CompleteScreen("My Dot", "ABC", "X", 2540, "100", "", nullptr, failed, warned,
                                           dir.str().c_str(), nullptr, target.str().c_str(), target.str().c_str()),
                  0)
            << Errors();
        EXPECT_FALSE(failed);
        EXPECT_TRUE(warned);
        const fs::path table = target / "scr2540ABC.re2";
        EXPECT_EQ(Item(table, "lin_0", "num"), writeFlagged ? "2" : "1");
        EXPECT_EQ(Item(table, "lin_0", "1").substr(0, 4), "120,");
        EXPECT_EQ(fs::exists(target / "X_0_150Dyn_ABC.csb"), writeFlagged);
        EXPECT_TRUE(fs::exists(target / "X_0_120Dyn_ABC.csb"));
    }
}

TEST_F(ScreenFolder, CompleteScreenOfACatalogueScreen)
{
    // The demo dot with the demo catalogue (one Concentric screen on "C") as the screens folder.
    for (const fs::directory_entry& e : fs::directory_iterator(TestSupport::dataDir() / "screens"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::copy_file(TestSupport::dataDir() / "screens" / "effects" / "SCR_GENDB.sdb", dir / "SCR_GENDB.sdb");
    Screening::SCRScreensContainer::initScreensContainer(dir.str().c_str());
    CScreenGenDB& db = GBL_ScreenGenDB();
    int required = 0;
    ASSERT_EQ(db.UpdateScreenDBFromSDBFile(kDBUpdateMode_AllowChange | kDBUpdateMode_AllowRemoval, false, required,
                                           (dir / "SCR_GENDB.sdb").c_str(), dir.str().c_str(), "SCR_GENDB.dat"),
              0)
        << db.GetErrorBuffer();
    ASSERT_FALSE(db.Priv().records.empty());
    // List files carry no screen codes: the record gets its code as an installation gives it.
    std::strcpy(db.Priv().records.begin()->second.screenCode, "QVCON2");
    const screengendatarecord record = db.Priv().records.begin()->second;
    screengendatakey key;
    ASSERT_EQ(db.GetScreenGenDBKey(record.keyIdent, key), 0);
    mgr.SetWriteFlaggedScreens(true);
    ASSERT_EQ(mgr.Write_CompleteScreen_FromScreenDB("", key, record, out.str().c_str(), nullptr), 0) << Errors();
    EXPECT_TRUE(mgr.GetWriteFlaggedScreens());
    EXPECT_STREQ(mgr.GetModifiedDot(), "QVCON2");
    EXPECT_STREQ(mgr.GetModifiedDotName(), record.longName);
    const fs::path info = out / "scrinfo_qvcon2.dat";
    EXPECT_EQ(Item(info, "DotName", "orig"), "C");
    EXPECT_NE(Item(info, "Concentric", "RingThickness_pix"), "<none>");
    EXPECT_EQ(Item(info, "PPI.100", "4000"), "scr4000QVCON2.re2");
    EXPECT_TRUE(fs::exists(out / "scr4000QVCON2.re2"));
    EXPECT_TRUE(fs::exists(out / "C4000_0_148_QVCON2.CSB"));

    // An entry naming the catalogue screen builds the classic dot's screen (a dynamic row and a
    // static tile) with the catalogue screen's effects.
    for (const double ruling : {120.0, 148.0}) {
        screntry entry{};
        std::strcpy(entry.screenDBCode, "QVCON2");
        entry.nominalRuling = ruling;
        Vindral tile(&mgr.ErrorHandler());
        CEffectGroup effects(&mgr.ErrorHandler());
        EXPECT_EQ(mgr.GetOriginalScreen_FromScreenDB(&entry, &tile, &effects), 0) << Errors();
        EXPECT_GE(tile.getStatus(), Ssb::kStatusFilled);
        EXPECT_TRUE(effects.HasAnEffect());
    }
    Screening::SCRScreensContainer::initScreensContainer("");
}

// ---- Dynamic cells ------------------------------------------------------------------------------

TEST_F(ScreenFolder, DynamicCellBranches)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    CMorvilex cell(&mgr.ErrorHandler());
    cell.SetDefaults();
    ASSERT_NE(cell.SetMorvilexABMN(1, "", 0, 30, 0, 5), CMorvilex::kInvalid);
    ASSERT_EQ(mgr.SetMorvilexProperties(&cell), 0);
    ASSERT_TRUE(mgr.IsMorvilex());
    struct Case {
        const char* what;
        bool dynamicEntry;
        int expectedB; // 0: nothing built
    };
    for (const Case& c : {Case{"dynamic entry beats a valid cell", true, 40}, Case{"cell from A, B, M, N", false, 30}}) {
        SCOPED_TRACE(c.what);
        screntry entry = *mgr.GetFilteredScrEntry(0, 0, nullptr);
        if (!c.dynamicEntry) {
            entry.dynamic = 0;
            std::strcpy(entry.tileFileName, "absent.csb");
        }
        Vindral tile(&mgr.ErrorHandler());
        ASSERT_EQ(mgr.GenerateCustomScreen(&tile, &entry, 2540, -1, -1), 0) << Errors();
        EXPECT_EQ(tile.getB(), c.expectedB);
    }
    // The static branch builds nothing and reports nothing for a CSB name of at most one
    // character (a one-character name alone never makes a valid cell).
    CMorvilex single(&mgr.ErrorHandler());
    single.SetDefaults();
    EXPECT_EQ(single.SetMorvilexCSB("x"), CMorvilex::kInvalid);
    for (const CMorvilex* c : {&single, &cell}) {
        screntry entry{};
        Vindral tile(&mgr.ErrorHandler());
        EXPECT_EQ(mgr.GetOriginalScreen_CreateOriginalDotFromMorvilex_Static(&entry, &tile, c), 0);
        EXPECT_FALSE(mgr.ErrorHandler().InError());
        EXPECT_LT(tile.getStatus(), Ssb::kStatusInitialised);
    }
}

TEST_F(ScreenFolder, DynamicCellBitmapRestoresTheManager)
{
    advanced_parameters_t advanced = *mgr.GetAdvancedProperties();
    advanced.max_angle_fault_deg = 3.0;
    mgr.SetAdvancedProperties(&advanced);
    CMorvilex good(&mgr.ErrorHandler());
    good.SetDefaults();
    ASSERT_NE(good.SetMorvilexABMN(1, "", 0, 24, 0, 4), CMorvilex::kInvalid);
    int rows = 8, columns = 6, multi = -1, count = 0;
    unsigned short* bitmap = nullptr;
    ASSERT_EQ(mgr.GetMorvilexScreenBitmap(&good, 4000, rows, columns, &multi, &count, &bitmap), 0) << Errors();
    EXPECT_EQ(multi, 0);
    EXPECT_EQ(count, 48);
    EXPECT_EQ(good.GetMaxLevel(), 65535);
    ASSERT_NE(bitmap, nullptr);
    std::free(bitmap);
    EXPECT_FALSE(mgr.IsMorvilex());
    EXPECT_EQ(mgr.GetAdvancedProperties()->min_super_size_cell_dot, advanced.min_super_size_cell_dot);

    // A failing cell: the manager's cell and parameters come back as well, no bitmap.
    CMorvilex kept(&mgr.ErrorHandler());
    kept.SetDefaults();
    ASSERT_NE(kept.SetMorvilexABMN(1, "", 0, 30, 0, 5), CMorvilex::kInvalid);
    mgr.SetMorvilexProperties(&kept);
    CMorvilex bad(&mgr.ErrorHandler());
    bad.SetDefaults();
    ASSERT_NE(bad.SetMorvilexCSB((dir / "missing.csb").c_str()), CMorvilex::kInvalid);
    bitmap = nullptr;
    EXPECT_NE(mgr.GetMorvilexScreenBitmap(&bad, 4000, rows, columns, &multi, &count, &bitmap), 0);
    EXPECT_EQ(bitmap, nullptr);
    ASSERT_TRUE(mgr.IsMorvilex());
    int A = 0, B = 0, M = 0, N = 0;
    mgr.GetMorvilexProperties()->GetCellProps(A, B, M, N);
    EXPECT_EQ(B, 30);
    EXPECT_EQ(mgr.GetAdvancedProperties()->min_super_size_cell_dot, advanced.min_super_size_cell_dot);
    EXPECT_DOUBLE_EQ(mgr.GetAdvancedProperties()->max_angle_fault_deg, 3.0);
    mgr.ErrorHandler().ClearErrors();
    EXPECT_EQ(mgr.GetMorvilexScreenBitmap(nullptr, 4000, rows, columns, &multi, &count, &bitmap), -1);
}

// ---- Preview data ------------------------------------------------------------------------------

TEST_F(ScreenFolder, PreviewDataPacking)
{
    struct Case {
        const char* what;
        std::vector<int> flips; // one flip per pixel of the 2 x 2 tile, -1 none
        std::vector<unsigned> expected;
    };
    const Case cases[] = {
        {"rising", {5, 6, 7, 8}, {6, 0, 7, 0, 8, 0, 9, 0}},
        {"falling", {8, 7, 6, 5}, {9, 8, 7, 6, 0}},
        {"5 then 3", {5, 3, 9, 9}, {6, 4, 0, 10, 0, 10, 0}},
        {"3 then 5", {3, 5, 1, 1}, {4, 0, 6, 2, 0, 2, 0}},
        {"pixel without thresholds", {5, -1, 3, 3}, {6, 0xFFFFFFFFu, 4, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vindral tile(&mgr.ErrorHandler());
        ASSERT_EQ(tile.Init(0, 2, 0, 1, 255, 1), 0);
        ASSERT_EQ(tile.AllocateFlips(), 0);
        for (int k = 0; k < 4; ++k) {
            if (c.flips[k] >= 0) {
                ASSERT_EQ(tile.UpdateFlips(k / 2, k % 2, c.flips[k], 1), 0);
            }
        }
        int rows = 5, columns = 5, levels = 255, multi = -1, count = 0;
        int* data = nullptr;
        ASSERT_EQ(mgr.FillDataPerforatedScreen(nullptr, &tile, rows, columns, 1, levels, &multi, &count, &data), 0)
            << Errors();
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(columns, 2);
        EXPECT_EQ(multi, 1);
        const std::vector<unsigned> got(reinterpret_cast<unsigned*>(data), reinterpret_cast<unsigned*>(data) + count);
        EXPECT_EQ(got, c.expected);
        std::free(data);
    }
    // Single thresholds in mapped mode: columns -2 at 255 levels are 512 columns.
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    {
        int rows = 4, columns = 4, levels = 0, multi = -1, count = 0;
        int* data = nullptr;
        EXPECT_EQ(mgr.GetCsbData(0, 0, 2540, rows, columns, 0, levels, &multi, &count, &data, true), -1);
        EXPECT_NE(Errors().find("PeforatedScreen not created"), std::string::npos);
        EXPECT_EQ(mgr.GetCsbData(9, 0, 2540, rows, columns, 0, levels, &multi, &count, &data, false), -1);
        EXPECT_NE(Errors().find("Innvalid Angle or Ruling index"), std::string::npos);
        mgr.ErrorHandler().ClearErrors();
        ASSERT_EQ(mgr.GetCsbData(0, 0, 2540, rows, columns, 1, levels, &multi, &count, &data, false), 0) << Errors();
        EXPECT_EQ(rows, 40); // full tile: A + B
        EXPECT_EQ(levels, 4095);
        EXPECT_EQ(count, 1600);
        std::free(data);
        ASSERT_EQ(mgr.GetCsbData(0, 0, 2540, rows, columns, 1, levels, &multi, &count, &data, true), 0);
        std::free(data);
    }
    screntry entry = *mgr.GetFilteredScrEntry(0, 0, nullptr);
    Vindral tile(&mgr.ErrorHandler());
    ASSERT_EQ(mgr.GenerateCustomScreen(&tile, &entry, 2540, 0, 0), 0) << Errors();
    int rows = 1, columns = -2, levels = 255, multi = -1, count = 0;
    int* data = nullptr;
    ASSERT_EQ(mgr.FillDataPerforatedScreen(&entry, &tile, rows, columns, 0, levels, &multi, &count, &data), 0);
    EXPECT_EQ(columns, 512);
    EXPECT_EQ(count, 512);
    EXPECT_EQ(multi, 0);
    // Column 40 maps onto column 0 of the 40-pixel tile: scaled 4095 -> 255 levels, plus one.
    const int thr = tile.Pixel(0, 0)->thr;
    EXPECT_EQ(static_cast<unsigned>(data[0]), static_cast<unsigned>(thr * 255 / 4095 + 1));
    EXPECT_EQ(data[40], data[0]);
    std::free(data);
}

// ---- Generation entry points -------------------------------------------------------------------

std::string DefaultParameterText()
{
    scrparams params{};
    scrinfo_get_default_advanced_parameters(&params.advanced);
    screengendatarecord record;
    const int n = CScreenGenDB::ScreenParams2ScreenGenDBParameters(&params, CFilter(), &record, nullptr);
    std::string text = "DB:[" + std::to_string(n) + ";";
    for (int i = 0; i < n; ++i)
        text += NumberText::format("%.5f;", record.parameters[i]);
    return text + "]";
}

TEST_F(ScreenFolder, GenerateScreenWithEffects)
{
    std::string error;
    struct Case {
        const char* text;
        int result;
    };
    for (const Case& c : {Case{"DB:[2;1;2]", -1}, Case{"DB:[", -1}, Case{"DB:[70;1;2;3]", -1}, Case{"3;1;2", -1},
                          Case{"DB:[3;1;x;3;]", -1}}) {
        EXPECT_EQ(generateScreenWithEffects("ABC", "My Dot", "X", c.text, true, true, 0, 0, "", dir.str(), out.str(), 0,
                                            error),
                  c.result)
            << c.text;
        EXPECT_EQ(error, ";");
    }
    EXPECT_EQ(generateScreenWithEffects(std::string(70, 'a'), "n", "X", DefaultParameterText(), true, true, 0, 0, "",
                                        dir.str(), out.str(), 0, error),
              -1);

    TestSupport::TempDir logs;
    EnvScope logPath("SCREENGEN_LOGFILEPATH", logs.str().c_str());
    EnvScope level("SCREENGEN_LOGDBGLVL", "2");
    const std::string text = DefaultParameterText();
    testing::internal::CaptureStdout();
    const int rc = generateScreenWithEffects("ABC", "My Dot", "X", text.substr(4), true, true, 0, 0, "", dir.str(),
                                             out.str(), 0, error);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << error;
    EXPECT_EQ(error, ";");
    EXPECT_NE(printed.find("ScreenOK.\n"), std::string::npos);
    EXPECT_NE(printed.find("Basic Screen Database Folder"), std::string::npos); // level 2 from the variable
    EXPECT_TRUE(fs::exists(out / "scrinfo_abc.dat"));
    EXPECT_TRUE(fs::exists(out / "scr4000ABC.re2"));
    fs::path log;
    for (const fs::directory_entry& e : fs::directory_iterator(logs.str()))
        if (e.path().filename().string().find("LOG_ABC.txt") != std::string::npos)
            log = e.path();
    ASSERT_FALSE(log.empty());
    // The progress goes to the run's log, never as lines of its own on standard output, and
    // counts the screens written one by one up to its total: one per tile file.
    std::istringstream printedLines(printed);
    for (std::string line; std::getline(printedLines, line);)
        EXPECT_NE(line.rfind("Screens Generated", 0), 0u) << line;
    std::vector<int> done;
    int total = -1;
    std::ifstream logText(log);
    for (std::string line; std::getline(logText, line);) {
        int d = 0, t = 0;
        if (std::sscanf(line.c_str(), "Screens Generated: %d/%d", &d, &t) == 2) {
            done.push_back(d);
            EXPECT_TRUE(total == -1 || total == t) << line;
            total = t;
        }
    }
    int tiles = 0;
    std::string names;
    for (const fs::directory_entry& e : fs::directory_iterator(out.str())) {
        tiles += e.path().extension() == ".CSB" ? 1 : 0;
        names += e.path().filename().string() + " ";
    }
    ASSERT_GT(tiles, 0) << names;
    EXPECT_EQ(total, tiles);
    ASSERT_EQ(static_cast<int>(done.size()), tiles);
    for (int i = 0; i < tiles; ++i)
        EXPECT_EQ(done[static_cast<size_t>(i)], i + 1);

    // An information file that cannot be written fails the run with its text.
    fs::remove_all(out / "scrinfo_abc.dat");
    fs::create_directory(out / "scrinfo_abc.dat");
    testing::internal::CaptureStdout();
    EXPECT_NE(generateScreenWithEffects("ABC", "My Dot", "X", text, true, true, 0, 0, "", dir.str(), out.str(), 0, error),
              0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(error.find("Error in Write_DatFile()"), std::string::npos) << error;

    // Every ruling filtered out: some screens failed, result 1000, no information file.
    TestSupport::TempDir third;
    testing::internal::CaptureStdout();
    EXPECT_EQ(generateScreenWithEffects("ABC", "My Dot", "X", text, true, true, 1000, 2000, "", dir.str(), third.str(),
                                        0, error),
              1000);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(error.find("Failed to generate some screen angles/rulings"), std::string::npos);
    EXPECT_FALSE(fs::exists(third / "scrinfo_abc.dat"));

    // Removing: a dot that could name other files is refused before anything is deleted.
    EXPECT_EQ(removeScreenWithEffects(out.str(), "", 0, error), -1);
    EXPECT_EQ(removeScreenWithEffects(out.str(), "../x", 0, error), -1);
    EXPECT_TRUE(fs::exists(out / "scr4000ABC.re2"));
}

// ---- Environment and debug outputs -------------------------------------------------------------

std::vector<std::string> Lines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ScreenFolder, PostScriptTileBesideTheCustomisedTile)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    const std::string folder = out.str();
    const std::string prefix = (out / "ps_").string();
    EnvScope ps("KOVATERM_EXPORTPSTYPE16", prefix.c_str());
    struct Case {
        int viewMode;
        const char* dot;
    };
    for (const Case& c : {Case{0, "X"}, Case{1, "c"}}) {
        SCOPED_TRACE(c.dot);
        // In view mode the customised tile made before is the original screen, read under the
        // entry's tile name from the screen folder.
        screntry entry = *mgr.GetFilteredScrEntry(0, 0, nullptr);
        if (c.viewMode != 0) {
            fs::copy_file(out / "X_0_120Dyn_ABC.csb", dir / "X_0_120Dyn_ABC.csb");
            std::strcpy(entry.tileFileName, "X_0_120Dyn_ABC.csb");
        }
        mgr.SetCustomscreenViewMode(c.viewMode);
        const std::string code = c.viewMode != 0 ? "VIEW" : "ABC";
        const std::string file = ScrResMgr::CustomizedScreenFileName(code.c_str(), entry, "");
        ASSERT_EQ(mgr.WriteCustomizedScreen(code, &entry, 2540, "", &folder, nullptr), 0) << Errors();
        // "<value of the variable><customised file name without its extension>.psc"
        const fs::path psc = out / ("ps_" + file.substr(0, file.rfind('.')) + ".psc");
        ASSERT_TRUE(fs::exists(psc)) << psc;
        if (c.viewMode == 0) {
            EXPECT_EQ(psc.filename(), "ps_X_0_120Dyn_ABC.psc");
        }
        EXPECT_TRUE(fs::exists(out / file));
        const std::string text = ReadAll(psc);
        EXPECT_NE(text.find("/SpotFunction=\"" + std::string(c.dot) + "\"\n"), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find(NumberText::format("/NumCells=\"%d %d\"\n", entry.M, entry.N)), std::string::npos);
        EXPECT_NE(text.find(NumberText::format("/Size1=\"%d %d\"\n", entry.B, entry.B)), std::string::npos);
    }
    mgr.SetCustomscreenViewMode(0);

    // A PostScript file that cannot be made fails the write and keeps the name off the written list.
    screntry entry = *mgr.GetFilteredScrEntry(1, 0, nullptr);
    {
        EnvScope missing("KOVATERM_EXPORTPSTYPE16", (out / "no" / "such" / "p_").string().c_str());
        mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3);
        EXPECT_NE(mgr.WriteCustomizedScreen("DEF", &entry, 2540, "", &folder, nullptr), 0);
        EXPECT_NE(
            Errors().find("ERROR-APPEND (ScrResMgr::WriteCustomizedScreen): Error in origscreen.OutPSTirrano()"),
            std::string::npos)
            << Errors();
        mgr.ErrorHandler().ClearErrors();
    }
    EnvScope none("KOVATERM_EXPORTPSTYPE16", nullptr);
    fs::remove(out / "X_45_100Dyn_DEF.csb");
    ASSERT_EQ(mgr.WriteCustomizedScreen("DEF", &entry, 2540, "", &folder, nullptr), 0) << Errors();
    EXPECT_TRUE(fs::exists(out / "X_45_100Dyn_DEF.csb"));
}

TEST_F(ScreenFolder, ScreenDumpAboveDebugLevelThree)
{
    ASSERT_EQ(Load(2540), 0) << Errors();
    Filter(nullptr);
    EnvScope tmp("TMPDIR", out.str().c_str());
    struct Case {
        int filtered, debug;
        bool dump;
    };
    for (const Case& c : {Case{0, 3, false}, Case{0, 4, true}, Case{1, 4, true}, Case{1, 6, true}}) {
        SCOPED_TRACE(c.debug);
        for (const fs::directory_entry& e : fs::directory_iterator(out.str()))
            fs::remove(e.path());
        screntry entry = *mgr.GetFilteredScrEntry(c.filtered, 0, nullptr);
        Vindral tile(&mgr.ErrorHandler());
        ASSERT_EQ(mgr.GenerateCustomScreen(&tile, &entry, 2540, -1, -1), 0) << Errors();
        mgr.ErrorHandler().SetDebugLevel(c.debug, 1, 1, 3);
        int rows = 0, columns = 0, levels = 255, multi = -1, count = 0;
        int* data = nullptr;
        testing::internal::CaptureStdout();
        ASSERT_EQ(mgr.FillDataPerforatedScreen(&entry, &tile, rows, columns, 1, levels, &multi, &count, &data), 0);
        const std::string printed = testing::internal::GetCapturedStdout();
        mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3);
        const std::vector<int> values(data, data + count);
        std::free(data);
        const std::string name = NumberText::format("X_%.0fdeg_%.0flpi.csv", tile.getAngle(), tile.getRuling());
        const fs::path path = out / name;
        EXPECT_EQ(fs::exists(path), c.dump);
        EXPECT_EQ(printed.find("Screen dump output file: " + out.str() + "/" + name + "\n") != std::string::npos,
                  c.dump)
            << printed.substr(0, 300);
        if (!c.dump)
            continue;
        const int A = entry.A, B = entry.B;
        // Above level 5 the dump covers the whole repeat of the tile: (A² + B²) / gcd(A, B) pixels.
        int g = A, h = B;
        while (h != 0) {
            const int r = g % h;
            g = h;
            h = r;
        }
        const int size = c.debug > 5 ? (A * A + B * B) / g : A + B;
        const std::vector<std::string> lines = Lines(path);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(size + 4));
        EXPECT_EQ(lines[0], std::string("CSB File Name,") + entry.tileFileName);
        EXPECT_EQ(lines[1], NumberText::format("Dotshape,X,%d,Angle,%f,Ruling,%f,at 2540 PPI", tile.getDotCode(),
                                               tile.getAngle(), tile.getRuling()));
        EXPECT_EQ(lines[2], NumberText::format("A,%d,B,%d,M,%d,N,%d,maxlevel,255,4095", A, B, entry.M, entry.N));
        EXPECT_EQ(lines[3], NumberText::format("nrows,%d,ncols,%d", size, size));
        // Each row: its number, then the scaled thresholds, the same values the preview data holds
        // for the full tile; from level 5 each pixel is first mapped into the tile.
        ASSERT_EQ(rows, A + B);
        for (int i = 0; i < size; ++i) {
            std::string expected = std::to_string(i);
            for (int j = 0; j < size; ++j) {
                int v = i, w = j;
                if (c.debug >= 5)
                    tile.Normalise_fast(v, w);
                expected += "," + std::to_string(static_cast<unsigned>(values[v * (A + B) + w]));
            }
            ASSERT_EQ(lines[4 + i], expected) << i;
        }
    }

    // From level 5 a multi-threshold tile shows the number of thresholds of each pixel.
    for (const fs::directory_entry& e : fs::directory_iterator(out.str()))
        fs::remove(e.path());
    Vindral tile(&mgr.ErrorHandler());
    ASSERT_EQ(tile.Init(0, 2, 0, 1, 255, 1), 0);
    ASSERT_EQ(tile.AllocateFlips(), 0);
    ASSERT_EQ(tile.UpdateFlips(0, 0, 5, 1), 0);
    ASSERT_EQ(tile.UpdateFlips(0, 1, 3, 1), 0);
    ASSERT_EQ(tile.UpdateFlips(0, 1, 7, -1), 0);
    ASSERT_EQ(tile.UpdateFlips(1, 0, 4, 1), 0);
    mgr.ErrorHandler().SetDebugLevel(5, 1, 1, 3);
    int rows = 0, columns = 0, levels = 255, multi = -1, count = 0;
    int* data = nullptr;
    testing::internal::CaptureStdout();
    ASSERT_EQ(mgr.FillDataPerforatedScreen(nullptr, &tile, rows, columns, 1, levels, &multi, &count, &data), 0);
    testing::internal::GetCapturedStdout();
    mgr.ErrorHandler().SetDebugLevel(0, 1, 1, 3);
    std::free(data);
    EXPECT_EQ(multi, 1);
    std::vector<fs::path> dumps;
    for (const fs::directory_entry& e : fs::directory_iterator(out.str()))
        dumps.push_back(e.path());
    ASSERT_EQ(dumps.size(), 1u);
    const std::vector<std::string> lines = Lines(dumps[0]);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "CSB File Name,");
    EXPECT_EQ(lines[3], "nrows,2,ncols,2");
    EXPECT_EQ(lines[4], "0,1,2");
    EXPECT_EQ(lines[5], "1,1,0");
}

} // namespace

// Two processes write the complete screen of one dot into one folder at the same time, ten runs
// each: every run completes, and the folder ends with the whole screen and no staging folder.
TEST_F(ScreenFolder, TwoProcessesWritingOneDotBothComplete)
{
    constexpr int kRuns = 10;
    const std::string start = (out / "start").string();
    TestSupport::writeFile(start, "");
    const int gate = ::open(start.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(gate, 0);
    ASSERT_EQ(::flock(gate, LOCK_EX), 0);
    const std::string source = dir.str(), target = out.str();
    std::vector<TestSupport::ChildProcess> writers;
    for (int w = 0; w < 2; ++w)
        writers.push_back(TestSupport::ChildProcess::fork([&](int report) {
            ::close(gate); // the test's exclusive hold stays with the test
            const int wait = ::open(start.c_str(), O_RDONLY | O_CLOEXEC);
            TestSupport::ChildProcess::report(report, "ready");
            if (wait < 0 || ::flock(wait, LOCK_SH) != 0)
                return 2;
            for (int run = 0; run < kRuns; ++run) {
                CQN_ErrorHandler errors("TEST");
                ScrResMgr writer(&errors);
                bool failed = true, warned = true;
                const int rc = writer.Write_CompleteScreen("My Dot", "ABC", "X", 0, "", "", nullptr, failed, warned,
                                                           source.c_str(), nullptr, target.c_str(), target.c_str());
                std::string text = writer.ErrorHandler().GetErrorBuffer();
                for (char& c : text)
                    c = c == '\n' ? ' ' : c;
                TestSupport::ChildProcess::report(report, std::to_string(rc) + " " + (failed ? "failed " : "done ") +
                                                              text);
            }
            return 0;
        }));
    for (auto& w : writers) {
        std::string line;
        ASSERT_TRUE(w.readLine(line));
        ASSERT_EQ(line, "ready");
    }
    ::close(gate);
    for (auto& w : writers) {
        for (int run = 0; run < kRuns; ++run) {
            std::string line;
            ASSERT_TRUE(w.readLine(line, std::chrono::seconds(120)));
            EXPECT_EQ(line.rfind("0 done", 0), 0u) << line;
        }
        EXPECT_TRUE(w.wait(std::chrono::seconds(60)).exited);
    }
    for (const char* name : {"scr2540ABC.re2", "scr4000ABC.re2", "scr2540ABC_inkjet.re2", "scr4000ABC_inkjet.re2",
                             "X_0_120Dyn_ABC.csb", "X_45_100Dyn_ABC.csb"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    EXPECT_TRUE(NoStagingLeft(out.path()));
}

// The regular files of a folder by name, with their bytes; the runs' own lock and staging entries
// left out.
std::map<std::string, std::string> ScreenFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.rfind(".kovaterm-", 0) != 0)
            files[name] = ReadAll(e.path());
    }
    return files;
}

// Runs of one dot into one folder take turns, across processes: while a run is at work its turn
// is held, and a run that starts meanwhile waits for it, so the screens kept are those of the
// later run, every file as that run alone writes it. The two runs make the same files from other
// rows (other tiles under the same names), so a mix of the two would show.
TEST_F(ScreenFolder, RunsOfOneDotIntoOneFolderTakeTurns)
{
    TestSupport::TempDir otherSource, reference;
    const char* const otherTable = "[angles]\nmodulo = 90\nang = 0,45\n[lin_0]\nnum = 2\n"
                                   "1 = 120,X_0_120,0,0,0,1702,5,0,42\n2 = 150,X_0_150,0,0,0,1702,6,0,42\n"
                                   "[lin_45]\nnum = 1\n1 = 100,X_45_100,0,0,0,1702,4,4,42\n";
    TestSupport::writeFile(otherSource / "scrinfo_x.dat", kInfo);
    for (const char* name : {"scr2540X.re2", "scr4000X.re2", "scr2540X_inkjet.re2", "scr4000X_inkjet.re2"})
        TestSupport::writeFile(otherSource / name, otherTable);
    auto run = [](const std::string& source, const std::string& target, ScrResMgr::ProgressCallback progress) {
        CQN_ErrorHandler errors("TEST");
        ScrResMgr writer(&errors);
        bool failed = true, warned = true;
        const int rc = writer.Write_CompleteScreen("My Dot", "ABC", "X", 0, "", "", nullptr, failed, warned,
                                                   source.c_str(), nullptr, target.c_str(), target.c_str(), progress);
        return rc != 0 ? rc : failed ? -1 : 0;
    };
    ASSERT_EQ(run(otherSource.str(), reference.str(), nullptr), 0);
    const std::map<std::string, std::string> later = ScreenFiles(reference.path());
    ASSERT_EQ(later.size(), 7u); // four resource files, three tiles
    ASSERT_EQ(run(dir.str(), out.str(), nullptr), 0);
    ASSERT_NE(ScreenFiles(out.path()), later); // the two runs differ in every tile

    const std::string source = dir.str(), target = out.str(), laterSource = otherSource.str();
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    TestSupport::ChildProcess first = TestSupport::ChildProcess::fork([&](int report) {
        ::close(gate[1]);
        g_progressReport = report;
        g_progressGate = gate[0];
        const int rc = run(source, target, ReportAndWait);
        TestSupport::ChildProcess::report(report, "first " + std::to_string(rc));
        return 0;
    });
    ::close(gate[0]);
    std::string line;
    ASSERT_TRUE(first.readLine(line));
    ASSERT_EQ(line, "working");
    // The first run, held at its first screen, holds the dot's turn in the folder.
    const flock_handle probe = flock_get((out / ".kovaterm-ABC.lock").c_str());
    EXPECT_EQ(probe, 0) << "the run at work does not hold the dot's lock";
    flock_free(probe);
    TestSupport::ChildProcess second = TestSupport::ChildProcess::fork([&](int report) {
        ::close(gate[1]);
        TestSupport::ChildProcess::report(report, "starting");
        const int rc = run(laterSource, target, nullptr);
        TestSupport::ChildProcess::report(report, "second " + std::to_string(rc));
        return 0;
    });
    ASSERT_TRUE(second.readLine(line));
    ASSERT_EQ(line, "starting");
    ::close(gate[1]); // the first run goes on
    do {
        ASSERT_TRUE(first.readLine(line, std::chrono::seconds(60)));
    } while (line == "working");
    EXPECT_EQ(line, "first 0");
    ASSERT_TRUE(second.readLine(line, std::chrono::seconds(60)));
    EXPECT_EQ(line, "second 0");
    EXPECT_TRUE(first.wait().exited);
    EXPECT_TRUE(second.wait().exited);
    EXPECT_EQ(ScreenFiles(out.path()), later);
    EXPECT_TRUE(NoStagingLeft(out.path()));
}

// A writer killed in the middle of a run leaves its staging folder; the next run, once the
// killed one's turn is free, clears it and completes.
// A dot's lock file that is refused (whatever stands at its name in place of a regular file of
// the output folder) has no run to wait for: the run fails at once, naming the lock file and the
// cause, writes nothing into the folder, and never opens the lock file.
TEST_F(ScreenFolder, RefusedDotLockFailsTheRunAtOnce)
{
    for (const TestSupport::NotARegularFile& c : TestSupport::sharedFolderHazards()) {
        if (TestSupport::skippedHere(c))
            continue;
        SCOPED_TRACE(c.name);
        const fs::path folder = out / c.name;
        fs::create_directory(folder);
        const fs::path lock = folder / ".kovaterm-ABC.lock";
        ASSERT_TRUE(c.make(lock));
        const TestSupport::OpenWatch watch(lock);
        const auto namesIn = [&] {
            std::vector<std::string> names;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::string> before = namesIn();
        const std::string target = folder.string() + "/";
        CQN_ErrorHandler errors("TEST");
        ScrResMgr writer(&errors);
        bool failed = false, warned = false;
        int rc = 0;
        EXPECT_LE(TestSupport::timedCall(lock, [&] {
                      rc = writer.Write_CompleteScreen("My Dot", "ABC", "X", 0, "", "", nullptr, failed, warned,
                                                       dir.str().c_str(), nullptr, target.c_str(), target.c_str(),
                                                       nullptr);
                  }),
                  TestSupport::kPromptAnswer);
        EXPECT_NE(rc, 0);
        const std::string buffer = writer.ErrorHandler().GetErrorBuffer();
        const size_t at = buffer.find("Cannot lock");
        ASSERT_NE(at, std::string::npos) << buffer;
        EXPECT_EQ(buffer.substr(at, buffer.find('\n', at) - at), "Cannot lock: " + lock.string() + c.kind) << buffer;
        EXPECT_FALSE(watch.opened()) << "the run opened what stands at " << lock;
        EXPECT_EQ(namesIn(), before) << "the run wrote into the folder";
    }
}

TEST_F(ScreenFolder, KilledWriterIsClearedByTheNextRun)
{
    const std::string source = dir.str(), target = out.str();
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    TestSupport::ChildProcess writer = TestSupport::ChildProcess::fork([&](int report) {
        ::close(gate[1]);
        g_progressReport = report;
        g_progressGate = gate[0];
        CQN_ErrorHandler errors("TEST");
        ScrResMgr killed(&errors);
        bool failed = false, warned = false;
        killed.Write_CompleteScreen("My Dot", "ABC", "X", 0, "", "", nullptr, failed, warned, source.c_str(), nullptr,
                                    target.c_str(), target.c_str(), ReportAndWait);
        return 0;
    });
    ::close(gate[0]);
    std::string line;
    ASSERT_TRUE(writer.readLine(line));
    ASSERT_EQ(line, "working");
    EXPECT_FALSE(NoStagingLeft(out.path())); // its staging folder is there while it works
    writer.kill(SIGKILL);
    EXPECT_EQ(writer.wait().signal, SIGKILL);
    ::close(gate[1]);
    EXPECT_FALSE(NoStagingLeft(out.path()));
    bool failed = true, warned = true;
    ASSERT_EQ(mgr.Write_CompleteScreen("My Dot", "ABC", "X", 0, "", "", nullptr, failed, warned, dir.str().c_str(),
                                       nullptr, out.str().c_str(), out.str().c_str()),
              0)
        << Errors();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(NoStagingLeft(out.path()));
    EXPECT_TRUE(fs::exists(out / "scr2540ABC.re2"));
}
