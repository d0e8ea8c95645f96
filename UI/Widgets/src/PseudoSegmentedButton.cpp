// Tool-button segments laid out by hand, the caption below them and the two-segment variants.
#include "Lembrac/PseudoSegmentedButton.h"

#include "Lembrac/LayoutWidgets.h"
#include "Lembrac/SignalForwarder.h"
#include "Lembrac/WidgetStyle.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int segmentHeight = 22;
}

ButtonSet::ButtonSet(QWidget* parent) : QWidget(parent) {}
ButtonSet::~ButtonSet() = default;

void ButtonSet::addSegment(const QPixmap& pixmap)
{
    auto* button = new QToolButton(this);
    button->setStyleSheet("QToolButton { min-width: 0px; padding-left: 0px; padding-right: 0px; }");
    button->setFixedSize(segmentWidth, segmentHeight);
    button->setIconSize(pixmap.size());
    button->setIcon(QIcon(pixmap));
    button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    button->setAutoRaise(flat);
    button->setAutoExclusive(checkable);
    button->setCheckable(checkable);
    const int index = getSegmentCount();
    sigfwd::connect_to_function<void()>(button, SIGNAL(clicked()), [this, index] { segmentClicked(index); });
    buttons.push_back(button);
    if (checkable && buttons.size() == 2)
        buttons.front()->setChecked(true);
    layOut();
}

void ButtonSet::setCheckable(bool on)
{
    checkable = on;
    for (QAbstractButton* button : buttons) {
        button->setCheckable(on);
        button->setAutoExclusive(on);
    }
}

void ButtonSet::setFlat(bool on)
{
    flat = on;
    for (QAbstractButton* button : buttons)
        static_cast<QToolButton*>(button)->setAutoRaise(on);
}

void ButtonSet::setSegmentWidth(int width)
{
    segmentWidth = width;
    layOut();
}

QAbstractButton* ButtonSet::getButton(int index) const
{
    return index >= 0 && index < getSegmentCount() ? buttons[static_cast<size_t>(index)] : nullptr;
}

void ButtonSet::layOut()
{
    // Neighbours share their border column.
    const int n = getSegmentCount();
    setFixedSize(n * (segmentWidth - 1) + 1, segmentHeight);
    for (int i = 0; i < n; ++i)
        buttons[static_cast<size_t>(i)]->setGeometry(i * (segmentWidth - 1), 0, segmentWidth, segmentHeight);
}

PseudoSegmentedButton::PseudoSegmentedButton(QWidget* parent, Qt::Alignment alignment)
    : QWidget(parent), caption(new ToolLabel(this)), set(new ButtonSet(this))
{
    set->setFixedSize(0, 0);
    caption->setAlignment(alignment);
    caption->hide();
    Widgets::setSmallFontSize(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (alignment != Qt::AlignLeft)
        layout->setSpacing(3);
    layout->addWidget(set, 0, alignment);
    layout->addWidget(caption, 0, alignment);
    set->segmentClicked.connect([this](int index) { segmentClicked(index); });
}

PseudoSegmentedButton::~PseudoSegmentedButton() = default;

void PseudoSegmentedButton::setLabel(const QString& text)
{
    caption->setText(text);
    caption->show();
}

void PseudoSegmentedButton::addSegment(QPixmap pixmap) { set->addSegment(pixmap); }
void PseudoSegmentedButton::setCheckable(bool on) { set->setCheckable(on); }
void PseudoSegmentedButton::setFlatButtons(bool on) { set->setFlat(on); }

void PseudoSegmentedButton::setSegmentIsEnabled(int index, bool enabled)
{
    if (QAbstractButton* button = set->getButton(index))
        button->setEnabled(enabled);
}

void PseudoSegmentedButton::setSegmentToolTip(int index, const QString& text)
{
    if (QAbstractButton* button = set->getButton(index))
        button->setToolTip(text);
}

int PseudoSegmentedButton::getCheckedSegment() const
{
    for (int i = 0; i < set->getSegmentCount(); ++i)
        if (set->getButton(i)->isChecked())
            return i;
    return -1;
}

void PseudoSegmentedButton::checkSegment(int index)
{
    if (QAbstractButton* button = set->getButton(index))
        button->setChecked(true);
}

void PseudoSegmentedButton::setMinimumSegmentWidth(int width) { set->setSegmentWidth(width); }

QRect PseudoSegmentedButton::getSegmentRect(int index) const
{
    const QAbstractButton* button = set->getButton(index);
    return button ? button->geometry() : QRect();
}

QAbstractButton* PseudoSegmentedButton::getSegmentButton(int index) const { return set->getButton(index); }

PlusMinusButton::PlusMinusButton(QWidget* parent) : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    addSegment(QPixmap(":/PlusMinus_PlusIcon.png"));
    addSegment(QPixmap(":/PlusMinus_MinusIcon.png"));
    segmentClicked.connect([this](int index) { onSegmentClicked(index); });
}

PlusMinusButton::~PlusMinusButton() = default;

void PlusMinusButton::onSegmentClicked(int index)
{
    if (index == 0)
        plusClicked();
    else if (index == 1)
        minusClicked();
}

void PlusMinusButton::setObjectNames(const QString& plusName, const QString& minusName)
{
    getSegmentButton(0)->setObjectName(plusName);
    getSegmentButton(1)->setObjectName(minusName);
}

UpDownButton::UpDownButton(QWidget* parent) : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    addSegment(QPixmap(":/MoveUpArrow.png"));
    addSegment(QPixmap(":/MoveDownArrow.png"));
    segmentClicked.connect([this](int index) { onSegmentClicked(index); });
}

UpDownButton::~UpDownButton() = default;

void UpDownButton::onSegmentClicked(int index)
{
    if (index == 0)
        upClicked();
    else if (index == 1)
        downClicked();
}

void UpDownButton::setObjectNames(const QString& upName, const QString& downName)
{
    getSegmentButton(0)->setObjectName(upName);
    getSegmentButton(1)->setObjectName(downName);
}
