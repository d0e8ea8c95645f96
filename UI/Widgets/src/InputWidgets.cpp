// The fixed-height back button and the whole-number text of the double spin box.
#include "Lembrac/InputWidgets.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
constexpr int kBackButtonHeight = 20;
}

BackButton::BackButton(QWidget* parent) : QPushButton(parent) { setFixedHeight(kBackButtonHeight); }
BackButton::BackButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFixedHeight(kBackButtonHeight);
}
BackButton::~BackButton() = default;

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}
DoubleSpinBox::~DoubleSpinBox() = default;

QString DoubleSpinBox::textFromValue(double value) const
{
    const bool wholeInInt = std::isfinite(value) && value == std::floor(value) &&
                            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    if (wholeInInt)
        return QLocale().toString(static_cast<int>(value));
    return QDoubleSpinBox::textFromValue(value);
}
