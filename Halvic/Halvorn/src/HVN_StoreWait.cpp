// The busy cursor and the status text while the store waits for another program's lock.
#include <HalvornCore/HVN_StoreWait.h>

#include <HalvornCore/HVN_Localization.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QStatusBar>

#include <algorithm>
#include <filesystem>

namespace Halvic {

namespace {

struct StoreWait {
    QPointer<QStatusBar> statusBar;
    bool shown = false;
};

StoreWait& storeWait()
{
    static StoreWait wait;
    return wait;
}

// The notice naming the store's file within the bar's width: the folder loses its middle first,
// the file's own name is always shown whole.
QString storeWaitText(const QStatusBar& bar, const std::string& storeFile)
{
    const QString notice = QString::fromStdString(translateKey("hvn.waiting_for_store"));
    const QString whole = notice.arg(QString::fromStdString(storeFile));
    const QFontMetrics metrics(bar.font());
    // The bar's margins and its size grip take part of its width.
    const int room = bar.width() - 32;
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    const std::filesystem::path path(storeFile);
    const QString name = QString::fromStdString(path.filename().string());
    const QString folder = QString::fromStdString(path.parent_path().string());
    const QString separator = QString::fromStdString(std::string(1, std::filesystem::path::preferred_separator));
    const int folderRoom = room - metrics.horizontalAdvance(notice.arg(separator + name));
    return notice.arg(metrics.elidedText(folder, Qt::ElideMiddle, std::max(folderRoom, 0)) + separator + name);
}

}  // namespace

void setStoreWaitStatusBar(QStatusBar* statusBar) { storeWait().statusBar = statusBar; }

void beginStoreWait(const std::string& storeFile)
{
    StoreWait& wait = storeWait();
    if (wait.shown || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    wait.shown = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (wait.statusBar) {
        wait.statusBar->showMessage(storeWaitText(*wait.statusBar, storeFile));
        wait.statusBar->repaint();
    }
}

void endStoreWait()
{
    StoreWait& wait = storeWait();
    if (!wait.shown)
        return;
    wait.shown = false;
    QGuiApplication::restoreOverrideCursor();
    if (wait.statusBar)
        wait.statusBar->clearMessage();
}

}  // namespace Halvic
