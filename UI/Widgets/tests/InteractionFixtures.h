// Shared pieces of the interaction tests: an editable name column, mouse moves sent as the window
// system would, and a short double-click interval.
#pragma once

#include "ItemViewFixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest/qtestspontaneevent.h>

// Shows and edits the item's name through the edit callback.
class EditableNameColumn : public NameColumn {
public:
    explicit EditableNameColumn(QAbstractItemView::EditTriggers triggers = QAbstractItemView::DoubleClicked)
    {
        setIsEditable(true);
        setEditTriggers(triggers);
        setEditCallBack([](const QModelIndex& index, const QVariant& value) {
            const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
            if (!item)
                return false;
            item->rename(value.toString());
            return true;
        });
    }

protected:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
        if (role == Qt::EditRole && item)
            return item->name;
        return NameColumn::data(index, role);
    }
};

inline void sendMouseMove(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    qApp->notify(widget, &move);
}

// Keeps the held-back clicks of the tests short.
struct ShortDoubleClickInterval {
    int saved = QApplication::doubleClickInterval();
    ShortDoubleClickInterval() { QApplication::setDoubleClickInterval(120); }
    ~ShortDoubleClickInterval() { QApplication::setDoubleClickInterval(saved); }
};

// The view's open line-edit editor, or null.
inline QLineEdit* openEditor(const QAbstractItemView* view)
{
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}
