// File locations: defaults from the installation, the missing installation, setters, and the
// listings through the curve library and through the case-blind folder search.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_Utilities.h>

#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include "HandlerLog.h"
#include "TestEnvironment.h"

using BrimtalTest::HandlerLog;
using BrimtalTest::ScopedEnv;
using CorvaneCalculator::CVCALC_CFileSpecs;

namespace {

const std::string kPrefix = "CorvaneCalculator::CVCALC_CFileSpecs::";

std::string mondavel()
{
    return (TestSupport::dataDir() / "mondavel").string();
}

std::string dgcRoot()
{
    return (TestSupport::dataDir() / "dgc").string() + "/";
}

// The installation the first use of the file locations sees.
class InstallationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("XJ_DATA_MONDAVEL", mondavel().c_str(), 1); // without the trailing separator
        setenv("XJ_DATA_DGC", dgcRoot().c_str(), 1);
        CorvaneCalculator::cvcalc_setDefaultApplicationPath(std::string());
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new InstallationEnvironment);

void touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    TestSupport::writeFile(path, "x");
}

TEST(BrimtalFileSpecs, DefaultsFromTheInstallation)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    EXPECT_EQ(specs, CVCALC_CFileSpecs::GetInstance());
    std::string folder;
    std::string ext;
    struct Kind {
        int (CVCALC_CFileSpecs::*spec)(std::string&, std::string&) const;
        std::string folder;
        const char* ext;
    } kinds[] = {{&CVCALC_CFileSpecs::GetCVCurveSetTemplate_Spec, mondavel() + "/", ".corvx"},
                 {&CVCALC_CFileSpecs::GetCVCurveSet_Spec, dgcRoot(), ".corvx"},
                 {&CVCALC_CFileSpecs::GetToneTargetCurve_Spec, dgcRoot(), ".dgc"},
                 {&CVCALC_CFileSpecs::GetCharsetTarget_Spec, mondavel() + "/", ".txt"},
                 {&CVCALC_CFileSpecs::GetGrayTarget_Spec, mondavel() + "/", ".preset"},
                 {&CVCALC_CFileSpecs::GetCGATSLayout_Spec, mondavel() + "/", ".it8"}};
    for (const Kind& k : kinds) {
        EXPECT_EQ((specs->*k.spec)(folder, ext), 0);
        EXPECT_EQ(std::filesystem::weakly_canonical(folder), std::filesystem::weakly_canonical(k.folder));
        EXPECT_EQ(folder.back(), '/');
        EXPECT_EQ(ext, k.ext);
    }
    std::vector<std::string> layouts;
    EXPECT_EQ(specs->GetListOfCGATSLayouts(layouts, folder, ext), 0);
    EXPECT_EQ(layouts, (std::vector<std::string>{"IT874_cmyk_Random.it8", "IT874_cmyk_Visual.it8",
                                                 "P2P25.it8", "SolvaneChart_OGB.it8"}));
}

TEST(BrimtalFileSpecs, ApplicationDataPath)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::string folder;
    EXPECT_EQ(specs->GetApplicationDataPath(folder), 0);
    EXPECT_EQ(folder, mondavel() + "/");
    {
        const ScopedEnv env("XJ_DATA_MONDAVEL", std::string("/opt/mondavel/"));
        EXPECT_EQ(specs->GetApplicationDataPath(folder), 0);
        EXPECT_EQ(folder, "/opt/mondavel/");
    }
    CorvaneCalculator::cvcalc_setDefaultApplicationPath("/srv/app");
    EXPECT_EQ(specs->GetApplicationDataPath(folder), 0);
    EXPECT_EQ(folder, "/srv/app"); // as stored, no separator added
    CorvaneCalculator::cvcalc_setDefaultApplicationPath(std::string());
}

TEST(BrimtalFileSpecs, MissingInstallation)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    const ScopedEnv env("XJ_DATA_MONDAVEL", std::nullopt);
    ASSERT_EQ(specs->SetGrayTarget_Path("/kept/"), 0);
    std::string folder = "unchanged";
    CorvaneCalculator::CErrorHandler handler;
    HandlerLog log(handler);
    EXPECT_EQ(specs->GetApplicationDataPath(folder), CVCALC_CFileSpecs::kNotInstalled);
    EXPECT_EQ(log.take(),
              kPrefix +
                  "GetApplicationDataPath: Trevalle not properly installed (XJ_DATA_MONDAVEL not defined)\n");
    EXPECT_EQ(folder, "unchanged");

    log.take();
    EXPECT_EQ(specs->SetGrayTarget_Path(std::string()), -53);
    EXPECT_EQ(log.take(),
              kPrefix +
                  "GetApplicationDataPath: Trevalle not properly installed (XJ_DATA_MONDAVEL not defined)\n" +
                  kPrefix + "GetGrayTarget_DefaultPath: Error -53 in GetApplicationDataPath()\n" + kPrefix +
                  "SetGrayTarget_Path: Error -53 in GetGrayTarget_DefaultPath()\n");
    std::string ext;
    specs->GetGrayTarget_Spec(folder, ext);
    EXPECT_EQ(folder, "/kept/");

    log.take();
    EXPECT_EQ(specs->SetCVCurveSetTemplate_Path(std::string()), -53);
    const std::string lines = log.take();
    EXPECT_NE(lines.find(kPrefix +
                         "SetCVCurveSetTemplate_Path: Error -53 in GetCVCurveSetTemplate_DefaultSpec()\n"),
              std::string::npos)
        << lines;
    ASSERT_EQ(specs->SetGrayTarget_Path(std::string()), -53);
}

TEST(BrimtalFileSpecs, CurveLibraryFolders)
{
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    {
        // A folder given is stored without asking the curve library.
        const ScopedEnv env("XJ_DATA_DGC", std::nullopt);
        CorvaneCalculator::CErrorHandler handler;
        HandlerLog log(handler);
        EXPECT_EQ(specs->SetCVCurveSet_Path("/curves/sets/"), 0);
        EXPECT_EQ(log.take(), "");
        std::string folder;
        std::string ext;
        specs->GetCVCurveSet_Spec(folder, ext);
        EXPECT_EQ(folder, "/curves/sets/");
        log.take();
        EXPECT_NE(specs->SetToneTargetCurve_Path(std::string()), 0);
        const std::string lines = log.take();
        EXPECT_NE(lines.find(kPrefix + "GetToneTargetCurve_DefaultPath: Could not init Sarnith lib (error="),
                  std::string::npos)
            << lines;
        EXPECT_NE(lines.find(kPrefix + "SetToneTargetCurve_Path: Error "), std::string::npos);
    }
    EXPECT_EQ(specs->SetCVCurveSet_Path(std::string()), 0);
    EXPECT_EQ(specs->SetToneTargetCurve_Path(std::string()), 0);
}

TEST(BrimtalFileSpecs, ListingsThroughTheCurveLibrary)
{
    TestSupport::TempDir dir;
    touch(dir / "b10.corvx");
    touch(dir / "b9.corvx");
    touch(dir / "notes.txt");
    touch(dir / "refdgc" / "Flexo.dgc");
    touch(dir / "refdgc" / "other.dgcx");
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    ASSERT_EQ(specs->SetCVCurveSet_Path(dir.str()), 0);
    ASSERT_EQ(specs->SetToneTargetCurve_Path(dir.str()), 0);
    std::vector<std::string> list{"stale"};
    std::string folder;
    std::string ext;
    EXPECT_EQ(specs->GetListOfCVCurveSets(list, folder, ext), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"b9.corvx", "b10.corvx"}));
    EXPECT_EQ(folder, dir.str());
    EXPECT_EQ(ext, ".corvx");
    EXPECT_EQ(specs->GetListOfToneTargetCurves(list, folder, ext), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"Flexo.dgc"}));

    TestSupport::TempDir empty;
    CorvaneCalculator::CErrorHandler handler;
    HandlerLog log(handler);
    EXPECT_EQ(specs->GetListOfFiles_FromSarnith(CVCALC_CFileSpecs::kCurveSetResourceType, empty.str(), list),
              0);
    const std::string warning = log.take();
    EXPECT_NE(warning.find(kPrefix + "GetListOfFiles_FromSarnith: WARNING! No files of type 64 found at " +
                           empty.str() + "\n"),
              std::string::npos)
        << warning;
    EXPECT_TRUE(list.empty());

    log.take();
    const int r = specs->GetListOfFiles_FromSarnith(64, (empty.path() / "missing").string() + "/", list);
    const std::string line = log.take();
    EXPECT_LT(r, 0);
    EXPECT_NE(line.find(kPrefix + "GetListOfFiles_FromSarnith: Could not init Sarnith lib (error=" +
                        std::to_string(r) + ")\n"),
              std::string::npos)
        << line;
    specs->SetCVCurveSet_Path(std::string());
    specs->SetToneTargetCurve_Path(std::string());
}

TEST(BrimtalFileSpecs, ListingsByFolderSearch)
{
    TestSupport::TempDir dir;
    const std::filesystem::path presets = dir / "Presets";
    touch(presets / "one.preset");
    touch(presets / "TWO.PRESET");
    touch(presets / "three.txt");
    touch(presets / "four.tx");
    // Only what a reader can open is listed: no named pipe, dangling link or folder.
    ASSERT_TRUE(TestSupport::makeNamedPipe(presets / "pipe.preset"));
    std::filesystem::create_symlink(presets / "gone", presets / "dangling.preset");
    std::filesystem::create_directory(presets / "folder.preset");
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    std::vector<std::string> list;
    std::string folder;
    std::string ext;
    // The folder named in another case is found too.
    ASSERT_EQ(specs->SetGrayTarget_Path(dir.str() + "presets/"), 0);
    EXPECT_EQ(specs->GetListOfGrayTargets(list, folder, ext), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"TWO.PRESET", "one.preset"}));
    EXPECT_EQ(folder, dir.str() + "presets/");
    EXPECT_EQ(ext, ".preset");

    specs->GetListOfFiles_FromFolder(presets.string(), ".txt;.preset", list);
    EXPECT_EQ(list, (std::vector<std::string>{"three.txt", "TWO.PRESET", "one.preset"}));

    // At most 511 characters of the extension text are split.
    specs->GetListOfFiles_FromFolder(presets.string(), std::string(506, 'q') + ";.txt", list);
    EXPECT_EQ(list, (std::vector<std::string>{"three.txt"}));
    specs->GetListOfFiles_FromFolder(presets.string(), std::string(507, 'q') + ";.txt", list);
    EXPECT_EQ(list, (std::vector<std::string>{"four.tx"}));
    // At most five extensions.
    specs->GetListOfFiles_FromFolder(presets.string(), ".a;.b;.c;.d;.txt;.preset", list);
    EXPECT_EQ(list, (std::vector<std::string>{"three.txt"}));

    TestSupport::TempDir empty;
    ASSERT_EQ(specs->SetCharsetTarget_Path(empty.str()), 0);
    EXPECT_EQ(specs->GetListOfCharsetTargets(list, folder, ext), 0);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(specs->SetCharsetTarget_Path((empty.path() / "gone").string() + "/"), 0);
    EXPECT_EQ(specs->GetListOfCharsetTargets(list, folder, ext), 0);
    EXPECT_TRUE(list.empty());
    specs->SetGrayTarget_Path(std::string());
    specs->SetCharsetTarget_Path(std::string());
}

} // namespace
