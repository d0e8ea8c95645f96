// The default segmented button look: segments, exclusivity, menus on press or hold.
#include "SegmentedButtonImplDefault.h"

#include <Pellix/ProxyStyles.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace Tessary {

namespace {

const int kHoldMilliseconds = 500;

// Runs a change to checked states with the group's exclusivity lifted.
template <typename Change>
void WithoutExclusivity(QButtonGroup* inGroup, Change inChange)
{
    const bool exclusive = inGroup->exclusive();
    inGroup->setExclusive(false);
    inChange();
    inGroup->setExclusive(exclusive);
}

}  // namespace

ClickAndHoldTimer::ClickAndHoldTimer(QObject* inParent) : QTimer(inParent)
{
    setSingleShot(true);
    setInterval(kHoldMilliseconds);
}

ClickAndHoldTimer::~ClickAndHoldTimer() = default;

SegmentedButtonImplDefault::SegmentedButtonImplDefault(SegmentedButton* inOwner)
    : SegmentedButton::Impl(inOwner), m_group(new QButtonGroup(inOwner)), m_layout(new QHBoxLayout())
{
    m_style = std::make_unique<NoShiftStyle>();
    inOwner->setStyle(m_style.get());
    const SegmentedButton::Behavior behavior = inOwner->GetBehavior();
    m_group->setExclusive(behavior == SegmentedButton::Exclusive);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    inOwner->setLayout(m_layout);
    if (behavior != SegmentedButton::ClickAndHold && behavior != SegmentedButton::MenuOnPress) {
        connect(m_group, &QButtonGroup::idClicked, this, &SegmentedButtonImpl::SignalButtonClicked);
    } else {
        connect(m_group, &QButtonGroup::idPressed, this, &SegmentedButtonImplDefault::ButtonPressed);
        if (behavior == SegmentedButton::ClickAndHold)
            connect(m_group, &QButtonGroup::idReleased, this, &SegmentedButtonImplDefault::ButtonReleased);
    }
}

SegmentedButtonImplDefault::~SegmentedButtonImplDefault() { DeleteTimer(); }

void SegmentedButtonImplDefault::AddButton(const QIcon& inIcon, int inID)
{
    const SegmentedButton::Behavior behavior = m_owner->GetBehavior();
    auto* button = new QToolButton(m_owner);
    button->setCheckable(behavior == SegmentedButton::Exclusive || behavior == SegmentedButton::Toggle);
    button->setIcon(inIcon);
    const QList<QSize> sizes = inIcon.availableSizes(QIcon::Normal, QIcon::Off);
    if (!sizes.isEmpty())
        button->setIconSize(sizes.first());
    button->setAutoExclusive(true);
    m_group->addButton(button, inID);
    m_layout->addWidget(button);
}

void SegmentedButtonImplDefault::ClickButton(int inID)
{
    if (QAbstractButton* button = m_group->button(inID))
        button->click();
}

void SegmentedButtonImplDefault::SetButtonChecked(int inID, bool inChecked)
{
    QAbstractButton* button = m_group->button(inID);
    if (!button || m_owner->GetBehavior() != SegmentedButton::Toggle)
        return;
    WithoutExclusivity(m_group, [&] { button->setChecked(inChecked); });
}

bool SegmentedButtonImplDefault::IsButtonChecked(int inID) const
{
    const QAbstractButton* button = m_group->button(inID);
    return button && button->isChecked();
}

void SegmentedButtonImplDefault::UncheckAllButtons()
{
    QAbstractButton* checked = m_group->checkedButton();
    if (checked)
        WithoutExclusivity(m_group, [&] { checked->setChecked(false); });
}

void SegmentedButtonImplDefault::SetButtonEnabled(int inID, bool inEnabled)
{
    if (QAbstractButton* button = m_group->button(inID))
        button->setEnabled(inEnabled);
}

bool SegmentedButtonImplDefault::IsButtonEnabled(int inID) const
{
    const QAbstractButton* button = m_group->button(inID);
    return button && button->isEnabled();
}

void SegmentedButtonImplDefault::SetButtonTooltip(int inID, const QString& inToolTip)
{
    if (QAbstractButton* button = m_group->button(inID))
        button->setToolTip(inToolTip);
}

void SegmentedButtonImplDefault::ModelChanged()
{
    const SegmentedButton::Behavior behavior = m_owner->GetBehavior();
    if (behavior != SegmentedButton::Exclusive && behavior != SegmentedButton::Toggle)
        return;
    const std::shared_ptr<SegmentedButtonModel> model = m_owner->GetModel();
    for (QAbstractButton* button : m_group->buttons()) {
        const bool down = model && model->GetIsButtonDown(m_group->id(button));
        if (button->isChecked() != down)
            button->setChecked(down);
    }
}

void SegmentedButtonImplDefault::SetButtonIcon(int inID, const QIcon& inIcon)
{
    if (QAbstractButton* button = m_group->button(inID))
        button->setIcon(inIcon);
}

QSize SegmentedButtonImplDefault::sizeHint() const { return m_owner->QWidget::sizeHint(); }

void SegmentedButtonImplDefault::resizeEvent(QResizeEvent*) {}

void SegmentedButtonImplDefault::ButtonPressed(int inID)
{
    if (m_owner->GetBehavior() == SegmentedButton::MenuOnPress) {
        ShowMenu(inID);
        return;
    }
    if (!m_holdTimer) {
        m_holdTimer = new ClickAndHoldTimer(m_owner);
        connect(m_holdTimer, &QTimer::timeout, this, [this, inID] { ShowMenu(inID); });
    }
    if (!m_holdTimer->isActive())
        m_holdTimer->start();
}

void SegmentedButtonImplDefault::ButtonReleased(int inID)
{
    if (!m_holdTimer || !m_holdTimer->isActive())
        return;
    DeleteTimer();
    emit SignalButtonClicked(inID);
}

void SegmentedButtonImplDefault::ShowMenu(int inID)
{
    // The hold that led here is over; a release after the menu is no click.
    DeleteTimer();
    auto menu = std::make_unique<QMenu>();
    emit SignalPopulateMenu(inID, menu.get());
    QAbstractButton* button = m_group->button(inID);
    if (!menu->isEmpty() && button) {
        const QPoint below = m_owner->mapToGlobal(QPoint(button->x(), m_owner->height()));
        if (QAction* chosen = menu->exec(below))
            emit SignalExecuteMenuAction(chosen);
    }
    if (button)
        button->setDown(false);
}

void SegmentedButtonImplDefault::DeleteTimer()
{
    // Deferred: the timer may be the sender of the time-out that runs this.
    if (m_holdTimer) {
        m_holdTimer->stop();
        m_holdTimer->deleteLater();
        m_holdTimer = nullptr;
    }
}

}  // namespace Tessary
