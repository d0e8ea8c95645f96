// The list view's editing: the column decides which triggers open an editor, a validate callback
// may reject the typed text and keep the editor open, Tab and Backtab move to the next editable
// cell with wrap-around, and a process-wide switch stops all commits.
#include "SortFilterProxyQtModel.h"

#include <Lembrac/ListView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>

bool ListView::preventCommits = false;

void ListView::setPreventCommits(bool prevent) { preventCommits = prevent; }

bool ListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == SelectedClicked && suppressSelectedClickEditing)
        return false;
    if (listModel && index.column() >= 0 && index.column() < columnCount()) {
        const auto delegate = columnDelegate(index.column());
        if (!(delegate->getEditTriggers() & trigger) && !delegate->getIsUserCheckable())
            return false;
    }
    // The standard handling accepts only the view's triggers; a programmatic edit (all triggers)
    // needs none, and adding all would let a mere change of the current cell open editors.
    if (trigger != AllEditTriggers)
        setEditTriggers(editTriggers() | trigger);
    proxy->setUserEditInProgress(true);
    const bool opened = QTableView::edit(index, trigger, event);
    proxy->setUserEditInProgress(false);
    if (opened && state() == EditingState) {
        committed = false;
        editingIndex = index;
    }
    return opened;
}

void ListView::commitData(QWidget* editor)
{
    if (preventCommits || inCurrentChange || validating)
        return;
    bool commit = true;
    bool closeAnyway = false;
    const int column = editingIndex.column();
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (listModel && column >= 0 && column < columnCount() && lineEdit) {
        const auto validate = columnDelegate(column)->getValidateCallBack();
        if (!validate.empty()) {
            validating = true;
            const Widgets::ValidateCallBackResult result = validate(editingIndex, QVariant(lineEdit->text()));
            validating = false;
            if (result == Widgets::ValidateCancel) {
                commit = false;
                closeAnyway = true;
            } else if (result == Widgets::ValidateRetry) {
                commit = false;
            }
        }
    }
    if (!commit && !closeAnyway) {
        keepEditorOpen = true;
        return;
    }
    keepEditorOpen = false;
    if (commit) {
        committed = true;
        QTableView::commitData(editor);
    }
}

void ListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool keep = keepEditorOpen;
    keepEditorOpen = false;
    if (keep) {
        if (closePreventedPending)
            return;
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(0);
        const QPointer<QWidget> guarded(editor);
        // The timer and this view die together, so the connection cannot outlive the view.
        sigfwd::connect_to_function<void()>(timer, "2timeout()",
                                            [this, timer, guarded] { onCloseEditorPrevented(timer, guarded); });
        closePreventedPending = true;
        timer->start();
        return;
    }
    if (closePreventedPending || validating)
        return;
    editorClosingToNeighbour =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const QModelIndex edited = editingIndex;
    QTableView::closeEditor(editor, hint);
    editorClosingToNeighbour = false;
    // A neighbour's editor may have opened meanwhile: only an unchanged period reports a cancel.
    if (!committed && editingIndex.isValid() && editingIndex.column() < columnCount() &&
        QModelIndex(editingIndex) == edited)
        columnDelegate(editingIndex.column())->indexSignal(editingIndex);
}

void ListView::onCloseEditorPrevented(QTimer* timer, QPointer<QWidget> editor)
{
    timer->deleteLater();
    if (editor) {
        selectionModel()->select(editingIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor.data()))
            lineEdit->selectAll();
    }
    closePreventedPending = false;
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    inCurrentChange = true;
    keepEditorOpen = false;
    QTableView::currentChanged(current, previous);
    inCurrentChange = false;
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!editorClosingToNeighbour)
        return QTableView::moveCursor(action, modifiers);
    const QAbstractItemModel* shown = model();
    const QModelIndex c = currentIndex();
    if (!shown || (action != MoveNext && action != MovePrevious))
        return c;
    const int rows = shown->rowCount();
    const int columns = shown->columnCount();
    const auto eligible = [&](int row, int column) {
        const QModelIndex index = shown->index(row, column);
        const Qt::ItemFlags flags = shown->flags(index);
        return index.isValid() && (flags & Qt::ItemIsEditable) && (flags & Qt::ItemIsEnabled);
    };
    if (rows < 1 || !c.isValid())
        return QModelIndex();
    if (action == MoveNext) {
        for (int column = c.column() + 1; column < columns; ++column)
            if (eligible(c.row(), column))
                return shown->index(c.row(), column);
        for (int step = 1; step < rows; ++step) {
            const int row = (c.row() + step) % rows;
            for (int column = 0; column < columns; ++column)
                if (eligible(row, column))
                    return shown->index(row, column);
        }
        for (int column = 0; column < c.column(); ++column)
            if (eligible(c.row(), column))
                return shown->index(c.row(), column);
    } else {
        for (int column = c.column() - 1; column >= 0; --column)
            if (eligible(c.row(), column))
                return shown->index(c.row(), column);
        for (int step = 1; step < rows; ++step) {
            const int row = (c.row() - step + rows) % rows;
            for (int column = columns - 1; column >= 0; --column)
                if (eligible(row, column))
                    return shown->index(row, column);
        }
        for (int column = columns - 1; column > c.column(); --column)
            if (eligible(c.row(), column))
                return shown->index(c.row(), column);
    }
    return QModelIndex();
}
