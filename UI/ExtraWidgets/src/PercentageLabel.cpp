#include <Pellix/PercentageLabel.h>

#include "LibraryConstants.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace Tessary {

PercentageLabel::PercentageLabel(QWidget* inParent, LevelIndicator::Style inStyle,
                                 LevelIndicator::Rounding inRounding)
    : QWidget(inParent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setContentsMargins(0, 0, 0, 0);
    m_label->setFixedWidth(m_label->fontMetrics().boundingRect(Constants::PercentageFormat().arg(100)).width());
    m_bar = new LevelIndicator(this, 10, inStyle, inRounding, LevelIndicator::Right);
    m_bar->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar, 1);
    SetLevel(0.0);
}

PercentageLabel::~PercentageLabel() = default;

void PercentageLabel::SetLevel(double inFraction)
{
    const double fraction = std::clamp(inFraction, 0.0, 1.0);
    m_label->setText(Constants::PercentageFormat().arg(fraction * 100.0, 0, 'f', 0));
    m_bar->SetLevel(fraction);
}

}  // namespace Tessary
