// Keeping the menu check box and its action in step, and its clicks inside a menu.
#include "Lembrac/MenuCheckBox.h"

#include "Lembrac/ScopedConnection.h"
#include "Lembrac/SignalForwarder.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

MenuCheckBox::MenuCheckBox(QWidget* parent, QAction* action) : QCheckBox(action->text(), parent), action(action)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setChecked(action->isChecked());
    boxConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void(bool)>(
        this, SIGNAL(toggled(bool)), [this](bool checked) { onCheckBoxToggled(checked); }));
    actionConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void(bool)>(
        action, SIGNAL(toggled(bool)), [this](bool checked) { onActionToggled(checked); }));
}

MenuCheckBox::~MenuCheckBox()
{
    boxConnection.reset();
    actionConnection.reset();
}

void MenuCheckBox::onCheckBoxToggled(bool checked) { action->setChecked(checked); }
void MenuCheckBox::onActionToggled(bool checked) { setChecked(checked); }

void MenuCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    const bool left = event->button() == Qt::LeftButton;
    // Inside a menu the press usually went to the menu, so the base took no click: toggle here.
    if (left && !event->isAccepted()) {
        setChecked(!isChecked());
        event->accept();
    }
    if (toggleClosesMenu && left && event->isAccepted())
        event->ignore();
}

QWidgetAction* makeMenuCheckBoxWidgetAction(QMenu* menu, QAction* action, const QString& text, bool toggleClosesMenu)
{
    auto* box = new MenuCheckBox(menu, action);
    if (!text.isEmpty())
        box->setText(text);
    box->setToggleClosesMenu(toggleClosesMenu);
    auto* widgetAction = new QWidgetAction(menu);
    widgetAction->setDefaultWidget(box);
    return widgetAction;
}
