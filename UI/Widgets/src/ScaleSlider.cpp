// The scale slider: the slider and its two pictures bound to a zoom model in hundredths.
#include "Lembrac/ScaleSlider.h"

#include "Lembrac/ScopedConnection.h"
#include "Lembrac/SignalForwarder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSlider>

#include <cmath>
#include <limits>

int ScaleSlider::toSliderPosition(double value)
{
    const double hundredths = std::trunc(value * 100.0);
    if (!(hundredths > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(hundredths < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(hundredths);
}

ScaleSlider::ScaleSlider(QWidget* parent, std::shared_ptr<ZoomModel> zoomModel)
    : QWidget(parent), model(std::move(zoomModel))
{
    valueConnection =
        ScopedConnection::createShared(model->valueChanged.connect([this](double value) { onZoomValueChanged(value); }));
    rangeConnection = ScopedConnection::createShared(
        model->rangeChanged.connect([this](double low, double high) { onZoomRangeChanged(low, high); }));

    smallerLabel = new QLabel(this);
    smallerLabel->setPixmap(QPixmap(":/ScaleSmallerIcon.png"));
    biggerLabel = new QLabel(this);
    biggerLabel->setPixmap(QPixmap(":/ScaleBiggerIcon.png"));
    slider = new QSlider(Qt::Horizontal, this);
    slider->setAttribute(Qt::WA_MacSmallSize);
    slider->setRange(toSliderPosition(model->getMin()), toSliderPosition(model->getMax()));
    slider->setValue(toSliderPosition(model->getValue()));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(smallerLabel, 0, Qt::AlignVCenter);
    layout->addWidget(slider, 0, Qt::AlignVCenter);
    layout->addWidget(biggerLabel, 0, Qt::AlignVCenter);

    sigfwd::connect_to_function<void(int)>(slider, SIGNAL(valueChanged(int)),
                                           [this](int position) { onSilderValueChanged(position); });
}

ScaleSlider::~ScaleSlider() = default;

void ScaleSlider::onSilderValueChanged(int position)
{
    updating = true;
    model->setValue(position / 100.0);
    updating = false;
}

void ScaleSlider::onZoomValueChanged(double)
{
    // A change this slider pushed itself must not move it back.
    if (updating)
        return;
    slider->setValue(toSliderPosition(model->getValue()));
}

void ScaleSlider::onZoomRangeChanged(double minimum, double maximum)
{
    slider->setRange(toSliderPosition(minimum), toSliderPosition(maximum));
}
