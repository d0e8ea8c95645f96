#include <Pellix/IconSizeSlider.h>

#include "LibraryConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace Tessary {

IconSizeSlider::IconSizeSlider(QWidget* inParent) : QWidget(inParent)
{
    setContentsMargins(0, 0, 0, 0);
    auto* small = new QLabel(this);
    small->setPixmap(QPixmap(Constants::ScalerSmallImage()));
    auto* large = new QLabel(this);
    large->setPixmap(QPixmap(Constants::ScalerLargeImage()));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setTracking(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(small);
    layout->addWidget(m_slider, 1);
    layout->addWidget(large);
    connect(m_slider, &QSlider::valueChanged, this, &IconSizeSlider::ValueChanged);
    connect(m_slider, &QSlider::sliderReleased, this, &IconSizeSlider::SendReleasedSignal);
}

IconSizeSlider::~IconSizeSlider() = default;

void IconSizeSlider::SetMinimumValue(int inValue) { m_slider->setMinimum(inValue); }
void IconSizeSlider::SetMaximumValue(int inValue) { m_slider->setMaximum(inValue); }
void IconSizeSlider::SetValue(int inValue) { m_slider->setValue(inValue); }
int IconSizeSlider::GetValue() const { return m_slider->value(); }

void IconSizeSlider::SendReleasedSignal() { emit SliderReleased(m_slider->value()); }

}  // namespace Tessary
