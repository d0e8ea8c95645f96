// The image package registered at load and the application style sheet, with and without an
// application object (this program makes its own).
#include <Pellix/Resources.h>

#include <Babblor/Texts.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QResource>
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

// Run on its own, the program still finds the demo installation's texts and style sheet.
namespace {
const bool kResourceFolderKnown = [] { return setenv("BABBLOR_RESOURCES", HALVORN_SOURCE_DIR "/data/babblor", 0) == 0; }();
}  // namespace

namespace {

struct ImageSize {
    const char* name;
    int width;
    int height;
};

const std::vector<ImageSize> kImages = {
    {"AddItem", 16, 16}, {"AddItem_Over", 16, 16}, {"AddItem_Pressed", 16, 16},
    {"RemoveItem", 16, 16}, {"RemoveItem_Over", 16, 16}, {"RemoveItem_Pressed", 16, 16},
    {"BottomBar_plus", 6, 6}, {"BottomBar_minus", 6, 6}, {"BottomBar_new", 12, 12},
    {"BottomBar_delete", 11, 12}, {"BottomBar_actions", 28, 14}, {"BottomBar_hamburger", 16, 16},
    {"BottomBar_menu", 5, 4}, {"Busy_0", 16, 16}, {"Busy_1", 16, 16}, {"Busy_2", 16, 16},
    {"Busy_3", 16, 16}, {"Busy_4", 16, 16}, {"Busy_5", 16, 16}, {"Busy_6", 16, 16}, {"Busy_7", 16, 16},
    {"DisclosureButton_Closed", 21, 21}, {"DisclosureButton_Disclosed", 21, 21},
    {"DoSearch", 16, 16}, {"CancelSearch", 16, 16}, {"DoSearchWithDropDown", 16, 16},
    {"DropDownIndicator", 9, 6}, {"ErrorIcon", 15, 15}, {"InfoIcon", 15, 15}, {"OkIcon", 13, 13},
    {"WarningIcon", 14, 13}, {"GradientFill", 1, 22}, {"Pointer_select_plus", 18, 18},
    {"LevelR_On", 5, 11}, {"LevelR_Off", 5, 11}, {"LevelG_On", 5, 11}, {"LevelG_Off", 5, 11},
    {"LevelB_On", 7, 16}, {"LevelB_Off", 7, 16},
    {"Lock_Normal", 9, 15}, {"Lock_Disabled", 9, 15}, {"LockOpen_Normal", 9, 15}, {"LockOpen_Disabled", 9, 15},
    {"Scaler_Small", 11, 12}, {"Scaler_Large", 11, 12}, {"SplitterHandle", 4, 4},
    {"StatusDialog_Close_Normal", 13, 13}, {"StatusDialog_Close_Over", 13, 13},
    {"StatusDialog_Info", 27, 27}, {"StatusDialog_Warning", 27, 27}, {"StatusDialog_Ok", 29, 23},
    {"TokenfieldButton_Normal", 24, 16}, {"TokenfieldButton_Over", 24, 16}, {"TokenfieldButton_Pressed", 24, 16},
};

void expectImagesLoad()
{
    for (const ImageSize& image : kImages) {
        const QString path = QString(":/Tessary/%1.png").arg(image.name);
        const QImage loaded(path);
        ASSERT_FALSE(loaded.isNull()) << image.name;
        EXPECT_EQ(loaded.width(), image.width) << image.name;
        EXPECT_EQ(loaded.height(), image.height) << image.name;
    }
}

}  // namespace

TEST(PellixResources, ImagesLoadAtTheirSizesWithoutInitialize)
{
    ASSERT_EQ(kImages.size(), 54u);
    EXPECT_EQ(QDir(":/Tessary").entryList(QDir::Files).size(), 54);
    expectImagesLoad();
    const QImage busy(":/Tessary/Busy_3.png");
    EXPECT_EQ(busy.size(), QSize(16, 16));
    int compressed = 0;
    for (const ImageSize& image : kImages)
        if (QResource(QString(":/Tessary/%1.png").arg(image.name)).compressionAlgorithm() ==
            QResource::ZlibCompression)
            ++compressed;
    EXPECT_EQ(compressed, 2);
    Tessary::Initialize();
    Tessary::Initialize();
    expectImagesLoad();
}

TEST(PellixResources, StyleSheetBeforeAndWithTheApplication)
{
    // Before the application exists nothing is set and nothing is remembered.
    Tessary::SetDefaultStyleSheet();
    Tessary::AppendStyleSheet("QLabel { color: red; }");

    int argc = 1;
    char name[] = "PellixResourceTests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    EXPECT_EQ(app.styleSheet(), QString());

    const QString file = QString::fromStdString(TestSupport::readFile(std::filesystem::path(Babblor::GetResourceFolder()) / "Tessary.qss"));
    ASSERT_FALSE(file.isEmpty());
    Tessary::AppendStyleSheet("QPushButton { margin: 1px; }");
    EXPECT_EQ(app.styleSheet(), file + "\nQPushButton { margin: 1px; }");
    Tessary::AppendStyleSheet("QLabel { margin: 2px; }");
    EXPECT_EQ(app.styleSheet(), file + "\nQPushButton { margin: 1px; }\nQLabel { margin: 2px; }");
    Tessary::SetDefaultStyleSheet();
    EXPECT_EQ(app.styleSheet(), file);
    Tessary::AppendStyleSheet("QFrame { border: none; }");
    EXPECT_EQ(app.styleSheet(), file + "\nQFrame { border: none; }");

    // Without the file the default style sheet is empty text.
    TestSupport::TempDir empty;
    const std::string folder = Babblor::GetResourceFolder();
    Babblor::SetResourceFolder(empty.path().string());
    Tessary::SetDefaultStyleSheet();
    EXPECT_EQ(app.styleSheet(), QString());
    Babblor::SetResourceFolder(folder);
    app.setStyleSheet(QString());
}
