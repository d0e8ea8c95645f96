// Segment bookkeeping over the wrapped exclusive segmented button.
#include "TessarySegmentedButtonImpl.h"

#include "Lembrac/SignalForwarder.h"

#include <Pellix/ProxyStyles.h>
#include <Pellix/SegmentedButton.h>

#include <QIcon>
#include <QToolButton>

#include <memory>

namespace {

// One instance for the whole process, never deleted: widgets may still use it at exit.
QStyle* noShiftStyle()
{
    static QStyle* style = new Tessary::NoShiftStyle();
    return style;
}

}  // namespace

SegmentedButtonImpl::~SegmentedButtonImpl() = default;

TessarySegmentedButtonImpl::TessarySegmentedButtonImpl(SegmentedButton* owner)
    : owner(owner), wrapped(new Tessary::SegmentedButton(Tessary::SegmentedButton::Exclusive, owner))
{
    wrapped->SetModel(std::make_shared<Tessary::SegmentedButtonModel>());
    sigfwd::connect_to_function<void(int)>(wrapped, SIGNAL(SignalButtonClicked(int)),
                                           [this](int index) { onClicked(index); });
}

TessarySegmentedButtonImpl::~TessarySegmentedButtonImpl() = default;

QWidget* TessarySegmentedButtonImpl::widget() { return wrapped; }

void TessarySegmentedButtonImpl::onClicked(int index)
{
    checked = index;
    if (emitting)
        owner->segmentClicked(index);
}

void TessarySegmentedButtonImpl::addSegment(const QPixmap& pixmap)
{
    wrapped->AddButton(QIcon(pixmap), count);
    ++count;
    const bool first = count == 1;
    if (first) {
        wrapped->setStyleSheet(pixmap.width() % 2 == 0
                                   ? "QToolButton { min-width:25px; padding-left:0px; padding-right:0px; }"
                                   : "QToolButton { min-width:25px; padding-left:0px; padding-right:1px; }");
    }
    for (QToolButton* button : wrapped->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setStyle(noShiftStyle());
    if (first && wrapped->GetBehavior() == Tessary::SegmentedButton::Exclusive) {
        checked = 0;
        wrapped->ClickButton(0);
    }
}

void TessarySegmentedButtonImpl::setSegmentIsEnabled(int index, bool enabled)
{
    wrapped->SetButtonEnabled(index, enabled);
}

void TessarySegmentedButtonImpl::setSegmentToolTip(int index, const QString& text)
{
    wrapped->SetButtonTooltip(index, text);
}

void TessarySegmentedButtonImpl::checkSegment(int index)
{
    if (index >= count)
        return;
    checked = index;
    emitting = false;
    wrapped->ClickButton(index);
    emitting = true;
}
