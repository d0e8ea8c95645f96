#include <Pellix/OverlaidWidget.h>

#include <QResizeEvent>

namespace Tessary {

OverlaidWidget::OverlaidWidget(QWidget* inParent) : QWidget(inParent) {}

OverlaidWidget::~OverlaidWidget() = default;

void OverlaidWidget::SetOverlayWidget(QWidget* inOverlay, bool inDim, bool inTransparentForMouse)
{
    if (m_overlay) {
        m_overlay->setParent(nullptr);
        delete m_overlay.data();
    }
    m_overlay = inOverlay;
    if (!m_overlay) return;
    m_overlay->setParent(this);
    if (inTransparentForMouse) m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (inDim) {
        QPalette palette = m_overlay->palette();
        palette.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, 50));
        m_overlay->setPalette(palette);
        m_overlay->setAutoFillBackground(true);
    }
    m_overlay->hide();
}

void OverlaidWidget::ShowOverlay(bool inShow)
{
    if (m_overlay) m_overlay->setVisible(inShow);
}

void OverlaidWidget::resizeEvent(QResizeEvent* inEvent)
{
    if (m_overlay) m_overlay->resize(inEvent->size());
    inEvent->accept();
}

}  // namespace Tessary
