#include <Pellix/ElidedLabel.h>

namespace Tessary {

ElidedLabel::ElidedLabel(QWidget* inParent) : QLabel(inParent, Qt::WindowFlags()) {}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::SetText(const QString& inText)
{
    m_fullText = inText;
    UpdateText();
}

void ElidedLabel::SetElideMode(Qt::TextElideMode inMode)
{
    m_elideMode = inMode;
    UpdateText();
}

void ElidedLabel::resizeEvent(QResizeEvent*) { UpdateText(); }

void ElidedLabel::showEvent(QShowEvent*) { UpdateText(); }

void ElidedLabel::UpdateText()
{
    const QString shown = fontMetrics().elidedText(m_fullText, m_elideMode, width(), 0);
    setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

}  // namespace Tessary
