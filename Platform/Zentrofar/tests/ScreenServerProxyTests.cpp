// The screen server proxy over the demo screen data and over a folder with effect dots.
#include <Zentrofar/ScreenServerProxy.h>

#include <Quarnibel/HVNScreenSelector.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

using Halvic::ScreenServerProxy;
using Halvic::ScreenServerProxyException;

namespace {

// Points XJ_DATA_SCREENS at a folder while the scope lasts.
class ScreensVariable {
public:
    explicit ScreensVariable(const std::optional<std::filesystem::path>& folder)
    {
        if (const char* old = std::getenv("XJ_DATA_SCREENS"))
            m_old = old;
        if (folder)
            setenv("XJ_DATA_SCREENS", folder->c_str(), 1);
        else
            unsetenv("XJ_DATA_SCREENS");
    }
    ~ScreensVariable()
    {
        if (m_old)
            setenv("XJ_DATA_SCREENS", m_old->c_str(), 1);
        else
            unsetenv("XJ_DATA_SCREENS");
    }

private:
    std::optional<std::string> m_old;
};

std::filesystem::path demoScreens() { return TestSupport::dataDir() / "screens"; }

// The keys of a dictionary with the class of each value: "I" XJ_TInt32, "D" XJ_TDouble, "B" XJ_TBool.
std::string classes(const XJ_TDict& info)
{
    std::string out;
    for (const std::string& key : info.keys()) {
        XJ_TObject* value = info.get(key);
        const char* kind = XJ_TObject::DynamicCast<XJ_TInt32>(value)    ? "I"
                           : XJ_TObject::DynamicCast<XJ_TDouble>(value) ? "D"
                           : XJ_TObject::DynamicCast<XJ_TBool>(value)   ? "B"
                                                                        : "?";
        out += (out.empty() ? "" : " ") + key + ":" + kind;
    }
    return out;
}

}  // namespace

TEST(ScreenServerProxy, OnlyLocalhostWithAScreenFolder)
{
    {
        const ScreensVariable screens(demoScreens());
        EXPECT_TRUE(__XJ_INITIALIZATION_FUNCTION_ScreenServerProxy__());
        EXPECT_NO_THROW(ScreenServerProxy("localhost"));
        EXPECT_THROW(ScreenServerProxy("printserver"), ScreenServerProxyException);
        EXPECT_THROW(ScreenServerProxy(""), ScreenServerProxyException);
    }
    {
        const ScreensVariable screens(std::nullopt);
        EXPECT_FALSE(__XJ_INITIALIZATION_FUNCTION_ScreenServerProxy__());
        EXPECT_THROW(ScreenServerProxy("localhost"), ScreenServerProxyException);
    }
    {
        const TestSupport::TempDir dir;
        const ScreensVariable screens(dir / "missing");
        EXPECT_FALSE(__XJ_INITIALIZATION_FUNCTION_ScreenServerProxy__());
        EXPECT_THROW(ScreenServerProxy("localhost"), ScreenServerProxyException);
    }
}

TEST(ScreenServerProxy, NamesBothWaysOnTheDemoScreens)
{
    const ScreensVariable screens(demoScreens());
    ScreenServerProxy proxy("localhost");

    struct Mnemonic {
        std::string mnemonic, longName;
    };
    for (const Mnemonic& c : std::vector<Mnemonic>{
             {"c", "Circular"}, {"C", "Circular"}, {"CGR", "Circular Groove"}, {"cgr", "Circular Groove"},
             {"CRS01", ""}, {"", ""}, {"../screens/c", ""}}) {
        EXPECT_EQ(proxy.getLongNameForMnemonicName(c.mnemonic), c.longName) << c.mnemonic;
        EXPECT_EQ(proxy.getLastError().empty(), !c.longName.empty()) << c.mnemonic;
        EXPECT_EQ(proxy.isDotShapeAvailable(c.mnemonic, true), !c.longName.empty()) << c.mnemonic;
    }
    struct LongName {
        std::string longName, mnemonic;
    };
    for (const LongName& c : std::vector<LongName>{
             {"Circular", "C"}, {"Circular Groove", "CGR"}, {"circular", ""}, {"Circular ", ""}, {"", ""}}) {
        EXPECT_EQ(proxy.getMnemonicNameForLongName(c.longName), c.mnemonic) << c.longName;
        EXPECT_EQ(proxy.getLastError().empty(), !c.mnemonic.empty()) << c.longName;
        EXPECT_EQ(proxy.isDotShapeAvailable(c.longName, false), !c.mnemonic.empty()) << c.longName;
        if (!c.mnemonic.empty()) {
            EXPECT_EQ(proxy.getLongNameForMnemonicName(c.mnemonic), c.longName);
        }
    }
}

TEST(ScreenServerProxy, MnemonicNamesAreTheDotFilesInCodeOrder)
{
    {
        const ScreensVariable screens(demoScreens());
        EXPECT_EQ(ScreenServerProxy("localhost").getMnemonicNames(), (std::vector<std::string>{"C", "CGR"}));
    }
    // Byte order of the file names (capitals first), an empty dot file included; other files,
    // folders and a missing dot file are none. Each name is spelled as its dot file's mnemonic
    // when that is the file's name in another case, else as the file's name.
    const TestSupport::TempDir dir;
    const std::string dot = TestSupport::readFile(demoScreens() / "scrinfo_c.dat");
    TestSupport::writeFile(dir / "scrinfo_crs02.dat", dot);
    TestSupport::writeFile(dir / "scrinfo_CRS07.dat", "");
    TestSupport::writeFile(dir / "scrinfo_c.dat", dot);
    TestSupport::writeFile(dir / "scrinfo_x.txt", dot);
    TestSupport::writeFile(dir / "other.dat", dot);
    std::filesystem::create_directories(dir / "scrinfo_sub.dat");
    const ScreensVariable screens(dir.path());
    ScreenServerProxy proxy("localhost");
    EXPECT_EQ(proxy.getMnemonicNames(), (std::vector<std::string>{"CRS07", "C", "crs02"}));
    EXPECT_TRUE(proxy.getLastError().empty());
    std::filesystem::remove(dir / "scrinfo_crs02.dat");
    EXPECT_EQ(proxy.getMnemonicNames(), (std::vector<std::string>{"CRS07", "C"}));
}

TEST(ScreenServerProxy, EffectKeysWithTheirClasses)
{
    // The demo dots and two dots with effects: a highlight effect whose transition dot of 25
    // pixels grows linearly with coarser rulings, and a plate-cell dot. Only the files of the
    // demo folder are copied: its subfolders hold other installations.
    const TestSupport::TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(demoScreens()))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
    TestSupport::writeFile(dir / "scrinfo_fm.dat", "[DotName]\nmnem = \"FM\"\nname = \"Circular FM\"\n"
                                                   "[Tavernel]\norigdot = C\nmindot = 25\nrulingdep = 1\n");
    TestSupport::writeFile(dir / "scrinfo_fm0.dat", "[DotName]\nname = \"Circular FM fixed\"\n"
                                                    "[QuillonFlex]\norigdot = C\nmindot = 30\n");
    TestSupport::writeFile(dir / "scrinfo_pc.dat", "[DotName]\nname = \"Circular Cells\"\n[PlateCell]\n"
                                                   "pattern = MC12\npattern_threshold = 0.5\npattern_shift = 1\n");
    const ScreensVariable screens(dir.path());
    ScreenServerProxy proxy("localhost");

    struct Case {
        std::string name;
        bool isMnemonic;
        int resolution;
        double ruling;
        std::string keys;
        bool error = false;
    };
    const std::vector<Case> cases = {
        {"C", true, 4000, 150, "UsesSurfaceScreening:B"},
        {"CGR", true, 4000, 150, "UsesSurfaceScreening:B"},
        {"pc", true, 4000, 150, "UsesSurfaceScreening:B"},
        {"FM", true, 4000, 150, "FMDotPixels:I FMTransitionGrayLevel:D UsesSurfaceScreening:B"},
        {"Circular FM", false, 2540, 150, "FMDotPixels:I FMTransitionGrayLevel:D UsesSurfaceScreening:B"},
        {"fm", true, 0, 150, "UsesSurfaceScreening:B"},
        {"fm", true, 4000, 0.0, "UsesSurfaceScreening:B"},
        {"fm", true, 4000, std::nan(""), "UsesSurfaceScreening:B", true},
        {"fm", true, 4000, HUGE_VAL, "UsesSurfaceScreening:B", true},
        {"CRS01", true, 4000, 150, "", true},
        {"Circular FM", true, 4000, 150, "", true},
    };
    for (const Case& c : cases) {
        const XJ_TDict info = proxy.getEffectInfo(c.name, c.isMnemonic, c.resolution, c.ruling);
        EXPECT_EQ(classes(info), c.keys) << c.name;
        EXPECT_EQ(proxy.getLastError().empty(), !c.error) << c.name;
    }

    XJ_TDict kept;
    auto value = [&](const std::string& dot, int resolution, double ruling, const char* key) {
        kept = proxy.getEffectInfo(dot, true, resolution, ruling);
        return kept.get(key);
    };
    auto flag = [&](const std::string& dot) {
        return XJ_TObject::DynamicCast<XJ_TBool>(value(dot, 4000, 150, "UsesSurfaceScreening"))->value();
    };
    EXPECT_FALSE(flag("C"));
    EXPECT_TRUE(flag("CGR"));  // the groove perforates the solids
    EXPECT_TRUE(flag("pc"));
    EXPECT_FALSE(flag("fm"));

    // At 4000 ppi and 150 lpi: the ruling at 4000 ppi is 150, 189 / 150 x 25 = 31.5 -> 31 pixels
    // of a cell of (4000 / 150)^2 = 711.1 pixels.
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(value("fm", 4000, 150, "FMDotPixels"))->value(), 31);
    EXPECT_NEAR(XJ_TObject::DynamicCast<XJ_TDouble>(value("fm", 4000, 150, "FMTransitionGrayLevel"))->value(),
                31.0 * 150 * 150 / (4000.0 * 4000.0), 1e-12);
    // At 2540 ppi the same 150 lpi is 236.2 lpi at 4000 ppi: 189 / 236.22 x 25 = 20.0 -> 20.
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(value("fm", 2540, 150, "FMDotPixels"))->value(), 20);
    // Without ruling dependency the dot stays 30 pixels at any ruling.
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(value("FM0", 2540, 120, "FMDotPixels"))->value(), 30);
    EXPECT_NEAR(XJ_TObject::DynamicCast<XJ_TDouble>(value("fm0", 2540, 120, "FMTransitionGrayLevel"))->value(),
                30.0 / std::pow(2540.0 / 120.0, 2), 1e-12);
    // An integer is not delivered as a real, nor the other way round.
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TDouble>(value("fm", 4000, 150, "FMDotPixels")), nullptr);
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(value("fm", 4000, 150, "FMTransitionGrayLevel")), nullptr);
}

TEST(ScreenServerProxy, ScreenTablesMatchTheDemoScreens)
{
    // Every screen the demo screen tables prescribe derives from a dot the server has, and a
    // prescribed dot shape the server already has is found by its long name.
    const ScreensVariable screens(demoScreens());
    ScreenServerProxy proxy("localhost");
    const std::filesystem::path resources = TestSupport::dataDir() / "resources";
    const Halvic::HVNScreenSelector selector((resources / "HalvicTable.tsv").string(),
                                             (resources / "ScreenSetTable.tsv").string(),
                                             (resources / "CalibrationJobsTable.tsv").string());
    std::set<std::string> sets;
    for (const char* optics : {"Optics25", "Optics40", "Optics80"})
        for (const char* ruling : {"100", "120", "133", "150", "175", "200"})
            for (const char* application : {"Label", "Corrugated"})
                sets.insert(selector
                                .getMatchingCondition({{"RWMOpticsType", optics}, {"Exposure", "KVB"},
                                                       {"Application", application}, {"ScreenRulingLPI", ruling}})
                                .screenSet);
    EXPECT_EQ(sets.size(), 4u);
    int existing = 0;
    for (const std::string& set : sets)
        for (const std::string& technology : selector.getAvailableScreenTechnologies(set))
            for (unsigned minDot : selector.getAvailableMinDots(set, technology))
                for (unsigned id : selector.getScreenIDs(set, minDot, technology)) {
                    const Halvic::ScreenGenerationParams p = selector.getScreenGenerationParams(set, id);
                    EXPECT_TRUE(proxy.isDotShapeAvailable(p.originalDot, true)) << p.originalDot;
                    EXPECT_EQ(p.parameters.rfind("DB:[", 0), 0u) << p.parameters;
                    EXPECT_LT(p.minRuling, p.maxRuling);
                    if (proxy.isDotShapeAvailable(p.longName, false)) {
                        ++existing;
                        EXPECT_EQ(proxy.getLongNameForMnemonicName(proxy.getMnemonicNameForLongName(p.longName)),
                                  p.longName);
                    }
                }
    EXPECT_EQ(existing, 1);
}
