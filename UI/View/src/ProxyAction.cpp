// Proxy actions: acting on the source and following its state.
#include "Forvani/ProxyAction.h"

#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include <QMenu>

ProxyAction::ProxyAction(QAction* sourceAction, QObject* parent)
    : QAction(sourceAction ? sourceAction->icon() : QIcon(), sourceAction ? sourceAction->text() : QString(), parent),
      keepOwnIcon(false)
{
    init(sourceAction);
}

ProxyAction::ProxyAction(QAction* sourceAction, const QString& text, QObject* parent)
    : QAction(sourceAction ? sourceAction->icon() : QIcon(), text, parent), keepOwnIcon(false)
{
    init(sourceAction);
}

ProxyAction::ProxyAction(QAction* sourceAction, const QIcon& icon, QObject* parent)
    : QAction(icon, sourceAction ? sourceAction->text() : QString(), parent), keepOwnIcon(true)
{
    init(sourceAction);
}

ProxyAction::ProxyAction(QAction* sourceAction, const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent), keepOwnIcon(true)
{
    init(sourceAction);
}

ProxyAction::~ProxyAction()
{
    triggeredConnection.reset();
    toggledConnection.reset();
    sourceChangedConnection.reset();
}

ProxyAction* ProxyAction::createForQMenu(QAction* sourceAction, QMenu* menu) { return new ProxyAction(sourceAction, menu); }

ProxyAction* ProxyAction::createForQMenu(QAction* sourceAction, const QString& text, QMenu* menu)
{
    return new ProxyAction(sourceAction, text, menu);
}

ProxyAction* ProxyAction::createForQMenu(QAction* sourceAction, const QIcon& icon, const QString& text, QMenu* menu)
{
    return new ProxyAction(sourceAction, icon, text, menu);
}

void ProxyAction::init(QAction* sourceAction)
{
    source = sourceAction;
    synchronizeWithSourceAction();
    triggeredConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void(bool)>(this, SIGNAL(triggered(bool)), [this](bool) { onTriggered(); }));
    toggledConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void(bool)>(this, SIGNAL(toggled(bool)), [this](bool on) { onToggled(on); }));
    if (source) {
        sourceChangedConnection = ScopedConnection::createShared(
            sigfwd::connect_to_function<void()>(source, SIGNAL(changed()), [this] { onSourceActionChanged(); }));
    }
}

void ProxyAction::synchronizeWithSourceAction()
{
    if (!source)
        return;
    if (!keepOwnIcon)
        setIcon(source->icon());
    setCheckable(source->isCheckable());
    if (isCheckable())
        setChecked(source->isChecked());
    setEnabled(source->isEnabled());
    setToolTip(source->toolTip());
    setWhatsThis(source->whatsThis());
    setStatusTip(source->statusTip());
    setPriority(source->priority());
    setAutoRepeat(source->autoRepeat());
    setFont(source->font());
    setIconText(source->iconText());
    setIconVisibleInMenu(source->isIconVisibleInMenu());
    setMenuRole(source->menuRole());
    setShortcut(source->shortcut());
    setShortcutContext(source->shortcutContext());
    setVisible(source->isVisible());
}

void ProxyAction::onTriggered()
{
    if (!source)
        return;
    // A checkable proxy has already handed its new checked state over (onToggled); activating a
    // checkable source would toggle it a second time, so its trigger is announced as it stands.
    if (source->isCheckable())
        emit source->triggered(source->isChecked());
    else
        source->activate(QAction::Trigger);
}

void ProxyAction::onToggled(bool checked)
{
    if (source)
        source->setChecked(checked);
}

void ProxyAction::onSourceActionChanged()
{
    if (source)
        synchronizeWithSourceAction();
}
