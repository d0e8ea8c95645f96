// Draws the tokens of a token field: a rounded box with the display text, in the selection's
// colours while the field's selection covers the token.
#pragma once

#include <QColor>
#include <QObject>
#include <QTextObjectInterface>

#include <vector>

class QTextEdit;

namespace Tessary {

// The object type and the character-format properties that mark a token in the document.
enum TokenProperty {
    kTokenObjectType = QTextFormat::UserObject + 1,
    kTokenDisplayText = 1,
    kTokenString = 2,
    kTokenSequence = 3,
};

struct TokenLook {
    int horizontalSizeExtra;
    int verticalSizeExtra;
    int boxInsetX;
    int boxInsetY;
    int textOffsetX;
    int textOffsetY;
    double cornerDivisor;
    QColor textColor;
    QColor borderColor;
    QColor fillColor;
    QColor selectedTextColor;
    QColor selectedBorderColor;
    QColor selectedFillColor;
};

class TokenTextObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    TokenTextObject(QTextEdit* inTextEdit, const TokenLook& inLook);
    ~TokenTextObject() override;

    QSizeF intrinsicSize(QTextDocument* inDocument, int inPosition, const QTextFormat& inFormat) override;
    void drawObject(QPainter* inPainter, const QRectF& inRect, QTextDocument* inDocument, int inPosition,
                    const QTextFormat& inFormat) override;

    // The text layout lays a half-transparent selection brush over a selected object after
    // drawing it; the field draws the selected tokens once more on top, from these records.
    void ForgetSelectedDrawings();
    void RedrawSelected(QPainter* inPainter);

private:
    struct Drawing {
        QRectF rect;
        QTextFormat format;
    };

    void Draw(QPainter* inPainter, const QRectF& inRect, bool inSelected, const QTextFormat& inFormat) const;

    QTextEdit* m_textEdit;
    TokenLook m_look;
    std::vector<Drawing> m_selectedDrawings;
};

}  // namespace Tessary
