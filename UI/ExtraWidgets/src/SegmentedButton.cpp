// The segmented button and its model: forwarding to the look and binding the model.
#include "Pellix/SegmentedButton.h"

#include "SegmentedButtonImplDefault.h"

#include <QResizeEvent>

namespace Tessary {

SegmentedButtonModel::SegmentedButtonModel() : QObject(nullptr) {}
SegmentedButtonModel::~SegmentedButtonModel() = default;

bool SegmentedButtonModel::GetIsButtonDown(int) { return false; }

void SegmentedButtonModel::ButtonClicked(int) {}

SegmentedButtonImpl::SegmentedButtonImpl(SegmentedButton* inOwner) : QObject(nullptr), m_owner(inOwner)
{
    connect(this, &SegmentedButtonImpl::SignalButtonClicked, inOwner, &SegmentedButton::SignalButtonClicked);
    connect(this, &SegmentedButtonImpl::SignalPopulateMenu, inOwner, &SegmentedButton::SignalPopulateMenu);
    connect(this, &SegmentedButtonImpl::SignalExecuteMenuAction, inOwner, &SegmentedButton::SignalExecuteMenuAction);
}

SegmentedButtonImpl::~SegmentedButtonImpl() = default;

void SegmentedButtonImpl::SetStyle(SegmentedButton::Style) {}

SegmentedButton::SegmentedButton(Behavior inBehavior, QWidget* inParent)
    : QWidget(inParent), m_behavior(inBehavior), m_impl(nullptr)
{
    m_impl = new SegmentedButtonImplDefault(this);
}

SegmentedButton::~SegmentedButton()
{
    // Back to the application's style while the look, which owns the widget's style, still exists.
    if (testAttribute(Qt::WA_SetStyle))
        setStyle(nullptr);
    delete m_impl;
    m_impl = nullptr;
    m_model.reset();
}

SegmentedButton::Behavior SegmentedButton::GetBehavior() const { return m_behavior; }

void SegmentedButton::SetStyle(Style inStyle) { m_impl->SetStyle(inStyle); }

void SegmentedButton::AddButton(const QIcon& inIcon, int inID) { m_impl->AddButton(inIcon, inID); }

void SegmentedButton::ClickButton(int inID) { m_impl->ClickButton(inID); }

void SegmentedButton::SetButtonChecked(int inID, bool inChecked) { m_impl->SetButtonChecked(inID, inChecked); }

bool SegmentedButton::IsButtonChecked(int inID) const { return m_impl->IsButtonChecked(inID); }

void SegmentedButton::UncheckAllButtons() { m_impl->UncheckAllButtons(); }

void SegmentedButton::SetButtonEnabled(int inID, bool inEnabled) { m_impl->SetButtonEnabled(inID, inEnabled); }

bool SegmentedButton::IsButtonEnabled(int inID) const { return m_impl->IsButtonEnabled(inID); }

void SegmentedButton::SetButtonTooltip(int inID, const QString& inToolTip) { m_impl->SetButtonTooltip(inID, inToolTip); }

void SegmentedButton::SetButtonIcon(int inID, const QIcon& inIcon) { m_impl->SetButtonIcon(inID, inIcon); }

std::shared_ptr<SegmentedButtonModel> SegmentedButton::GetModel() const { return m_model; }

void SegmentedButton::SetModel(std::shared_ptr<SegmentedButtonModel> inModel)
{
    if (inModel != m_model) {
        if (m_model) {
            disconnect(m_model.get(), &SegmentedButtonModel::SignalModelChanged, this, &SegmentedButton::ModelChanged);
            disconnect(this, &SegmentedButton::SignalButtonClicked, m_model.get(), &SegmentedButtonModel::ButtonClicked);
        }
        m_model = std::move(inModel);
        if (m_model) {
            // A member-function pointer to a virtual slot calls the derived override.
            connect(this, &SegmentedButton::SignalButtonClicked, m_model.get(), &SegmentedButtonModel::ButtonClicked);
            connect(m_model.get(), &SegmentedButtonModel::SignalModelChanged, this, &SegmentedButton::ModelChanged);
        }
    }
    m_impl->ModelChanged();
}

QSize SegmentedButton::sizeHint() const { return m_impl->sizeHint(); }

void SegmentedButton::ModelChanged() { m_impl->ModelChanged(); }

void SegmentedButton::resizeEvent(QResizeEvent* inEvent)
{
    m_impl->resizeEvent(inEvent);
    QWidget::resizeEvent(inEvent);
}

}  // namespace Tessary
