// A menu that closes cleanly on a left press outside it: the press is not passed on to the menu's
// own handling, and the menu closes a moment later.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QMenu>
#include <QPoint>

class LEMBRAC_EXPORT PopupMenu : public QMenu {
public:
    explicit PopupMenu(QWidget* parent = nullptr);
    PopupMenu(const QString& title, QWidget* parent = nullptr);
    ~PopupMenu() override;

    // Runs the menu modally; the chosen action or null.
    QAction* execute();
    QAction* execute(const QPoint& position, QAction* action = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void propogateMousePressIfNecessary() {}

    bool pressedOutside = false;
    Qt::MouseButton outsideButton = Qt::NoButton;
    QPoint outsidePosition;
};
