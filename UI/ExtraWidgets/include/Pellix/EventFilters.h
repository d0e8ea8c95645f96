// Event filters: one that spreads over a whole object tree, one that routes undo and redo keys.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QObject>

namespace Tessary {

// Installed on the root of a tree, follows every child added later (and leaves every child
// removed) and hands each event to the delegate's filter.
class PELLIX_EXPORT RecursiveEventFilter : public QObject {
public:
    RecursiveEventFilter(QObject* inParent, QObject* inDelegate, bool inWidgetsOnly);
    ~RecursiveEventFilter() override;
    bool eventFilter(QObject* inWatched, QEvent* inEvent) override;

private:
    void AddChild(QObject* inChild);
    void RemoveChild(QObject* inChild);

    QObject* m_delegate;
    bool m_widgetsOnly;
};

// A watched text field keeps the undo and redo keys only while it has something to undo or
// redo; otherwise the window's shortcuts for those keys run.
class PELLIX_EXPORT UndoEventFilter : public QObject {
public:
    explicit UndoEventFilter(QObject* inParent = nullptr);
    ~UndoEventFilter() override;
    bool eventFilter(QObject* inWatched, QEvent* inEvent) override;
};

}  // namespace Tessary
