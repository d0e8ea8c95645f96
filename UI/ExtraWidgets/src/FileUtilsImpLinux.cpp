// The freedesktop.org file utilities: FileManager1 over D-Bus, QDesktopServices, xdg-open.
#include "FileUtilsImpLinux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace Tessary {

namespace {

// The platform plugins that have no document launcher of their own.
bool PlatformCanOpenDocuments()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Opens a file or folder with the desktop's default program.
bool OpenLocal(const QString& inPath)
{
    if (PlatformCanOpenDocuments() && QDesktopServices::openUrl(QUrl::fromLocalFile(inPath)))
        return true;
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{inPath});
}

bool RevealOverDBus(const QString& inPath)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(inPath).toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

FileUtilsImpLinux::FileUtilsImpLinux() = default;

FileUtilsImpLinux::~FileUtilsImpLinux() = default;

void FileUtilsImpLinux::ShowInPlatformFileManager(const QString& inPath)
{
    const QFileInfo info(inPath);
    if (inPath.isEmpty() || !info.exists())
        return;
    const QString path = info.absoluteFilePath();
    if (!RevealOverDBus(path))
        OpenLocal(info.absolutePath());
}

bool FileUtilsImpLinux::OpenInDefaultApplication(const QString& inPath)
{
    const QFileInfo info(inPath);
    if (inPath.isEmpty() || !info.exists())
        return false;
    return OpenLocal(info.absoluteFilePath());
}

void FileUtilsImpLinux::QuickLook(const std::vector<QString>&) {}

}  // namespace Tessary
