// Thin specialisations of standard input widgets: the fixed-height button of navigation bars and
// a double spin box that shows whole numbers without decimals.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QDoubleSpinBox>
#include <QPushButton>

class LEMBRAC_EXPORT BackButton : public QPushButton {
public:
    explicit BackButton(QWidget* parent);
    BackButton(const QString& text, QWidget* parent);
    ~BackButton() override;
};

class LEMBRAC_EXPORT DoubleSpinBox : public QDoubleSpinBox {
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);
    ~DoubleSpinBox() override;
    // A whole value within int as the locale writes the integer; any other value (fractional, not
    // a number, infinite, or whole but outside int) as QDoubleSpinBox writes it.
    QString textFromValue(double value) const override;
};
