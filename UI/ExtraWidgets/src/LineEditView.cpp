// The model-bound line edit: refresh from the model, hand typed text to the parser, mixed look.
#include "Pellix/LineEditView.h"
#include "Pellix/DisplayUnits.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

#include <cmath>

namespace Tessary {

LineEditView::LineEditView(QWidget* inParent, Options inOptions, bool inSelectAllOnMouseFocus)
    : QLineEdit(inParent), m_options(inOptions), m_selectAllOnMouseFocus(inSelectAllOnMouseFocus)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    if (m_options & UpdateWhileTyping)
        m_typing = connect(this, &QLineEdit::textEdited, this, &LineEditView::ValueEdited);
    connect(this, &QLineEdit::editingFinished, this, &LineEditView::ValueAccepted);
    // A unit change refreshes the field, except while the user is typing in it.
    connect(&DisplayUnits::Instance(), &DisplayUnits::DisplayUnitChanged, this, [this] {
        if (!(hasFocus() && isModified()))
            Update();
    });
}

LineEditView::~LineEditView() = default;

void LineEditView::SetModel(std::shared_ptr<Model> inModel)
{
    if (m_model) {
        disconnect(m_modelChanged);
        disconnect(m_modelEdited);
    }
    m_model = std::move(inModel);
    if (m_model) {
        m_modelChanged = connect(m_model.get(), &Model::ModelChanged, this, &LineEditView::Update);
        // The model's edited flag is set before the view hands the typed text to the parser.
        if (m_options & UpdateWhileTyping)
            disconnect(m_typing);
        Model* model = m_model.get();
        m_modelEdited = connect(this, &QLineEdit::textEdited, model, [model] { model->ValueEdited(); });
        if (m_options & UpdateWhileTyping)
            m_typing = connect(this, &QLineEdit::textEdited, this, &LineEditView::ValueEdited);
    }
    Update();
}

std::shared_ptr<Model> LineEditView::GetModel() const { return m_model; }

void LineEditView::SetFormatter(std::unique_ptr<ModelFormatter> inFormatter)
{
    m_formatter = std::move(inFormatter);
    Update();
}

void LineEditView::SetParser(std::unique_ptr<ModelParser> inParser) { m_parser = std::move(inParser); }

void LineEditView::SetOptions(Options inOptions)
{
    const bool wasTyping = m_options & UpdateWhileTyping;
    const bool typing = inOptions & UpdateWhileTyping;
    if (typing && !wasTyping)
        m_typing = connect(this, &QLineEdit::textEdited, this, &LineEditView::ValueEdited);
    else if (!typing && wasTyping)
        disconnect(m_typing);
    m_options = inOptions;
}

const LineEditView::Options& LineEditView::GetOptions() const { return m_options; }

void LineEditView::SetMixedState()
{
    if (m_model)
        m_model->SetMixedState();
}

void LineEditView::AcceptValue() { ValueAccepted(); }

void LineEditView::Deselect() { deselect(); }

void LineEditView::SetPrototypeText(const QString& inText)
{
    if (inText.isEmpty()) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    const int width = fontMetrics().horizontalAdvance(inText + QLatin1Char('W')) +
                      style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) +
                      style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    setFixedWidth(width);
}

void LineEditView::Update()
{
    if (m_model && m_formatter) {
        const int start = selectionStart();
        const int length = selectedText().length();
        const bool all = start == 0 && length == text().length();
        setText(m_formatter->GetString(*m_model));
        if (all)
            selectAll();
        else if (start >= 0)
            setSelection(start, length);
        else
            deselect();
    } else {
        clear();
    }
    m_lastText = text();
    if (m_model && m_model->IsMixedState() && !hasFocus())
        ApplyMixedStyle();
    else
        ApplyRegularStyle();
}

void LineEditView::ValueEdited()
{
    if (!m_model || !m_parser)
        return;
    disconnect(m_modelChanged);
    m_parser->SetString(*m_model, text());
    m_modelChanged = connect(m_model.get(), &Model::ModelChanged, this, &LineEditView::Update);
}

void LineEditView::ValueAccepted()
{
    const QString old = m_lastText;
    if (m_model && m_parser)
        m_parser->SetString(*m_model, text());
    Update();
    if (text() != old) {
        emit EditingDone();
        emit TextChanged(old);
    }
}

void LineEditView::ApplyMixedStyle()
{
    if (!m_regularStyled)
        return;
    setMaximumHeight(height());
    const long pixels = std::lround(font().pixelSize() > 0 ? font().pixelSize() * 1.5
                                                           : QFontInfo(font()).pixelSize() * 1.5);
    setStyleSheet(QStringLiteral("QLineEdit { color: gray; font-size: %1px; }").arg(pixels));
    setTextMargins(0, 0, 0, 3);
    m_regularStyled = false;
}

void LineEditView::ApplyRegularStyle()
{
    if (m_regularStyled)
        return;
    setMaximumHeight(QWIDGETSIZE_MAX);
    setStyleSheet(QStringLiteral("QLineEdit { color: black; } QLineEdit:disabled { color: gray; }"));
    setTextMargins(0, 0, 0, 0);
    m_regularStyled = true;
}

bool LineEditView::event(QEvent* inEvent)
{
    if (m_selectAllPending && inEvent->type() == QEvent::MouseButtonPress) {
        QLineEdit::event(inEvent);
        selectAll();
        m_selectAllPending = false;
        inEvent->accept();
        return true;
    }
    return QLineEdit::event(inEvent);
}

void LineEditView::keyReleaseEvent(QKeyEvent* inEvent)
{
    if (inEvent->key() == Qt::Key_Escape) {
        undo();
        return;
    }
    QLineEdit::keyReleaseEvent(inEvent);
}

void LineEditView::focusInEvent(QFocusEvent* inEvent)
{
    ApplyRegularStyle();
    QLineEdit::focusInEvent(inEvent);
    if (inEvent->reason() == Qt::MouseFocusReason)
        m_selectAllPending = m_selectAllOnMouseFocus;
}

}  // namespace Tessary
