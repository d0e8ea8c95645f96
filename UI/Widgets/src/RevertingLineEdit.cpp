// Escape restores the text of the moment of focusing; finishing trims and tells receivers again.
#include "Lembrac/RevertingLineEdit.h"

#include "Lembrac/SignalForwarder.h"

#include <QKeyEvent>

RevertingLineEdit::RevertingLineEdit(QWidget* parent) : QLineEdit(parent)
{
    installEventFilter(this);
    sigfwd::connect_to_function<void()>(this, SIGNAL(editingFinished()), [this] { onEditingFinished(); });
}

RevertingLineEdit::~RevertingLineEdit() = default;

bool RevertingLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::FocusIn) {
            savedText = text();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            setText(savedText);
            clearFocus();
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void RevertingLineEdit::onEditingFinished()
{
    if (busy)
        return;
    busy = true;
    if (trimLeadingAndTrailingSpaces) {
        const QString trimmed = text().trimmed();
        if (trimmed != text()) {
            setText(trimmed);
            emit editingFinished();
        }
    }
    busy = false;
}
