// The recursive and the undo event filter.
#include "Pellix/EventFilters.h"
#include "Pellix/PlainTextEditView.h"
#include "Pellix/SpinBox.h"
#include "Pellix/TextFunctions.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace Tessary {

RecursiveEventFilter::RecursiveEventFilter(QObject* inParent, QObject* inDelegate, bool inWidgetsOnly)
    : QObject(inParent), m_delegate(inDelegate), m_widgetsOnly(inWidgetsOnly)
{
}

RecursiveEventFilter::~RecursiveEventFilter() = default;

bool RecursiveEventFilter::eventFilter(QObject* inWatched, QEvent* inEvent)
{
    if (inEvent->type() == QEvent::ChildAdded)
        AddChild(static_cast<QChildEvent*>(inEvent)->child());
    else if (inEvent->type() == QEvent::ChildRemoved)
        RemoveChild(static_cast<QChildEvent*>(inEvent)->child());
    return m_delegate ? m_delegate->eventFilter(inWatched, inEvent) : false;
}

void RecursiveEventFilter::AddChild(QObject* inChild)
{
    if (!inChild || (m_widgetsOnly && !inChild->isWidgetType()))
        return;
    inChild->installEventFilter(this);
    for (QObject* child : inChild->children())
        AddChild(child);
}

void RecursiveEventFilter::RemoveChild(QObject* inChild)
{
    if (!inChild || (m_widgetsOnly && !inChild->isWidgetType()))
        return;
    inChild->removeEventFilter(this);
    for (QObject* child : inChild->children())
        RemoveChild(child);
}

UndoEventFilter::UndoEventFilter(QObject* inParent) : QObject(inParent) {}

UndoEventFilter::~UndoEventFilter() = default;

namespace {

// Whether the field has something to undo (or redo); false for other objects.
bool FieldCan(QObject* inWatched, bool inUndo)
{
    if (auto* edit = qobject_cast<QLineEdit*>(inWatched))
        return inUndo ? edit->isUndoAvailable() : edit->isRedoAvailable();
    if (auto* text = qobject_cast<PlainTextEditView*>(inWatched))
        return inUndo ? text->IsUndoAvailable() : text->IsRedoAvailable();
    if (auto* spin = dynamic_cast<SpinBox*>(inWatched))
        return inUndo ? spin->IsUndoAvailable() : spin->IsRedoAvailable();
    return false;
}

}  // namespace

bool UndoEventFilter::eventFilter(QObject* inWatched, QEvent* inEvent)
{
    if (inEvent->type() != QEvent::ShortcutOverride)
        return false;
    const QKeySequence sequence = ToQKeySequence(static_cast<QKeyEvent*>(inEvent));
    const QList<QKeySequence> undo = QKeySequence::keyBindings(QKeySequence::Undo);
    const QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!undo.isEmpty() && sequence == undo.first())
        return !FieldCan(inWatched, true);
    if (!redo.isEmpty() && sequence == redo.first())
        return !FieldCan(inWatched, false);
    return false;
}

}  // namespace Tessary
