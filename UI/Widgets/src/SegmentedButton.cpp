// The segmented button's caption and layout; the segments are the implementation's.
#include "Lembrac/SegmentedButton.h"

#include "Lembrac/LayoutWidgets.h"
#include "Lembrac/WidgetStyle.h"
#include "TessarySegmentedButtonImpl.h"

#include <QVBoxLayout>

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent), caption(new ToolLabel(this))
{
    caption->setAlignment(Qt::AlignHCenter);
    Widgets::setSmallFontSize(caption);
    caption->hide();
    impl = new TessarySegmentedButtonImpl(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(impl->widget(), 0, Qt::AlignHCenter);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
}

SegmentedButton::~SegmentedButton() { delete impl; }

void SegmentedButton::setLabel(const QString& text)
{
    caption->setText(text);
    caption->show();
}

void SegmentedButton::addSegment(const QPixmap& pixmap) { impl->addSegment(pixmap); }
int SegmentedButton::getSegmentCount() { return impl->getSegmentCount(); }
void SegmentedButton::setSegmentIsEnabled(int index, bool enabled) { impl->setSegmentIsEnabled(index, enabled); }
void SegmentedButton::setSegmentToolTip(int index, const QString& text) { impl->setSegmentToolTip(index, text); }
int SegmentedButton::getCheckedSegment() { return impl->getCheckedSegment(); }
void SegmentedButton::checkSegment(int index) { impl->checkSegment(index); }
