// A fraction shown as a percentage text beside a bar of ten small bars.
#pragma once

#include <Pellix/LevelIndicator.h>
#include <Pellix/Pellix_export.h>

#include <QWidget>

class QLabel;

namespace Tessary {

class PELLIX_EXPORT PercentageLabel : public QWidget {
public:
    PercentageLabel(QWidget* inParent, LevelIndicator::Style inStyle, LevelIndicator::Rounding inRounding);
    ~PercentageLabel() override;

    // Clamped to 0 .. 1.
    void SetLevel(double inFraction);

private:
    QLabel* m_label;
    LevelIndicator* m_bar;
};

}  // namespace Tessary
