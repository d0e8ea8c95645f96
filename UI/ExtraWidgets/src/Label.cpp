#include <Pellix/Label.h>

#include <QPainter>

namespace Tessary {

Label::Label(QWidget* inParent) : Label(QString(), inParent) {}

Label::Label(const QString& inText, QWidget* inParent) : QWidget(inParent), m_text(inText)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

Label::~Label() = default;

int Label::DrawingFlags() const { return int(m_alignment) | (m_multiLine ? Qt::TextWordWrap : 0); }

void Label::SetText(const QString& inText)
{
    if (inText == m_text) return;
    m_text = inText;
    if (m_prototypeText.isEmpty()) updateGeometry();
    update();
    UpdateTooltip();
}

void Label::Clear() { SetText(QString()); }

void Label::SetPrototypeText(const QString& inText)
{
    if (inText == m_prototypeText) return;
    m_prototypeText = inText;
    updateGeometry();
    update();
    UpdateTooltip();
}

void Label::SetTextElideMode(Qt::TextElideMode inMode)
{
    if (inMode == m_elideMode) return;
    m_elideMode = inMode;
    update();
}

void Label::SetTextAlignment(Qt::Alignment inAlignment)
{
    if (inAlignment == m_alignment) return;
    m_alignment = inAlignment;
    updateGeometry();
    update();
}

void Label::SetMultiLine(bool inMultiLine)
{
    if (inMultiLine == m_multiLine) return;
    m_multiLine = inMultiLine;
    updateGeometry();
    update();
}

QSize Label::sizeHint() const
{
    const QString& measured = m_prototypeText.isEmpty() ? m_text : m_prototypeText;
    return fontMetrics().boundingRect(rect(), DrawingFlags(), measured).size();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString shown =
        m_prototypeText.isEmpty() ? m_text : fontMetrics().elidedText(m_text, m_elideMode, width());
    painter.drawText(QRect(0, 0, width(), height()), DrawingFlags(), shown);
}

void Label::resizeEvent(QResizeEvent* inEvent)
{
    QWidget::resizeEvent(inEvent);
    if (m_multiLine) {
        updateGeometry();
        update();
    }
    UpdateTooltip();
}

void Label::UpdateTooltip()
{
    setToolTip(fontMetrics().horizontalAdvance(m_text) > width() ? m_text : QString());
}

}  // namespace Tessary
