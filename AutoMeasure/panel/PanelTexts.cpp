// Value texts of the measuring panels.
#include "PanelTexts.h"

#include <Brimtal/CVCALC_CColorSample.h>
#include <NumberText/NumberText.h>

namespace Measure {
namespace Panel {

const char* const kNoValue = "--";

namespace {

QString fromC(const std::string& text)
{
    return QString::fromLatin1(text.c_str());
}

} // namespace

QString tintText(double percent)
{
    return fromC(NumberText::format("%g%%", percent));
}

QString toneText(double fraction)
{
    if (fraction <= -1.0)
        return QString::fromLatin1(kNoValue);
    return fromC(NumberText::format("%8.1f%%", fraction * 100.0));
}

QString valueText(double value)
{
    return fromC(NumberText::format("%8.2f", value));
}

char filterLetter(int index, bool spectral)
{
    const char* letters = spectral ? "RGBK" : "XYZY";
    return index >= 0 && index < 4 ? letters[index] : '?';
}

QString densityText(const CorvaneCalculator::CVCALC_CColorSample& sample,
                    const CorvaneCalculator::CVCALC_CColorSample& paper, bool relativeToPaper)
{
    const int filter = sample.getDensityFilterIndex();
    if (filter < 0)
        return QString::fromLatin1(kNoValue);
    const double density = sample.getDensity(filter);
    // The colour samples mark a density they do not carry with -1.
    if (density <= -1.0)
        return QString::fromLatin1(kNoValue);
    const double paperDensity = relativeToPaper ? paper.getDensity(filter) : 0.0;
    const double shown = density - (paperDensity > -1.0 ? paperDensity : 0.0);
    return fromC(NumberText::format("%4.3f (%c)", shown, filterLetter(filter, sample.hasSpectralData())));
}

QString delta(const char* text)
{
    return QString(QChar(0x0394)) + QString::fromUtf8(text);
}

} // namespace Panel
} // namespace Measure
