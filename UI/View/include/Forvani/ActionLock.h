// Exclusive, temporary control of a QAction: its enabled state, icon, text and tool tip are
// saved when locked and put back when the lock goes. At most one lock per action at a time.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QAction>
#include <QMap>
#include <QPointer>
#include <QVariant>

#include <memory>

class FORVANI_EXPORT ActionLock {
public:
    enum Property { Enabled = 0, Icon = 1, Text = 2, ToolTip = 3 };

    // The lock, or an empty pointer when there is no action or it is locked already.
    static std::shared_ptr<ActionLock> tryLock(QAction* action);
    // Restores the saved values (when the action still exists) and frees the action.
    ~ActionLock();
    ActionLock(const ActionLock&) = delete;
    ActionLock& operator=(const ActionLock&) = delete;

    // Null once the action was deleted.
    QAction* action() const { return lockedAction.data(); }
    void setEnabled(bool enabled);
    void setIcon(const QIcon& icon);
    void setText(const QString& text);
    void setToolTip(const QString& toolTip);
    // Puts one saved value back while the lock stays.
    void restoreProperty(Property property);

private:
    explicit ActionLock(QAction* action);
    void save(Property property);

    QPointer<QAction> lockedAction;
    QMap<Property, QVariant> saved;
};
