// The model-bound plain-text editor: refresh from the model, commit on focus-out or typing.
#include "Pellix/PlainTextEditView.h"

#include <QEvent>
#include <QFocusEvent>

namespace Tessary {

PlainTextEditView::PlainTextEditView(QWidget* inParent, LineEditView::Options inOptions, bool inSelectAllOnMouseFocus)
    : QPlainTextEdit(inParent), m_options(inOptions), m_selectAllOnMouseFocus(inSelectAllOnMouseFocus)
{
    // One handler keeps the order: first the model learns of the edit, then the text is parsed.
    connect(this, &QPlainTextEdit::textChanged, this, &PlainTextEditView::TextChanged);
    connect(this, &QPlainTextEdit::undoAvailable, this, [this](bool inAvailable) { m_undoAvailable = inAvailable; });
    connect(this, &QPlainTextEdit::redoAvailable, this, [this](bool inAvailable) { m_redoAvailable = inAvailable; });
}

PlainTextEditView::~PlainTextEditView() = default;

void PlainTextEditView::SetModel(std::shared_ptr<Model> inModel)
{
    disconnect(m_modelChanged);
    m_model = std::move(inModel);
    if (m_model)
        m_modelChanged = connect(m_model.get(), &Model::ModelChanged, this, &PlainTextEditView::Update);
    Update();
}

void PlainTextEditView::SetFormatter(std::unique_ptr<ModelFormatter> inFormatter)
{
    m_formatter = std::move(inFormatter);
    Update();
}

void PlainTextEditView::SetParser(std::unique_ptr<ModelParser> inParser) { m_parser = std::move(inParser); }

bool PlainTextEditView::IsUndoAvailable() const { return m_undoAvailable; }

bool PlainTextEditView::IsRedoAvailable() const { return m_redoAvailable; }

void PlainTextEditView::Update()
{
    // The editor's own refresh is no edit: it neither marks the model edited nor parses the
    // shown (possibly rounded) text back into it.
    m_refreshing = true;
    if (m_model && m_formatter)
        setPlainText(m_formatter->GetString(*m_model));
    else
        clear();
    m_refreshing = false;
    m_lastText = toPlainText();
}

void PlainTextEditView::TextChanged()
{
    if (m_refreshing || !m_model)
        return;
    m_model->ValueEdited();
    if (m_options & LineEditView::UpdateWhileTyping)
        ValueEdited();
}

void PlainTextEditView::ValueEdited()
{
    if (!m_model || !m_parser)
        return;
    disconnect(m_modelChanged);
    m_parser->SetString(*m_model, toPlainText());
    m_modelChanged = connect(m_model.get(), &Model::ModelChanged, this, &PlainTextEditView::Update);
}

void PlainTextEditView::ValueAccepted()
{
    // Compared with the text last shown from the model, so that a change committed while
    // typing is reported when the editor is left, as one without typing updates is.
    const QString old = m_lastText;
    if (m_model && m_parser)
        m_parser->SetString(*m_model, toPlainText());
    Update();
    if (old != toPlainText())
        emit EditingDone();
}

bool PlainTextEditView::SelectAllOnPress(QEvent* inEvent, const std::function<bool(QEvent*)>& inBase)
{
    if (!m_selectAllPending || inEvent->type() != QEvent::MouseButtonPress)
        return inBase(inEvent);
    inBase(inEvent);
    selectAll();
    m_selectAllPending = false;
    inEvent->accept();
    return true;
}

bool PlainTextEditView::event(QEvent* inEvent)
{
    return SelectAllOnPress(inEvent, [this](QEvent* inBaseEvent) { return QPlainTextEdit::event(inBaseEvent); });
}

bool PlainTextEditView::viewportEvent(QEvent* inEvent)
{
    return SelectAllOnPress(inEvent, [this](QEvent* inBaseEvent) { return QPlainTextEdit::viewportEvent(inBaseEvent); });
}

void PlainTextEditView::focusInEvent(QFocusEvent* inEvent)
{
    QPlainTextEdit::focusInEvent(inEvent);
    if (inEvent->reason() == Qt::MouseFocusReason)
        m_selectAllPending = m_selectAllOnMouseFocus;
}

void PlainTextEditView::focusOutEvent(QFocusEvent* inEvent)
{
    QPlainTextEdit::focusOutEvent(inEvent);
    ValueAccepted();
}

}  // namespace Tessary
