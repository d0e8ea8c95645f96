// An action standing in for another one, typically in a menu: triggering or toggling it acts on
// the source, and it follows the source's state (its own text, and its own icon when given one).
#pragma once

#include <Forvani/Forvani_export.h>

#include <QAction>
#include <QPointer>

#include <memory>

class QMenu;
class ScopedConnection;

class FORVANI_EXPORT ProxyAction : public QAction {
public:
    ProxyAction(QAction* source, QObject* parent);
    ProxyAction(QAction* source, const QString& text, QObject* parent);
    ProxyAction(QAction* source, const QIcon& icon, QObject* parent);
    ProxyAction(QAction* source, const QIcon& icon, const QString& text, QObject* parent);
    ~ProxyAction() override;

    // A proxy with the menu as parent; it is not added to the menu.
    static ProxyAction* createForQMenu(QAction* source, QMenu* menu);
    static ProxyAction* createForQMenu(QAction* source, const QString& text, QMenu* menu);
    static ProxyAction* createForQMenu(QAction* source, const QIcon& icon, const QString& text, QMenu* menu);

    QAction* sourceAction() const { return source.data(); }

private:
    void init(QAction* sourceAction);
    void synchronizeWithSourceAction();
    void onTriggered();
    void onToggled(bool checked);
    void onSourceActionChanged();

    bool keepOwnIcon;
    QPointer<QAction> source;
    std::shared_ptr<ScopedConnection> triggeredConnection;
    std::shared_ptr<ScopedConnection> toggledConnection;
    std::shared_ptr<ScopedConnection> sourceChangedConnection;
};
