// The file dialog drawn by Qt: a non-native QFileDialog with the embedded widget in its layout.
#pragma once

#include "Pellix/FileDialog.h"

#include <QPointer>

class QFileDialog;

namespace Tessary {

class FileDialogImpQt : public FileDialog::Impl {
public:
    FileDialogImpQt();
    ~FileDialogImpQt() override;
    std::vector<boost::filesystem::path> DoModal(bool inSave) override;
    void SetPath(const boost::filesystem::path& inPath) override;
    void FilterSelectionChanged() override;
    void StopModal() override;

private:
    QPointer<QFileDialog> m_dialog;  // the running dialog
};

// The active modal widget, else the active window: the owner of a dialog.
QWidget* GetApplicationOwnerWidget();

}  // namespace Tessary
