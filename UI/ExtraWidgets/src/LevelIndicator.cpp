#include <Pellix/LevelIndicator.h>

#include "LibraryConstants.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessary {

QString LevelIndicator::ImagePath(Style inStyle, bool inOn)
{
    const char kind = inStyle == Red ? 'R' : inStyle == Green ? 'G' : 'B';
    return Constants::LevelImage(kind, inOn);
}

unsigned int LevelIndicator::LitBars(unsigned int inCount, double inLevel, Rounding inRounding)
{
    const double x = double(inCount) * inLevel;
    double lit = inRounding == Nearest ? std::floor(x + 0.5) : inRounding == Up ? std::ceil(x) : std::floor(x);
    // A negative level lights none, a level above 1 all (and NaN none).
    if (!(lit > 0.0)) return 0;
    return lit >= double(inCount) ? inCount : static_cast<unsigned int>(lit);
}

LevelIndicator::LevelIndicator(QWidget* inParent, unsigned int inCount, Style inStyle, Rounding inRounding,
                               Alignment inAlignment)
    : QWidget(inParent), m_count(inCount), m_rounding(inRounding), m_alignment(inAlignment)
{
    m_icon.addPixmap(QPixmap(ImagePath(inStyle, true)), QIcon::Normal, QIcon::On);
    m_icon.addPixmap(QPixmap(ImagePath(inStyle, false)), QIcon::Normal, QIcon::Off);
    const QList<QSize> sizes = m_icon.availableSizes(QIcon::Normal, QIcon::Off);
    m_barSize = sizes.isEmpty() ? QSize() : sizes.first();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_barSize.height());
    setMinimumWidth(m_barSize.width() * int(m_count));
    m_spacing = CalculateSpacing();
}

LevelIndicator::~LevelIndicator() = default;

void LevelIndicator::SetLevel(double inLevel)
{
    if (inLevel == m_level) return;
    m_level = inLevel;
    update();
}

QSize LevelIndicator::minimumSizeHint() const
{
    return {m_barSize.width() * int(m_count), m_barSize.height()};
}

QSize LevelIndicator::sizeHint() const
{
    const int gaps = m_count > 0 ? int(m_count) - 1 : 0;
    return {int(m_count) * m_barSize.width() + gaps * int(m_spacing), m_barSize.height()};
}

unsigned int LevelIndicator::CalculateSpacing() const
{
    // One bar (or none) has no gap to spread the width over.
    if (m_count < 2) return 0;
    const int spare = width() - m_barSize.width() * int(m_count);
    return spare > 0 ? unsigned(spare) / (m_count - 1) : 0;
}

int LevelIndicator::CalculateOffset() const
{
    switch (m_alignment) {
    case Center: return (width() - sizeHint().width()) / 2;
    case Right: return width() - sizeHint().width();
    default: return 0;
    }
}

unsigned int LevelIndicator::CalculateNumberOfIndicators() const { return LitBars(m_count, m_level, m_rounding); }

void LevelIndicator::resizeEvent(QResizeEvent* inEvent)
{
    m_spacing = CalculateSpacing();
    QWidget::resizeEvent(inEvent);
}

void LevelIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const unsigned int lit = CalculateNumberOfIndicators();
    const int offset = CalculateOffset();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    for (unsigned int i = 0; i < m_count; ++i) {
        const QPixmap bar = m_icon.pixmap(m_barSize, mode, i < lit ? QIcon::On : QIcon::Off);
        painter.drawPixmap(int(i) * (m_barSize.width() + int(m_spacing)) + offset, 0, bar);
    }
}

}  // namespace Tessary
