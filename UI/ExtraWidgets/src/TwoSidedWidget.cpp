#include <Pellix/TwoSidedWidget.h>

#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>

namespace Tessary {

TwoSidedWidget::MoveEventFilter::MoveEventFilter(QWidget* inFront, QWidget* inBack) : m_front(inFront), m_back(inBack) {}

TwoSidedWidget::MoveEventFilter::~MoveEventFilter() = default;

bool TwoSidedWidget::MoveEventFilter::eventFilter(QObject* inWatched, QEvent* inEvent)
{
    if (inEvent->type() != QEvent::Move) return false;
    auto* widget = qobject_cast<QWidget*>(inWatched);
    // The hidden partner's own move does not echo back.
    if (!widget || !widget->isVisible()) return false;
    auto* move = static_cast<QMoveEvent*>(inEvent);
    const QPoint offset = move->pos() - move->oldPos();
    QWidget* partner = widget == m_front ? m_back.data() : widget == m_back ? m_front.data() : nullptr;
    if (partner) partner->move(partner->pos() + offset);
    return false;
}

TwoSidedWidget::TwoSidedWidget(QWidget* inFront, QWidget* inBack)
    : m_front(inFront), m_back(inBack), m_moveFilter(new MoveEventFilter(inFront, inBack))
{
}

TwoSidedWidget::~TwoSidedWidget()
{
    // Removing the filter first keeps the windows from calling a deleted filter.
    if (m_front) m_front->removeEventFilter(m_moveFilter);
    if (m_back) m_back->removeEventFilter(m_moveFilter);
    delete m_moveFilter;
}

void TwoSidedWidget::ShowFront()
{
    if (!m_front) return;
    if (m_back) m_back->hide();
    m_front->show();
    if (!m_frontPlaced) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            m_front->move(screen->geometry().center() - m_front->rect().center());
        m_front->installEventFilter(m_moveFilter);
        m_frontPlaced = true;
    }
    m_front->raise();
    m_front->activateWindow();
}

void TwoSidedWidget::ShowBack()
{
    if (!m_back) return;
    if (m_front) m_front->hide();
    m_back->show();
    if (!m_backPlaced) {
        if (m_front)
            m_back->move(m_front->pos() + m_front->rect().center() - m_back->rect().center());
        m_back->installEventFilter(m_moveFilter);
        m_backPlaced = true;
    }
    m_back->raise();
    m_back->activateWindow();
}

}  // namespace Tessary
