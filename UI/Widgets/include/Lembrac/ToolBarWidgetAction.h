// An action that shows in a tool bar as a button made by a caller's factory, and as a plain action
// anywhere else; and the tool button such a factory typically makes, mirroring an action.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QToolButton>
#include <QWidgetAction>

#include <boost/function.hpp>

#include <memory>

class ScopedConnection;
class ToolBarActionButton;

class LEMBRAC_EXPORT ToolBarWidgetAction : public QWidgetAction {
public:
    using Factory = boost::function<ToolBarActionButton*(QAction*, QWidget*)>;

    ToolBarWidgetAction(QObject* parent, const Factory& factory);
    ToolBarWidgetAction(const QString& text, QObject* parent, const Factory& factory);
    ToolBarWidgetAction(const QIcon& icon, const QString& text, QObject* parent, const Factory& factory);
    ~ToolBarWidgetAction() override;

protected:
    // The factory's button for a tool bar parent, else null.
    QWidget* createWidget(QWidget* parent) override;
    // Null without a factory.
    virtual ToolBarActionButton* createToolBarActionButton(QAction* action, QWidget* parent);

private:
    Factory factory;
};

class LEMBRAC_EXPORT ToolBarActionButton : public QToolButton {
public:
    // With menuButton a separate arrow opens the action's menu.
    ToolBarActionButton(QAction* action, QWidget* parent, bool menuButton = false);
    ~ToolBarActionButton() override;

    QAction* getAction() const { return action; }

private:
    void updateFromAction();
    void onButtonClicked();

    QAction* action;
    std::shared_ptr<ScopedConnection> changedConnection;
    std::shared_ptr<ScopedConnection> clickedConnection;
};
