// Acting on the next modal window or popup from the event loop.
#include "TestSupport/WhenShown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace TestSupport {

void whenShown(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, turns, action = std::move(action)] {
        QWidget* window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeModalWidget();
        if (window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(window);
            return;
        }
        if (++*turns > 400) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window or popup was shown";
        }
    });
    timer->start();
}

void whenFileDialog(const QString& path, const QString& title, bool* seen)
{
    whenShown([=](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) {
            ADD_FAILURE() << "expected a file dialog, got " << window->metaObject()->className();
            window->close();
            return;
        }
        if (!title.isEmpty()) {
            EXPECT_EQ(dialog->windowTitle().toStdString(), title.toStdString());
        }
        if (seen)
            *seen = true;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        const QFileInfo file(path);
        dialog->setDirectory(file.absolutePath());
        dialog->selectFile(file.fileName());
        static_cast<QDialog*>(dialog)->accept(); // public in QDialog, the file dialog's own accept runs
    });
}

}  // namespace TestSupport
