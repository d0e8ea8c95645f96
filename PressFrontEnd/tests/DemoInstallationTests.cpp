// The front end starts on (a copy of) the demo installation's colour-management root and keeps
// its press database there.
#include <Quentaro/Quentaro.h>

#include <Colvarin/Colvarin.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(DemoInstallation, FrontEndStartsOnTheDemoRoot)
{
    TestSupport::TempDir copy, writable;
    fs::copy(fs::path(HALVORN_SOURCE_DIR) / "data" / "cms", copy / "cms", fs::copy_options::recursive);
    const auto library = TCMS_Init((copy / "cms").string(), writable.path().string(), nullptr, false, false);
    ASSERT_TRUE(library);
    for (const TDM::IOMode mode : {static_cast<TDM::IOMode>(0), static_cast<TDM::IOMode>(1)}) {
        void* handle = QNB_Init(library, mode);
        ASSERT_NE(handle, nullptr) << "mode " << mode;
        EXPECT_TRUE(QNB_GetListOfPresses(handle).empty());
        EXPECT_EQ(QNB_Save(handle), 0);
        QNB_End(handle);
    }
    EXPECT_TRUE(fs::is_regular_file(copy / "cms" / "w" / "dfe" / "pressinfo.dat"));
    TCMS_End(library);
}

} // namespace
