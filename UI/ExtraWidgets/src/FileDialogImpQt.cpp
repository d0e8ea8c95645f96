// Running the Qt file dialog with the stored settings.
#include "FileDialogImpQt.h"
#include "Pellix/TextFunctions.h"

#include <boost/filesystem/operations.hpp>

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QStringList>

namespace Tessary {

namespace {

// At most one file dialog runs in a process.
FileDialogImpQt* gCurrentDialog = nullptr;

QString ToQString(const boost::filesystem::path& inPath) { return QFile::decodeName(inPath.string().c_str()); }

boost::filesystem::path ToPath(const QString& inPath) { return boost::filesystem::path(QFile::encodeName(inPath).toStdString()); }

bool IsDirectory(const boost::filesystem::path& inPath)
{
    boost::system::error_code error;
    return boost::filesystem::is_directory(inPath, error) && !error;
}

// Opens the folder, or the file's folder with its name proposed.
void Navigate(QFileDialog& ioDialog, const boost::filesystem::path& inPath)
{
    if (inPath.empty())
        return;
    if (IsDirectory(inPath)) {
        ioDialog.setDirectory(ToQString(inPath));
        return;
    }
    if (inPath.has_parent_path())
        ioDialog.setDirectory(ToQString(inPath.parent_path()));
    // The dialog leaves a name field that has the focus alone: the focus steps aside meanwhile.
    QWidget* focus = ioDialog.isVisible() ? qobject_cast<QLineEdit*>(ioDialog.focusWidget()) : nullptr;
    if (focus)
        focus->clearFocus();
    ioDialog.selectFile(ToQString(inPath.filename()));
    if (focus)
        focus->setFocus();
}

}  // namespace

FileDialogImpQt::FileDialogImpQt() = default;

FileDialogImpQt::~FileDialogImpQt()
{
    if (gCurrentDialog == this)
        StopModal();
}

std::vector<boost::filesystem::path> FileDialogImpQt::DoModal(bool inSave)
{
    if (gCurrentDialog)
        return {};
    QFileDialog dialog(GetApplicationOwnerWidget());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(FromStd(mTitle));
    dialog.setAcceptMode(inSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (inSave)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(mAllowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList filters;
    for (const FileDialog::Filter& filter : mFilters)
        filters << GetFilterDisplayText(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (mSelectedFilter < static_cast<unsigned int>(filters.size()))
            dialog.selectNameFilter(filters.at(static_cast<int>(mSelectedFilter)));
        if (!mFilters.front().extensions.empty())
            dialog.setDefaultSuffix(FromStd(mFilters.front().extensions.front()));
    }
    if (!mAcceptButtonText.empty())
        dialog.setLabelText(QFileDialog::Accept, FromStd(mAcceptButtonText));
    Navigate(dialog, mPath);
    if (mEmbeddedWidget) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(mEmbeddedWidget, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dialog.layout())
            dialog.layout()->addWidget(mEmbeddedWidget);
    }

    // The files as the dialog hands them over when accepted; its selection may change on closing.
    QStringList chosen;
    QObject::connect(&dialog, &QFileDialog::filesSelected, [&chosen](const QStringList& inFiles) { chosen = inFiles; });
    gCurrentDialog = this;
    m_dialog = &dialog;
    const int result = dialog.exec();
    m_dialog = nullptr;
    gCurrentDialog = nullptr;
    // The embedded widget goes with the dialog.
    mEmbeddedWidget = nullptr;

    std::vector<boost::filesystem::path> paths;
    if (result != QDialog::Accepted)
        return paths;
    if (chosen.isEmpty())
        chosen = dialog.selectedFiles();
    for (const QString& file : chosen) {
        paths.push_back(ToPath(file));
        if (inSave)
            break;
    }
    const int chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0)
        mSelectedFilter = static_cast<unsigned int>(chosenFilter);
    return paths;
}

void FileDialogImpQt::SetPath(const boost::filesystem::path& inPath)
{
    mPath = inPath;
    if (m_dialog)
        Navigate(*m_dialog, inPath);
}

void FileDialogImpQt::FilterSelectionChanged()
{
    if (m_dialog && mSelectedFilter < mFilters.size())
        m_dialog->selectNameFilter(GetFilterDisplayText(mFilters[mSelectedFilter]));
}

void FileDialogImpQt::StopModal()
{
    if (m_dialog)
        m_dialog->reject();
}

}  // namespace Tessary
