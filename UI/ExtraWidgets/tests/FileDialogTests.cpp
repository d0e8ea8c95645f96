// The file dialog run and answered through keys: filters, suffix, start path, navigation while
// open, accept text, cancelling from code and two chosen files.
#include "QStringPrinter.h"

#include <Pellix/FileDialog.h>

#include <TestSupport/TempDir.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

using namespace Tessary;
namespace fs = boost::filesystem;

namespace {

std::vector<FileDialog::Filter> tiffAndAll()
{
    return {{"TIFF", "tiff-type", {"tif", "tiff"}}, {"All", "all-type", {}}};
}

void touch(const std::filesystem::path& path) { std::ofstream(path.string()) << "x"; }

fs::path boostPath(const std::filesystem::path& path) { return fs::path(path.string()); }

QString folderOf(QFileDialog* dialog) { return dialog->directory().absolutePath(); }

QLineEdit* nameEdit(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

// Types the names and clicks the accept button; a dialog still open afterwards is cancelled
// so that the test ends.
void typeAndAccept(QFileDialog* dialog, const QString& names)
{
    QLineEdit* edit = nameEdit(dialog);
    ASSERT_NE(edit, nullptr);
    // A user types once the folder is listed: the listing arriving later resets the name field.
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* list = dialog->findChild<QListView*>("listView");
    ASSERT_TRUE(model && list);
    if (list->model()->rowCount(list->rootIndex()) == 0 && QDir(dialog->directory()).entryList(QDir::Files).size() > 0) {
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        ASSERT_TRUE(loaded.wait(5000));
    }
    QCoreApplication::processEvents();
    edit->setCompleter(nullptr);  // its list would take over the keys while typing
    edit->setFocus();
    QTest::keyClicks(edit, names);

    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                         : QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
    if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog did not accept " << edit->text().toStdString() << " enabled " << accept->isEnabled();
        dialog->reject();
    }
}

}  // namespace

TEST(FileDialogFilters, DisplayTextAndNameAgainstTypeMatching)
{
    EXPECT_EQ(GetFilterDisplayText({"Images", "", {"tif", "jpg"}}), QString("Images (*.tif *.jpg)"));
    EXPECT_EQ(GetFilterDisplayText({"Images", "", {}}), QString("Images (*)"));
    FileDialog dialog;
    EXPECT_EQ(dialog.GetSelectedFilter().name, "");  // no filters: empty
    EXPECT_EQ(dialog.InstallFileTypeFilters(tiffAndAll(), std::string("All")), nullptr);
    EXPECT_EQ(dialog.GetSelectedFilter().name, "All");
    dialog.InstallFileTypeFilters(tiffAndAll(), std::string("all-type"));  // a type is no name
    EXPECT_EQ(dialog.GetSelectedFilter().name, "TIFF");
    dialog.SetFilter(std::string("All"));  // a name is no type: nothing changes
    EXPECT_EQ(dialog.GetSelectedFilter().name, "TIFF");
    dialog.SetFilter(std::string("all-type"));
    EXPECT_EQ(dialog.GetSelectedFilter().name, "All");
    dialog.SetFilter(5);  // no such filter: ignored
    dialog.SetFilter(-1);
    EXPECT_EQ(dialog.GetSelectedFilter().name, "All");
    dialog.SetFilter(0);
    EXPECT_EQ(dialog.GetSelectedFilter().name, "TIFF");

    FileDialog::ComboBox types;  // a chosen entry does not flash; other hints as before
    EXPECT_EQ(types.style()->styleHint(QStyle::SH_Menu_FlashTriggeredItem, nullptr, &types), 0);
    EXPECT_EQ(types.style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, &types),
              QApplication::style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, &types));
}

TEST(FileDialogRun, OpenShowsTheSettingsAndReturnsTheFullPath)
{
    TestSupport::TempDir folder;
    touch(folder / "a.tif");
    touch(folder / "b.tif");
    FileDialog dialog;
    dialog.SetTitle("Choose pictures");
    dialog.SetAcceptButtonText("Load");
    for (const auto& filter : tiffAndAll())
        dialog.AddFilter(filter);
    dialog.SetFilter(1);
    dialog.SetPath(boostPath(folder.path()));
    auto* extra = new QLabel("Extra options");
    dialog.SetEmbeddedWidget(extra);
    QPointer<QLabel> extraAlive(extra);
    bool checked = false;
    TestSupport::whenShown([&](QWidget* window) {
        auto* shown = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), QString("Choose pictures"));
        EXPECT_TRUE(shown->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(shown->nameFilters(), QStringList({"TIFF (*.tif *.tiff)", "All (*)"}));
        EXPECT_EQ(shown->selectedNameFilter(), QString("All (*)"));
        EXPECT_EQ(shown->defaultSuffix(), QString("tif"));
        EXPECT_EQ(shown->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(shown->labelText(QFileDialog::Accept), QString("Load"));
        EXPECT_EQ(folderOf(shown), QString::fromStdString(folder.path().string()));
        EXPECT_TRUE(extra->isVisible());
        EXPECT_TRUE(shown->isAncestorOf(extra));
        // The user picks the first type with the keys, then types two names.
        auto* types = shown->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Up);
        checked = true;
        typeAndAccept(shown, "b.tif");
    });
    const std::vector<fs::path> files = dialog.DoModalOpen();
    ASSERT_TRUE(checked);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], boostPath(folder / "b.tif"));
    EXPECT_EQ(dialog.GetSelectedFilter().name, "TIFF");
    EXPECT_TRUE(extraAlive.isNull());  // the embedded widget went with the dialog
}

TEST(FileDialogRun, TwoTypedFilesGiveTwoFullPaths)
{
    TestSupport::TempDir folder;
    touch(folder / "a.tif");
    touch(folder / "b.tif");
    FileDialog dialog;
    dialog.SetPath(boostPath(folder.path()));
    TestSupport::whenShown([&](QWidget* window) {
        auto* shown = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(shown, nullptr);
        typeAndAccept(shown, "\"a.tif\" \"b.tif\"");
    });
    const std::vector<fs::path> files = dialog.DoModalOpen();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], boostPath(folder / "a.tif"));
    EXPECT_EQ(files[1], boostPath(folder / "b.tif"));
}

TEST(FileDialogRun, SaveProposesTheNameFollowsSetPathAndStopsAsCancelled)
{
    TestSupport::TempDir first;
    TestSupport::TempDir second;
    FileDialog dialog;
    dialog.InstallFileTypeFilters(tiffAndAll(), boost::none);
    dialog.SetPath(boostPath(first / "picture.tif"));  // does not exist: its folder and name
    FileDialog other;
    bool checked = false;
    TestSupport::whenShown([&](QWidget* window) {
        auto* shown = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(folderOf(shown), QString::fromStdString(first.path().string()));
        EXPECT_EQ(nameEdit(shown)->text(), QString("picture.tif"));
        // One file dialog at a time.
        EXPECT_TRUE(other.DoModalOpen().empty());
        dialog.SetPath(boostPath(second / "moved.tif"));
        EXPECT_EQ(folderOf(shown), QString::fromStdString(second.path().string()));
        EXPECT_EQ(nameEdit(shown)->text(), QString("moved.tif"));
        dialog.SetPath(boostPath(first.path()));
        EXPECT_EQ(folderOf(shown), QString::fromStdString(first.path().string()));
        checked = true;
        dialog.StopModal();
    });
    EXPECT_EQ(dialog.DoModalSave(), fs::path());
    EXPECT_TRUE(checked);
}

TEST(FileDialogRun, SaveReturnsOnePathWithTheSuffixAdded)
{
    TestSupport::TempDir folder;
    FileDialog dialog;
    dialog.InstallFileTypeFilters(tiffAndAll(), std::string("TIFF"));
    dialog.SetPath(boostPath(folder.path()));
    TestSupport::whenShown([&](QWidget* window) {
        auto* shown = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(nameEdit(shown)->text(), QString());  // a folder proposes no name
        typeAndAccept(shown, "result");
    });
    EXPECT_EQ(dialog.DoModalSave(), boostPath(folder / "result.tif"));
}
