// The demo installation's curve sets and reference curves read and save again as they are: a
// curve set loads clean and, saved with force, writes its own bytes apart from the modification
// date (and the desired values a save makes anew from the target profile); a reference curve
// opened and saved writes its own bytes. (Copies in a temporary folder:
// the checkout's data stays as it is.)
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include <Brimtal/Brimtal.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CurveSetXmlSupport.h"
#include "support/CurveSetFolders.h"

using namespace CorvaneCalculator;

namespace {

namespace fs = std::filesystem;

TEST(BrimtalDemoData, CurveSetsLoadAndSaveTheirOwnBytes)
{
    BrimtalTest::CurveSetFolders folders;
    TestSupport::TempDir root;
    fs::create_directories(root.path() / "refdgc");
    for (const auto& entry : fs::directory_iterator(TestSupport::dataDir() / "dgc" / "refdgc"))
        fs::copy_file(entry.path(), root.path() / "refdgc" / entry.path().filename());
    ASSERT_EQ(CVCALC_CFileSpecs::GetInstance()->SetCVCurveSet_Path(root.str() + "/"), 0);
    int found = 0;
    for (const fs::path& folder : {TestSupport::dataDir() / "dgc", TestSupport::dataDir() / "mondavel"})
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".corvx")
                continue;
            ++found;
            SCOPED_TRACE(entry.path().filename().string());
            const std::string name = entry.path().stem().string();
            fs::copy_file(entry.path(), root.path() / entry.path().filename());
            CErrorHandler handler(1);
            CVCALC_CCVCurveSet curveSet(handler);
            ASSERT_EQ(curveSet.LoadCurveSet(name), 0) << handler.GetEventString();
            ASSERT_GE(curveSet.SaveCurveSet(name, false, true, nullptr), 0) << handler.GetEventString();
            const std::string saved = TestSupport::readFile(root.path() / entry.path().filename());
            const std::string stored = TestSupport::readFile(entry.path());
            // The desired values of channels whose target is the target profile are made anew
            // from the profile at every save: the curve set made on another profile gets this
            // installation's values, the template its own.
            static const std::regex desired("desiredValue=\"[^\"]*\"");
            const auto masked = [](const std::string& text) {
                return std::regex_replace(BrimtalTest::withoutModificationDate(text), desired, "desiredValue=\"\"");
            };
            EXPECT_TRUE(masked(saved) == masked(stored));
            if (name == "FOGRA39L_CMYK") {
                EXPECT_TRUE(BrimtalTest::withoutModificationDate(saved) == BrimtalTest::withoutModificationDate(stored));
            }
        }
    EXPECT_EQ(found, 2);
}

TEST(BrimtalDemoData, ReferenceCurvesOpenAndSaveTheirOwnBytes)
{
    TestSupport::TempDir root;
    fs::create_directories(root.path() / "refdgc");
    SarnithLib* lib = SarnithInitByRootDir(root.str().c_str(), 0);
    ASSERT_NE(lib, nullptr);
    int found = 0;
    for (const auto& entry : fs::directory_iterator(TestSupport::dataDir() / "dgc" / "refdgc")) {
        ++found;
        SCOPED_TRACE(entry.path().filename().string());
        fs::copy_file(entry.path(), root.path() / "refdgc" / entry.path().filename());
        SarnithRes* curve = SarnithDGCOpen(lib, entry.path().filename().string().c_str(), 1);
        ASSERT_NE(curve, nullptr);
        double value = -1;
        EXPECT_EQ(SarnithResourceGetCompensationValue(lib, curve, 50, &value, "", "", "", -1, -1, 1), 0);
        EXPECT_TRUE(value > 0 && value < 100) << value;
        ASSERT_EQ(SarnithDGCSaveAs(lib, curve, "saved.dgc"), 0);
        // A reference curve is saved into the reference folder again.
        EXPECT_EQ(TestSupport::readFile(root.path() / "refdgc" / "saved.dgc"), TestSupport::readFile(entry.path()));
        SarnithResourceClose(lib, curve);
    }
    SarnithExit(lib);
    EXPECT_EQ(found, 3);
}

} // namespace
