// Two top-level windows treated as the front and back of one card: one side shows at a time
// and dragging the visible side drags the hidden one along.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Tessary {

class PELLIX_EXPORT TwoSidedWidget : public QObject {
public:
    // Neither window is owned; a side deleted elsewhere is left alone.
    TwoSidedWidget(QWidget* inFront, QWidget* inBack);
    ~TwoSidedWidget() override;

    void ShowFront();
    void ShowBack();
    void Reveal() { ShowFront(); }

    class MoveEventFilter : public QObject {
    public:
        MoveEventFilter(QWidget* inFront, QWidget* inBack);
        ~MoveEventFilter() override;
        bool eventFilter(QObject* inWatched, QEvent* inEvent) override;

    private:
        QPointer<QWidget> m_front;
        QPointer<QWidget> m_back;
    };

private:
    QPointer<QWidget> m_front;
    bool m_frontPlaced = false;
    QPointer<QWidget> m_back;
    bool m_backPlaced = false;
    MoveEventFilter* m_moveFilter;
};

}  // namespace Tessary
