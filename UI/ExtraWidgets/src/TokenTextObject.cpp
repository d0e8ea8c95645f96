// Sizing and drawing of tokens.
#include "TokenTextObject.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace Tessary {

TokenTextObject::TokenTextObject(QTextEdit* inTextEdit, const TokenLook& inLook)
    : QObject(inTextEdit), m_textEdit(inTextEdit), m_look(inLook)
{
}

TokenTextObject::~TokenTextObject() = default;

QSizeF TokenTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& inFormat)
{
    const QTextCharFormat format = inFormat.toCharFormat();
    const QRect bounds = QFontMetrics(format.font()).boundingRect(format.property(kTokenDisplayText).toString());
    return QSizeF(bounds.width() + m_look.horizontalSizeExtra, bounds.height() + m_look.verticalSizeExtra);
}

void TokenTextObject::drawObject(QPainter* inPainter, const QRectF& inRect, QTextDocument*, int inPosition,
                                 const QTextFormat& inFormat)
{
    const QTextCursor cursor = m_textEdit->textCursor();
    const int from = std::min(cursor.position(), cursor.anchor());
    const int to = std::max(cursor.position(), cursor.anchor());
    const bool selected = cursor.hasSelection() && from <= inPosition && inPosition < to;
    Draw(inPainter, inRect, selected, inFormat);
    if (selected)
        m_selectedDrawings.push_back(Drawing{inRect, inFormat});
}

void TokenTextObject::ForgetSelectedDrawings() { m_selectedDrawings.clear(); }

void TokenTextObject::RedrawSelected(QPainter* inPainter)
{
    for (const Drawing& drawing : m_selectedDrawings)
        Draw(inPainter, drawing.rect, true, drawing.format);
    m_selectedDrawings.clear();
}

void TokenTextObject::Draw(QPainter* inPainter, const QRectF& inRect, bool inSelected, const QTextFormat& inFormat) const
{
    const QColor& text = inSelected ? m_look.selectedTextColor : m_look.textColor;
    const QColor& border = inSelected ? m_look.selectedBorderColor : m_look.borderColor;
    const QColor& fill = inSelected ? m_look.selectedFillColor : m_look.fillColor;

    const QRectF box(inRect.x() + m_look.boxInsetX, inRect.y() + m_look.boxInsetY,
                     inRect.width() - 2 * m_look.boxInsetX, inRect.height());
    const QRectF textArea(inRect.x() + m_look.textOffsetX, inRect.y() + m_look.textOffsetY, inRect.width(),
                          inRect.height());
    inPainter->save();
    inPainter->setRenderHint(QPainter::Antialiasing, true);
    inPainter->setPen(border);
    inPainter->setBrush(QBrush(fill));
    const double radius = box.height() / m_look.cornerDivisor;
    inPainter->drawRoundedRect(box, radius, radius, Qt::AbsoluteSize);
    inPainter->setPen(text);
    inPainter->setFont(inFormat.toCharFormat().font());
    inPainter->drawText(textArea, inFormat.property(kTokenDisplayText).toString());
    inPainter->restore();
}

}  // namespace Tessary
