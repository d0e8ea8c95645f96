#include <Pellix/MultilineLabel.h>

#include <QApplication>
#include <QTextDocument>

namespace Tessary {

MultilineLabel::MultilineLabel(QWidget* inParent) : QTextEdit(inParent)
{
    setAttribute(Qt::WA_MacSmallSize);
    setAcceptRichText(true);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

MultilineLabel::~MultilineLabel() = default;

void MultilineLabel::SetText(const QString& inText)
{
    m_text = inText;
    const QString background = QApplication::palette().color(QPalette::Window).name();
    setHtml(QStringLiteral("<body bgcolor=%1>%2</body>").arg(background, inText));
    UpdateHeight();
    setVerticalScrollBarPolicy(inText.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void MultilineLabel::SetMinimumLineCount(unsigned int inCount)
{
    m_minimumLines = inCount;
    UpdateHeight();
}

void MultilineLabel::SetMaximumLineCount(unsigned int inCount)
{
    m_maximumLines = inCount;
    UpdateHeight();
}

void MultilineLabel::UpdateHeight()
{
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(document()->toPlainText());
    const unsigned int q = width() > 0 ? unsigned(textWidth / width()) : 0;
    unsigned int lines = q == 0 ? 1 : q + 2;
    if (lines < m_minimumLines) lines = m_minimumLines;
    if (lines > m_maximumLines) lines = m_maximumLines;
    setFixedHeight((metrics.lineSpacing() + 1) * int(lines) + 5);
}

}  // namespace Tessary
