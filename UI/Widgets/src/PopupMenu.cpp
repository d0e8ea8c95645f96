// The outside press of the popup menu.
#include "Lembrac/PopupMenu.h"

#include <QMouseEvent>
#include <QTimer>

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}
PopupMenu::PopupMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}
PopupMenu::~PopupMenu() = default;

QAction* PopupMenu::execute() { return exec(); }
QAction* PopupMenu::execute(const QPoint& position, QAction* action) { return exec(position, action); }

void PopupMenu::mousePressEvent(QMouseEvent* event)
{
    pressedOutside = false;
    if (!rect().contains(event->pos())) {
        pressedOutside = true;
        outsideButton = event->button();
        outsidePosition = event->globalPos();
    }
    if (pressedOutside && outsideButton == Qt::LeftButton) {
        QTimer::singleShot(10, this, &QWidget::close);
        return;
    }
    QMenu::mousePressEvent(event);
}
