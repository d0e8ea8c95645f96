// The screens container: the folder of the process-wide catalogue and the template folder.
#include <Dottavel/ScreenGenDB_Priv.h>
#include <Dottavel/ScreensContainer.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using Screening::SCRScreensContainer;

namespace {

class ScreensContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XJ_DATA_SCREENS", "XJ_DATA_TAMBLOR", "XJ_DATA_VELBRANTSCREENS"})
            unsetenv(name);
    }
    void TearDown() override { SetUp(); }
    TestSupport::TempDir dir;
};

} // namespace

TEST_F(ScreensContainer, ChoosesTheScreensFolder)
{
    EXPECT_EQ(&SCRScreensContainer::getScreenGenDatabase(), &GBL_ScreenGenDB());
    SCRScreensContainer::initScreensContainer("/first");
    EXPECT_EQ(SCRScreensContainer::getScreensPath(), "/first");

    SCRScreensContainer::initScreensContainer("");
    EXPECT_EQ(SCRScreensContainer::getScreensPath(), "");
    EXPECT_EQ(GBL_ScreenGenDB().Priv().path, "SCR_GENDB.dat");
    EXPECT_TRUE(GBL_ScreenGenDB().IsInit());

    setenv("XJ_DATA_SCREENS", "/from/environment", 1);
    SCRScreensContainer::initScreensContainer(nullptr);
    EXPECT_EQ(SCRScreensContainer::getScreensPath(), "/from/environment");
    SCRScreensContainer::initScreensContainer("/given");
    EXPECT_EQ(SCRScreensContainer::getScreensPath(), "/given");
    EXPECT_EQ(GBL_ScreenGenDB().Priv().path, "/given/SCR_GENDB.dat");
}

TEST_F(ScreensContainer, TemplateFolder)
{
    const std::string screens = dir.path().string();
    const std::string own = screens + "/crossscreening/";
    struct Case {
        bool folderPresent;
        const char* tamblor;
        const char* velbrant;
        std::string expected;
    };
    const Case cases[] = {
        {true, "/t", "/v", own},
        {false, "/t", "/v", "/t/crossscreening/"},
        {false, nullptr, "/v/", "/v/crossscreening/"},
        {false, nullptr, nullptr, own},
    };
    SCRScreensContainer::initScreensContainer(screens.c_str());
    for (const Case& c : cases) {
        std::filesystem::remove_all(own);
        if (c.folderPresent)
            std::filesystem::create_directory(own);
        SetUp();
        if (c.tamblor != nullptr)
            setenv("XJ_DATA_TAMBLOR", c.tamblor, 1);
        if (c.velbrant != nullptr)
            setenv("XJ_DATA_VELBRANTSCREENS", c.velbrant, 1);
        EXPECT_EQ(SCRScreensContainer::getScreensTemplatesPath(), c.expected) << c.expected;
    }
}
