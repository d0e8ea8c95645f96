// Creating screens with effects on the local screen server: refused mnemonics, a generated dot
// file read back by the screen information reader, and two programs taking one mnemonic.
#include <Zentrofar/ScreenServerProxy.h>

#include <Nestovar/Nestovar.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using Halvic::ScreenServerProxy;

namespace {

// A generation record of the demo screen tables: a circular dot with a highlight of 7 pixels, offset angles
// allowed (the demo dot "C" has no flexo angles).
const char* const kParameters = "DB:[10;  2;56;0;0;0.00000; 12;1;1;100.00000;250.00000;]";

// A copy of the demo screen data's top folder (the classic dot "C" and its resources) as
// XJ_DATA_SCREENS.
class CreateScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(TestSupport::dataDir() / "screens"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), m_dir.path() / entry.path().filename());
        if (const char* old = std::getenv("XJ_DATA_SCREENS"))
            m_old = old;
        setenv("XJ_DATA_SCREENS", m_dir.str().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_old)
            setenv("XJ_DATA_SCREENS", m_old->c_str(), 1);
        else
            unsetenv("XJ_DATA_SCREENS");
    }
    bool create(ScreenServerProxy& proxy, const std::string& mnemonic, const char* parameters = kParameters)
    {
        testing::internal::CaptureStdout();
        const bool made = proxy.createScreenWithEffects(mnemonic, "Circular Prismel 7", "C", parameters, true,
                                                        false, 100, 250);
        testing::internal::GetCapturedStdout();
        return made;
    }
    std::size_t entries() const
    {
        std::size_t n = 0;
        for (auto it = fs::directory_iterator(m_dir.path()); it != fs::directory_iterator(); ++it)
            ++n;
        return n;
    }

    TestSupport::TempDir m_dir;
    std::optional<std::string> m_old;
};

} // namespace

TEST_F(CreateScreen, RefusesTakenAndUnsafeMnemonicsWithoutTouchingTheFolder)
{
    ScreenServerProxy proxy("localhost");
    const std::size_t before = entries();
    for (const std::string& mnemonic :
         {std::string("C"), std::string("c"), std::string(""), std::string("../x"), std::string("a b"),
          std::string("CRS.1"), std::string("Ä"), std::string(87, 'A')}) {
        EXPECT_FALSE(create(proxy, mnemonic)) << mnemonic;
        EXPECT_FALSE(proxy.getLastError().empty()) << mnemonic;
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(CreateScreen, GeneratesTheDotFileTheReaderNamesWithTheLongName)
{
    ScreenServerProxy proxy("localhost");
    ASSERT_TRUE(create(proxy, "CRS05")) << proxy.getLastError();
    EXPECT_EQ(proxy.getLastError(), "");
    EXPECT_TRUE(fs::is_regular_file(m_dir.path() / "scrinfo_crs05.dat"));
    // Read by the screen information reader on its own handle.
    scrinfo_handle* handle = scrinfo_open(m_dir.str().c_str());
    ASSERT_NE(handle, nullptr);
    char name[200] = {};
    EXPECT_EQ(scrinfo_dotname(handle, "CRS05", name, sizeof name), 1);
    EXPECT_STREQ(name, "Circular Prismel 7");
    scrinfo_close(handle);
    EXPECT_TRUE(proxy.isDotShapeAvailable("CRS05", true));
    // The screen comes back under the spelling it was made with; only its file is lower case.
    EXPECT_EQ(proxy.getMnemonicNameForLongName("Circular Prismel 7"), "CRS05");
    // Taken now: a second creation is refused and leaves the dot file as it is.
    const std::string written = TestSupport::readFile(m_dir.path() / "scrinfo_crs05.dat");
    EXPECT_FALSE(create(proxy, "crs05"));
    EXPECT_EQ(TestSupport::readFile(m_dir.path() / "scrinfo_crs05.dat"), written);
}

TEST_F(CreateScreen, AFailedGenerationLeavesNoDotFileAndKeepsItsText)
{
    ScreenServerProxy proxy("localhost");
    const std::size_t before = entries();
    EXPECT_FALSE(create(proxy, "CRS06", "DB:[2;1;2]"));
    EXPECT_FALSE(proxy.getLastError().empty());
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(proxy.isDotShapeAvailable("CRS06", true));
}

TEST_F(CreateScreen, OfTwoProgramsTakingOneMnemonicOneSucceeds)
{
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    auto racer = [this, &gate](int reportFd) {
        ::close(gate[1]);
        char byte;
        (void)::read(gate[0], &byte, 1); // both start when the parent closes the gate
        ScreenServerProxy proxy("localhost");
        const bool made = create(proxy, "CRS07");
        TestSupport::ChildProcess::report(reportFd, made ? "made" : "refused:" + proxy.getLastError());
        return 0;
    };
    TestSupport::ChildProcess first = TestSupport::ChildProcess::fork(racer);
    TestSupport::ChildProcess second = TestSupport::ChildProcess::fork(racer);
    ::close(gate[0]);
    ::close(gate[1]);
    std::string a, b;
    ASSERT_TRUE(first.readLine(a, std::chrono::seconds(60)));
    ASSERT_TRUE(second.readLine(b, std::chrono::seconds(60)));
    EXPECT_TRUE(first.wait().exited);
    EXPECT_TRUE(second.wait().exited);
    EXPECT_EQ((a == "made") + (b == "made"), 1) << a << " / " << b;
    EXPECT_NE((a == "made" ? b : a).find("refused:"), std::string::npos);
    scrinfo_handle* handle = scrinfo_open(m_dir.str().c_str());
    ASSERT_NE(handle, nullptr);
    char name[200] = {};
    EXPECT_EQ(scrinfo_dotname(handle, "CRS07", name, sizeof name), 1);
    EXPECT_STREQ(name, "Circular Prismel 7");
    scrinfo_close(handle);
}
