// The factory-made tool bar button of an action, and the button mirroring it.
#include "Lembrac/ToolBarWidgetAction.h"

#include "Lembrac/ScopedConnection.h"
#include "Lembrac/SignalForwarder.h"

#include <QToolBar>

ToolBarWidgetAction::ToolBarWidgetAction(QObject* parent, const Factory& factory)
    : QWidgetAction(parent), factory(factory)
{
}

ToolBarWidgetAction::ToolBarWidgetAction(const QString& text, QObject* parent, const Factory& factory)
    : ToolBarWidgetAction(parent, factory)
{
    setText(text);
}

ToolBarWidgetAction::ToolBarWidgetAction(const QIcon& icon, const QString& text, QObject* parent,
                                         const Factory& factory)
    : ToolBarWidgetAction(parent, factory)
{
    setIcon(icon);
    setText(text);
}

ToolBarWidgetAction::~ToolBarWidgetAction() = default;

QWidget* ToolBarWidgetAction::createWidget(QWidget* parent)
{
    if (qobject_cast<QToolBar*>(parent))
        return createToolBarActionButton(this, parent);
    return nullptr;
}

ToolBarActionButton* ToolBarWidgetAction::createToolBarActionButton(QAction* action, QWidget* parent)
{
    return factory ? factory(action, parent) : nullptr;
}

ToolBarActionButton::ToolBarActionButton(QAction* action, QWidget* parent, bool menuButton)
    : QToolButton(parent), action(action)
{
    if (menuButton)
        setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (action) {
        changedConnection = ScopedConnection::createShared(
            sigfwd::connect_to_function<void()>(action, SIGNAL(changed()), [this] { updateFromAction(); }));
        clickedConnection = ScopedConnection::createShared(
            sigfwd::connect_to_function<void()>(this, SIGNAL(clicked()), [this] { onButtonClicked(); }));
    }
    updateFromAction();
}

ToolBarActionButton::~ToolBarActionButton()
{
    changedConnection.reset();
    clickedConnection.reset();
}

void ToolBarActionButton::updateFromAction()
{
    if (!action)
        return;
    setText(action->text());
    setIcon(action->icon());
    setMenu(action->menu());
    setEnabled(action->isEnabled());
}

void ToolBarActionButton::onButtonClicked()
{
    if (action)
        action->trigger();
}
