// The in-place label editor and the text editor inside it.
#include "Lembrac/ItemLabelTextEdit.h"

#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// Edits the text; hands Return to its signal and focus loss and hiding to the outer widget, whose
// event filter (the delegate's) ends the edit.
class ItemLabelTextEditImpl : public QTextEdit {
public:
    boost::signals2::signal<void(const QString&)> textConfirmed;

    ItemLabelTextEditImpl(QWidget* parent, const QFont& font)
        : QTextEdit(parent), metrics(std::make_shared<QFontMetrics>(font))
    {
        setFont(font);
        setAlignment(Qt::AlignCenter);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAcceptRichText(false);
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    }

    const QFontMetrics& labelMetrics() const { return *metrics; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            textConfirmed(toPlainText());
            event->ignore();
            return;
        default:
            QTextEdit::keyPressEvent(event);
        }
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QFocusEvent forwarded(event->type(), event->reason());
        if (parentWidget())
            QApplication::sendEvent(parentWidget(), &forwarded);
    }

    void hideEvent(QHideEvent*) override
    {
        QFocusEvent forwarded(QEvent::FocusOut, Qt::OtherFocusReason);
        if (parentWidget())
            QApplication::sendEvent(parentWidget(), &forwarded);
    }

private:
    std::shared_ptr<QFontMetrics> metrics;
};

ItemLabelTextEdit::ItemLabelTextEdit(QWidget* parent, int maximumWidth, int maximumHeight,
                                     Widgets::HAlignment alignment, const QFont& font)
    : QWidget(parent), maximumWidth(maximumWidth), maximumHeight(maximumHeight), alignment(alignment),
      editor(new ItemLabelTextEditImpl(this, font))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    setFocusProxy(editor);
    textConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(editor, "2textChanged()", [this] { onTextChanged(); }));
    confirmConnection = ScopedConnection::createShared(
        editor->textConfirmed.connect([this](const QString& text) { textConfirmed(text); }));
}

ItemLabelTextEdit::~ItemLabelTextEdit()
{
    textConnection.reset();
    confirmConnection.reset();
}

void ItemLabelTextEdit::setText(const QString& text)
{
    editor->setText(text);
}

void ItemLabelTextEdit::selectAll()
{
    editor->selectAll();
}

QString ItemLabelTextEdit::text() const
{
    return editor->toPlainText();
}

void ItemLabelTextEdit::onTextChanged()
{
    const QRect g = geometry();
    const int f = editor->frameWidth();
    const QString plain = editor->toPlainText();
    const QFontMetrics& metrics = editor->labelMetrics();
    const int oneLineWidth = metrics.boundingRect(plain).width() + 2 * f + 10;
    const QRect wrapArea(g.left() + 6, g.top() + 2, maximumWidth - 12, maximumHeight - 4);
    const int wrappedHeight =
        metrics.boundingRect(wrapArea, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, plain).height() +
        2 * f + 2;
    int w = oneLineWidth;
    int h = wrappedHeight;
    if (oneLineWidth > maximumWidth) {
        w = maximumWidth;
        h = std::min(h, maximumHeight);
    }
    QRect next;
    switch (alignment) {
    case Widgets::HLeft:
        next = QRect(g.left(), g.top(), w, h);
        break;
    case Widgets::HRight:
        next = QRect(g.right() - w, g.top(), w, h);
        break;
    default: {
        // Growing by an odd amount cannot be split evenly: one pixel more keeps the centre.
        const int even = (w % 2) == (g.width() % 2) ? w : w + 1;
        const int d = (even - g.width()) / 2;
        next = g.adjusted(-d, 0, d, h - g.height());
        break;
    }
    }
    setGeometry(next);
}
