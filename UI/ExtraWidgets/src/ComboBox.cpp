// The model-bound combo box, its popup closer and the signal blocker.
#include "Pellix/ComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace Tessary {

ComboBox::SelectionMapper::~SelectionMapper() = default;

ComboBox::ComboBoxCloser::ComboBoxCloser(ComboBox* inComboBox) : QObject(inComboBox), m_comboBox(inComboBox) {}

ComboBox::ComboBoxCloser::~ComboBoxCloser() = default;

bool ComboBox::ComboBoxCloser::eventFilter(QObject* inWatched, QEvent* inEvent)
{
    if (inEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(inEvent)->key() == Qt::Key_Space) {
        auto* view = qobject_cast<QAbstractItemView*>(inWatched);
        if (view) {
            m_comboBox->hidePopup();
            m_comboBox->setCurrentIndex(view->currentIndex().row());
            inEvent->accept();
            return true;
        }
    }
    return false;
}

ComboBox::ComboBox(QWidget* inParent) : QComboBox(inParent), m_closer(new ComboBoxCloser(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // The text overloads: the mapper works with entry texts.
    connect(this, SIGNAL(currentIndexChanged(const QString&)), this, SLOT(ValueChanged(const QString&)));
    connect(this, SIGNAL(editTextChanged(const QString&)), this, SLOT(ValueChanged(const QString&)));
    view()->installEventFilter(m_closer);
}

ComboBox::~ComboBox() = default;

void ComboBox::SetModel(std::shared_ptr<Model> inModel)
{
    if (inModel == m_model)
        return;
    if (m_model)
        disconnect(m_model.get(), &Model::ModelChanged, this, &ComboBox::Update);
    m_model = std::move(inModel);
    if (m_model) {
        connect(m_model.get(), &Model::ModelChanged, this, &ComboBox::Update);
        Update();
    }
}

void ComboBox::SetSelectionMapper(std::unique_ptr<SelectionMapper> inMapper)
{
    m_mapper = std::move(inMapper);
    Update();
}

void ComboBox::SetPopupClosedNotifier(const std::function<void()>& inNotifier) { m_popupClosedNotifier = inNotifier; }

void ComboBox::SetPrototypeText(const QString& inText, bool inFixed)
{
    if (inText.isEmpty()) {
        setMinimumWidth(minimumSizeHint().width());
        return;
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const int width = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                      style()->pixelMetric(QStyle::PM_TextCursorWidth) +
                      fontMetrics().horizontalAdvance(inText + QLatin1Char('W')) + arrow.width();
    if (inFixed)
        setFixedWidth(width);
    else
        setMinimumWidth(width);
}

void ComboBox::SetView(QAbstractItemView* inView)
{
    if (inView)
        inView->installEventFilter(m_closer);
    setView(inView);
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (m_popupClosedNotifier)
        m_popupClosedNotifier();
}

void ComboBox::showPopup()
{
    ApplyPendingCompletion();
    QComboBox::showPopup();
}

bool ComboBox::event(QEvent* inEvent)
{
    // Only a focused box takes the wheel; the wider policy would let the wheel focus it.
    if (inEvent->type() == QEvent::FocusIn)
        setFocusPolicy(Qt::WheelFocus);
    else if (inEvent->type() == QEvent::FocusOut)
        setFocusPolicy(Qt::StrongFocus);
    return QComboBox::event(inEvent);
}

void ComboBox::wheelEvent(QWheelEvent* inEvent)
{
    if (hasFocus())
        QComboBox::wheelEvent(inEvent);
    else
        inEvent->ignore();
}

void ComboBox::keyPressEvent(QKeyEvent* inEvent)
{
    if (inEvent->key() == Qt::Key_Up || inEvent->key() == Qt::Key_Down)
        ApplyPendingCompletion();
    QComboBox::keyPressEvent(inEvent);
}

void ComboBox::Update()
{
    if (!m_mapper || !m_model)
        return;
    const QString text = m_mapper->GetSelection(*m_model);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
    else if (isEditable())
        setEditText(text);
}

void ComboBox::ValueChanged(const QString& inString)
{
    if (m_mapper && m_model)
        m_mapper->ApplySelection(*m_model, inString);
}

void ComboBox::ApplyPendingCompletion()
{
    QCompleter* completer = this->completer();
    if (!completer || completer->completionPrefix().isEmpty())
        return;
    const int index = findText(completer->currentCompletion(), Qt::MatchExactly);
    if (index < 0)
        return;
    setCurrentIndex(index);
    completer->setCompletionPrefix(QString());
}

ComboBoxSignalBlocker::ComboBoxSignalBlocker(QComboBox& inComboBox)
    : m_comboBox(inComboBox), m_wasBlocked(inComboBox.blockSignals(true))
{
}

ComboBoxSignalBlocker::~ComboBoxSignalBlocker() { m_comboBox.blockSignals(m_wasBlocked); }

}  // namespace Tessary
