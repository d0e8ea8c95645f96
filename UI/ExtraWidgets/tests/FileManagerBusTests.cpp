// Revealing a file through a file manager that answers on a private session bus.
#include <Pellix/FileUtils.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/TempDir.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace {

// org.freedesktop.FileManager1 on its own thread, recording the items it was asked to show.
class FakeFileManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            items = message.arguments().value(0).toStringList();
        }
        connection.send(message.createReply());
        return true;
    }
    std::mutex mutex;
    QStringList items;
};

}  // namespace

TEST(FileManagerBus, ShowItemsGetsTheFileUrl)
{
    TestSupport::ChildProcess daemon =
        TestSupport::ChildProcess::exec({"dbus-daemon", "--session", "--nofork", "--print-address=1"});
    std::string address;
    ASSERT_TRUE(daemon.readLine(address)) << "no dbus-daemon";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    QThread serviceThread;
    serviceThread.start();
    FakeFileManager manager;
    manager.moveToThread(&serviceThread);
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromStdString(address), "fake-file-manager");
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/FileManager1", &manager));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

    TestSupport::TempDir folder;
    const std::string file = (folder / "a b $(x);.tif").string();
    std::ofstream(file) << "x";
    Tessary::ShowInPlatformFileManager(QString::fromStdString(file));
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        EXPECT_EQ(manager.items, QStringList({QUrl::fromLocalFile(QString::fromStdString(file)).toString(QUrl::FullyEncoded)}));
    }
    service.unregisterObject("/org/freedesktop/FileManager1");
    QDBusConnection::disconnectFromBus("fake-file-manager");
    serviceThread.quit();
    serviceThread.wait();
}
