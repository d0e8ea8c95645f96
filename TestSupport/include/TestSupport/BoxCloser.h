// Answers the modal message boxes of windows in tests, where no operator would.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

namespace TestSupport {

// Once armed, closes every modal message box as soon as it is shown and keeps the texts of the
// last one; with endLoops, also ends any other event loop it finds running (a host that would
// wait there is seen instead of hanging). Its polling ends with it.
struct BoxCloser {
    QString text, informative;
    bool seen = false;
    bool endLoops = false;
    bool loopEnded = false;
    QObject context;

    void arm()
    {
        QTimer::singleShot(1, &context, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                text = box->text();
                informative = box->informativeText();
                box->reject();
            } else if (endLoops && QThread::currentThread()->loopLevel() > 0) {
                loopEnded = true;
                QCoreApplication::quit();
            }
            arm();
        });
    }
};

} // namespace TestSupport
