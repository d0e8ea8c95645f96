// Action locks and the process-wide set of the locks alive.
#include "Forvani/ActionLock.h"

#include <set>

namespace {
// The locks alive; guarded pointers make a deleted action simply unlocked.
std::set<ActionLock*>& liveLocks()
{
    static std::set<ActionLock*> locks;
    return locks;
}
}  // namespace

std::shared_ptr<ActionLock> ActionLock::tryLock(QAction* action)
{
    if (!action)
        return {};
    for (const ActionLock* lock : liveLocks()) {
        if (lock->action() == action)
            return {};
    }
    return std::shared_ptr<ActionLock>(new ActionLock(action));
}

ActionLock::ActionLock(QAction* action) : lockedAction(action)
{
    save(Icon);
    save(Text);
    save(Enabled);
    save(ToolTip);
    liveLocks().insert(this);
}

ActionLock::~ActionLock()
{
    restoreProperty(Text);
    restoreProperty(Icon);
    restoreProperty(Enabled);
    restoreProperty(ToolTip);
    liveLocks().erase(this);
}

void ActionLock::save(Property property)
{
    if (!lockedAction || saved.contains(property))
        return;
    switch (property) {
    case Enabled: saved.insert(property, lockedAction->isEnabled()); break;
    case Icon: saved.insert(property, lockedAction->icon()); break;
    case Text: saved.insert(property, lockedAction->text()); break;
    case ToolTip: saved.insert(property, lockedAction->toolTip()); break;
    }
}

void ActionLock::setEnabled(bool enabled)
{
    save(Enabled);
    if (lockedAction)
        lockedAction->setEnabled(enabled);
}

void ActionLock::setIcon(const QIcon& icon)
{
    save(Icon);
    if (lockedAction)
        lockedAction->setIcon(icon);
}

void ActionLock::setText(const QString& text)
{
    save(Text);
    if (lockedAction)
        lockedAction->setText(text);
}

void ActionLock::setToolTip(const QString& toolTip)
{
    save(ToolTip);
    if (lockedAction)
        lockedAction->setToolTip(toolTip);
}

void ActionLock::restoreProperty(Property property)
{
    if (!lockedAction || !saved.contains(property))
        return;
    const QVariant value = saved.value(property);
    switch (property) {
    case Enabled: lockedAction->setEnabled(value.toBool()); break;
    case Icon:
        if (value.canConvert<QIcon>())
            lockedAction->setIcon(value.value<QIcon>());
        else
            lockedAction->setIcon(QIcon());
        break;
    case Text: lockedAction->setText(value.toString()); break;
    case ToolTip: lockedAction->setToolTip(value.toString()); break;
    }
}
