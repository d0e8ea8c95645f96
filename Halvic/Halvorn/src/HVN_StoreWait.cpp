// The busy cursor and the status text while the store waits for another program's lock.
#include <HalvornCore/HVN_StoreWait.h>

#include <HalvornCore/HVN_Localization.h>

#include <QGuiApplication>
#include <QPointer>
#include <QStatusBar>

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
        wait.statusBar->showMessage(QString::fromStdString(translateKey("hvn.waiting_for_store"))
                                        .arg(QString::fromStdString(storeFile)));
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
