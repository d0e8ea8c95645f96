// The token field: wrap modes, token insertion, reading the content back and the edge button.
#include "Pellix/TokenField.h"

#include "TokenTextObject.h"

#include <Pellix/IconButton.h>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace Tessary {

namespace {

const QChar kObjectCharacter(0xFFFC);

TokenLook LookFor(TokenField::Style inStyle)
{
    if (inStyle == TokenField::GreyStyle)
        return TokenLook{20, 2, 2, 0, 10, 0, 4.0, Qt::white, QColor(127, 127, 127), QColor(127, 127, 127),
                         Qt::white, QColor(91, 136, 233), QColor(91, 136, 233)};
    return TokenLook{20, 2, 2, 2, 10, 2, 2.0, Qt::black, QColor(164, 188, 234), QColor(222, 231, 247),
                     Qt::white, QColor(91, 136, 233), QColor(91, 136, 233)};
}

bool IsToken(const QTextCharFormat& inFormat) { return inFormat.objectType() == kTokenObjectType; }

}  // namespace

TokenField::TokenField(QWidget* inParent, WrapMode inWrapMode, bool inWithButton, Style inStyle)
    : QTextEdit(inParent), m_wrapMode(inWrapMode)
{
    QString styleSheet = "padding-bottom: 0px; padding-top: 0px;";
    setTabChangesFocus(true);
    const bool lineMode = inWrapMode == SingleLine;
    setLineWrapMode(inWrapMode == WrappedLine || inWrapMode == WrappedMultiLine ? QTextEdit::WidgetWidth
                                                                                : QTextEdit::NoWrap);
    const Qt::ScrollBarPolicy bars = lineMode ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(bars);
    setVerticalScrollBarPolicy(bars);
    if (lineMode) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(sizeHint().height());
        connect(document(), &QTextDocument::contentsChanged, this, &TokenField::ScrollToBottom);
    } else {
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }

    if (inWithButton) {
        m_button = new IconButton(this);
        m_button->AddPixmap(QPixmap(":/Tessary/TokenfieldButton_Normal.png"), QIcon::Normal, QIcon::On);
        m_button->AddPixmap(QPixmap(":/Tessary/TokenfieldButton_Over.png"), QIcon::Active, QIcon::On);
        m_button->AddPixmap(QPixmap(":/Tessary/TokenfieldButton_Pressed.png"), QIcon::Selected, QIcon::On);
        m_button->setCursor(Qt::ArrowCursor);
        connect(m_button, &QPushButton::clicked, this, &TokenField::ButtonClicked);
        // Text never runs under the button.
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        styleSheet += QString("padding-right: %1px;").arg(frame + m_button->sizeHint().width() + 3);
    }

    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Window, QBrush(colours.color(QPalette::Base)));
    setPalette(colours);

    m_tokens = new TokenTextObject(this, LookFor(inStyle));
    document()->documentLayout()->registerHandler(kTokenObjectType, m_tokens);
    setStyleSheet(styleSheet);
    connect(this, &QTextEdit::textChanged, this, &TokenField::TextChanged);
}

TokenField::~TokenField() = default;

void TokenField::Clear() { clear(); }

void TokenField::InsertString(const QString& inText)
{
    QTextCursor cursor = textCursor();
    // A plain format: text typed after a token would otherwise take over the token's format.
    cursor.insertText(inText, QTextCharFormat());
    setTextCursor(cursor);
}

void TokenField::InsertToken(const QString& inToken, const QString& inDisplayText)
{
    QTextCharFormat format;
    format.setObjectType(kTokenObjectType);
    format.setProperty(kTokenString, inToken);
    format.setProperty(kTokenDisplayText, inDisplayText);
    format.setProperty(kTokenSequence, m_tokenCounter++);
    QTextCursor cursor = textCursor();
    cursor.insertText(QString(kObjectCharacter), format);
    cursor.setCharFormat(QTextCharFormat());
    setTextCursor(cursor);
}

TokenString TokenField::GetText() const
{
    TokenString text;
    QString separator;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        text.AppendString(separator);
        separator = "\n";
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            if (!IsToken(format)) {
                text.AppendString(part.text());
                continue;
            }
            // Characters typed next to a token can share its format: only the object
            // characters are tokens.
            const QString token = format.property(kTokenString).toString();
            const QString display = format.property(kTokenDisplayText).toString();
            QString run;
            for (const QChar c : part.text()) {
                if (c != kObjectCharacter) {
                    run += c;
                    continue;
                }
                text.AppendString(run);
                run.clear();
                text.AppendToken(token, display);
            }
            text.AppendString(run);
        }
    }
    return text;
}

TokenString TokenField::GetSelectedText() const
{
    TokenString selected;
    const QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    if (from == to)
        return selected;
    int position = 0;
    for (const TokenString::Block& block : GetText().GetBlocks()) {
        if (position >= to)
            break;
        if (block.GetType() == TokenString::Block::Token) {
            if (from <= position && position < to)
                selected.AppendToken(block.GetToken(), block.GetDisplayText());
            ++position;
            continue;
        }
        QString letters;
        for (const QChar c : block.GetDisplayText()) {
            if (from <= position && position < to)
                letters += c;
            ++position;
        }
        selected.AppendString(letters);
    }
    return selected;
}

void TokenField::SetText(const TokenString& inText)
{
    Clear();
    InsertText(inText);
}

void TokenField::InsertText(const TokenString& inText)
{
    for (const TokenString::Block& block : inText.GetBlocks()) {
        if (block.GetType() == TokenString::Block::Token)
            InsertToken(block.GetToken(), block.GetDisplayText());
        else
            InsertString(block.GetDisplayText());
    }
}

QSize TokenField::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(QChar('x')),
                 static_cast<int>(metrics.lineSpacing() + 2 * document()->documentMargin()));
}

void TokenField::wheelEvent(QWheelEvent* inEvent)
{
    if (m_wrapMode == SingleLine) {
        inEvent->ignore();
        return;
    }
    QTextEdit::wheelEvent(inEvent);
}

void TokenField::keyPressEvent(QKeyEvent* inEvent)
{
    const bool ends = inEvent->key() == Qt::Key_Return || inEvent->key() == Qt::Key_Enter;
    if (ends && (m_wrapMode == SingleLine || m_wrapMode == WrappedLine)) {
        emit EditingDone();
        inEvent->ignore();
        return;
    }
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && IsToken(cursor.charFormat()) && !inEvent->text().isEmpty()) {
        // Typing right after a token starts plain text, not a copy of the token's format.
        cursor.setCharFormat(QTextCharFormat());
        setTextCursor(cursor);
    }
    QTextEdit::keyPressEvent(inEvent);
}

void TokenField::focusInEvent(QFocusEvent* inEvent)
{
    emit Focussed(true);
    QTextEdit::focusInEvent(inEvent);
}

void TokenField::focusOutEvent(QFocusEvent* inEvent)
{
    emit Focussed(false);
    emit EditingDone();
    QTextEdit::focusOutEvent(inEvent);
}

void TokenField::resizeEvent(QResizeEvent* inEvent)
{
    if (m_button) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QSize button = m_button->sizeHint();
        const QRect area = rect();
        const int x = area.right() - frame - button.width() - 1;
        const int y = m_wrapMode == SingleLine ? (area.bottom() - button.height()) / 2 + 1
                                               : area.bottom() - frame - button.height() - 1;
        m_button->resize(button);
        m_button->move(x, y);
    }
    QTextEdit::resizeEvent(inEvent);
}

void TokenField::showEvent(QShowEvent* inEvent)
{
    if (m_wrapMode == SingleLine) {
        setFixedHeight(sizeHint().height());
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
    QTextEdit::showEvent(inEvent);
}

void TokenField::paintEvent(QPaintEvent* inEvent)
{
    m_tokens->ForgetSelectedDrawings();
    QTextEdit::paintEvent(inEvent);
    // Selected tokens once more over the layout's selection tint, in the same coordinates.
    QPainter painter(viewport());
    painter.setClipRegion(inEvent->region());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    m_tokens->RedrawSelected(&painter);
}

void TokenField::ScrollToBottom() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

}  // namespace Tessary
