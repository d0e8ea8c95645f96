// Revealing and opening files with the desktop's programs, the application package folder and
// whether a key is held down.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QString>

#include <vector>

namespace Tessary {

// The platform's way to reveal, open and preview files.
class PELLIX_EXPORT FileUtilsImp {
public:
    FileUtilsImp() = default;
    FileUtilsImp(const FileUtilsImp&) = delete;
    FileUtilsImp& operator=(const FileUtilsImp&) = delete;
    virtual ~FileUtilsImp();
    virtual void ShowInPlatformFileManager(const QString& inPath) = 0;
    virtual bool OpenInDefaultApplication(const QString& inPath) = 0;
    virtual void QuickLook(const std::vector<QString>& inPaths) = 0;
};

// Shows the file's folder in the file manager with the file selected; nothing for a path that
// does not exist.
PELLIX_EXPORT void ShowInPlatformFileManager(const QString& inPath);
// Opens the file with its default program; false when that could not be started.
PELLIX_EXPORT bool OpenInDefaultApplication(const QString& inPath);
// Does nothing here.
PELLIX_EXPORT void QuickLook(const std::vector<QString>& inPaths);

// The application's folder, or X for a program installed as X/Package/Contents/Windows/program.
PELLIX_EXPORT QString GetApplicationFolderPath();
// The same rule applied to a given program folder.
PELLIX_EXPORT QString GetApplicationFolderPath(const QString& inProgramFolder);

enum Key { KeySpace = 0, KeyPlus = 1, KeyMinus = 2, KeyZero = 3, KeyOne = 4 };

// Whether the key (main or numeric-pad) is held down, as far as the application's key events
// tell.
PELLIX_EXPORT bool IsKeyPressed(Key inKey);

}  // namespace Tessary
