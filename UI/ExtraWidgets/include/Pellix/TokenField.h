// A text editor in which tokens stand among plain text; a token is drawn as a rounded label
// and edits like one character. Single-line or multi-line, with an optional button at the
// right edge.
#pragma once

#include <Pellix/Pellix_export.h>
#include <Pellix/TokenString.h>

#include <QTextEdit>

namespace Tessary {

class IconButton;
class TokenTextObject;

class PELLIX_EXPORT TokenField : public QTextEdit {
    Q_OBJECT
public:
    // Return ends editing in the two line modes and starts a paragraph in the multi-line ones.
    enum WrapMode { SingleLine = 0, WrappedLine = 1, MultiLine = 2, WrappedMultiLine = 3 };
    // GreyStyle draws grey tokens; every other value the default blue ones.
    enum Style { DefaultStyle = 0, GreyStyle = 2 };

    explicit TokenField(QWidget* inParent = nullptr, WrapMode inWrapMode = SingleLine, bool inWithButton = false,
                        Style inStyle = DefaultStyle);
    ~TokenField() override;

    void Clear();
    void InsertString(const QString& inText);
    void InsertToken(const QString& inToken, const QString& inDisplayText);
    // Paragraphs are joined with "\n".
    TokenString GetText() const;
    TokenString GetSelectedText() const;
    void SetText(const TokenString& inText);
    void InsertText(const TokenString& inText);
    QSize sizeHint() const override;

signals:
    void ButtonClicked();
    void EditingDone();
    void Focussed(bool inHasFocus);
    void TextChanged();

protected:
    void wheelEvent(QWheelEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;
    void focusInEvent(QFocusEvent* inEvent) override;
    void focusOutEvent(QFocusEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;
    void showEvent(QShowEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;

private slots:
    void ScrollToBottom();

private:
    WrapMode m_wrapMode;
    int m_tokenCounter = 0;
    IconButton* m_button = nullptr;
    TokenTextObject* m_tokens = nullptr;
};

}  // namespace Tessary
