// The file utility functions over the one platform object, and the application folder.
#include "Pellix/FileUtils.h"
#include "FileUtilsImpLinux.h"

#include <QCoreApplication>
#include <QDir>

namespace Tessary {

FileUtilsImp::~FileUtilsImp() = default;

namespace {

FileUtilsImp& Platform()
{
    static FileUtilsImpLinux instance;
    return instance;
}

}  // namespace

void ShowInPlatformFileManager(const QString& inPath) { Platform().ShowInPlatformFileManager(inPath); }

bool OpenInDefaultApplication(const QString& inPath) { return Platform().OpenInDefaultApplication(inPath); }

void QuickLook(const std::vector<QString>& inPaths) { Platform().QuickLook(inPaths); }

QString GetApplicationFolderPath() { return GetApplicationFolderPath(QCoreApplication::applicationDirPath()); }

QString GetApplicationFolderPath(const QString& inProgramFolder)
{
    QDir folder(inProgramFolder);
    if (folder.dirName() == QLatin1String("Windows") && folder.cdUp() &&
        folder.dirName() == QLatin1String("Contents") && folder.cdUp() && folder.cdUp())
        return folder.absolutePath();
    return inProgramFolder;
}

}  // namespace Tessary
