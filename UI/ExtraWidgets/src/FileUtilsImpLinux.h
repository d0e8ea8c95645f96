// Revealing and opening files on a freedesktop.org desktop.
#pragma once

#include "Pellix/FileUtils.h"

namespace Tessary {

// Reveals through the file manager's D-Bus interface, else opens the parent folder; opens
// with the desktop's launcher. Paths go as arguments, never through a shell.
class FileUtilsImpLinux : public FileUtilsImp {
public:
    FileUtilsImpLinux();
    ~FileUtilsImpLinux() override;
    void ShowInPlatformFileManager(const QString& inPath) override;
    bool OpenInDefaultApplication(const QString& inPath) override;
    void QuickLook(const std::vector<QString>& inPaths) override;
};

}  // namespace Tessary
