// A check box inside a menu as the face of a checkable action: box and action stay in step both
// ways, a click anywhere on the box toggles it, and the menu stays open unless told otherwise.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QCheckBox>

#include <memory>

class QAction;
class QMenu;
class QWidgetAction;
class ScopedConnection;

class LEMBRAC_EXPORT MenuCheckBox : public QCheckBox {
public:
    MenuCheckBox(QWidget* parent, QAction* action);
    ~MenuCheckBox() override;

    // When set, a toggling click also reaches the menu, which closes.
    void setToggleClosesMenu(bool on) { toggleClosesMenu = on; }
    bool getToggleClosesMenu() const { return toggleClosesMenu; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onCheckBoxToggled(bool checked);
    void onActionToggled(bool checked);

    QAction* action;
    bool toggleClosesMenu = false;
    std::shared_ptr<ScopedConnection> boxConnection;
    std::shared_ptr<ScopedConnection> actionConnection;
};

// A box for the action in a new widget action of the menu; a non-empty text replaces the
// action's on the box. Adding it to the menu is the caller's task.
LEMBRAC_EXPORT QWidgetAction* makeMenuCheckBoxWidgetAction(QMenu* menu, QAction* action, const QString& text,
                                                           bool toggleClosesMenu);
