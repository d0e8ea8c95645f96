// Acting on the next modal window or popup from the event loop.
#include "TestSupport/WhenShown.h"

#include <gtest/gtest.h>

#include <QApplication>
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

}  // namespace TestSupport
