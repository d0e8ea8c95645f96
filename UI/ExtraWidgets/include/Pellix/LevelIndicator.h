// A level between 0 and 1 shown as a row of small bars, the first ones lit.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QIcon>
#include <QWidget>

namespace Tessary {

class PELLIX_EXPORT LevelIndicator : public QWidget {
public:
    enum Style { Blue = 0, Red = 1, Green = 2 };
    enum Rounding { Down = 0, Nearest = 1, Up = 2 };
    enum Alignment { Left = 0, Center = 1, Right = 2 };

    LevelIndicator(QWidget* inParent, unsigned int inCount, Style inStyle, Rounding inRounding,
                   Alignment inAlignment);
    ~LevelIndicator() override;

    void SetLevel(double inLevel);
    double GetLevel() const { return m_level; }
    unsigned int GetSpacing() const { return m_spacing; }
    // The left offset of the row and the number of lit bars, as painted.
    int GetOffset() const { return CalculateOffset(); }
    unsigned int GetLitCount() const { return CalculateNumberOfIndicators(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The number of lit bars of count bars at the level; clamped to 0 .. count.
    static unsigned int LitBars(unsigned int inCount, double inLevel, Rounding inRounding);
    // The lit and dim bar images of a style.
    static QString ImagePath(Style inStyle, bool inOn);

protected:
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    unsigned int CalculateSpacing() const;
    int CalculateOffset() const;
    unsigned int CalculateNumberOfIndicators() const;

    double m_level = 0.0;
    unsigned int m_count;
    unsigned int m_spacing = 0;
    Rounding m_rounding;
    Alignment m_alignment;
    QIcon m_icon;
    QSize m_barSize;
};

}  // namespace Tessary
