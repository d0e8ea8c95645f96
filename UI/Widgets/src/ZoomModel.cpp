// The zoom value and its range.
#include "Lembrac/ZoomModel.h"

#include <algorithm>
#include <cmath>

namespace {
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

ZoomModel::ZoomModel(double minimum, double maximum, double value)
    : minimum(finiteOr(minimum, 0.0)), maximum(finiteOr(maximum, 1.0)), value(finiteOr(value, 0.5))
{
}

ZoomModel::~ZoomModel() = default;

void ZoomModel::setValue(double newValue)
{
    if (!std::isfinite(newValue))
        return;
    // With the minimum above the maximum the maximum wins.
    const double clamped = std::min(maximum, std::max(minimum, newValue));
    if (clamped == value)
        return;
    value = clamped;
    valueChanged(value);
}

void ZoomModel::setMin(double newMinimum)
{
    if (!std::isfinite(newMinimum) || newMinimum == minimum)
        return;
    minimum = newMinimum;
    rangeChanged(minimum, maximum);
}

void ZoomModel::setMax(double newMaximum)
{
    if (!std::isfinite(newMaximum) || newMaximum == maximum)
        return;
    maximum = newMaximum;
    rangeChanged(minimum, maximum);
}

void ZoomModel::setRange(double newMinimum, double newMaximum)
{
    if (!std::isfinite(newMinimum) || !std::isfinite(newMaximum))
        return;
    const double top = std::max(newMinimum, newMaximum);
    if (newMinimum == minimum && top == maximum)
        return;
    minimum = newMinimum;
    maximum = top;
    rangeChanged(minimum, maximum);
}
