// Texts of colour samples: single values, density channel, HTML table cells and image labels.
#include <Brimtal/CVCALC_CColorSample.h>

#include <NumberText/NumberText.h>

#include <Brimtal/CMSWrapper.h>

#include "MetricValues.h"

namespace CorvaneCalculator {

namespace {

// Formats into a buffer of size bytes (terminating zero included), as the fixed texts are.
template <std::size_t size, typename... Args> std::string limited(const char* format, Args... args)
{
    char buffer[size];
    NumberText::snprintf(buffer, size, format, args...);
    return buffer;
}

std::string percentCell(double value)
{
    return isKnownValue(value) ? NumberText::format("<td>%5.1f%%</td>", value * 100.0)
                               : std::string("<td>--</td>");
}

std::string valueCell(double value)
{
    return isKnownValue(value) ? NumberText::format("<td>%5.2f</td>", value) : std::string("<td>--</td>");
}

bool hasChannel(int index)
{
    return index >= 0 && index <= 3;
}

} // namespace

std::string CVCALC_CColorSample::getDotAreaString() const
{
    return limited<19>("%.2f%%", dotArea * 100.0);
}

std::string CVCALC_CColorSample::getDeltaE_PString() const
{
    return limited<19>("%.2f", deltaE_P);
}

std::string CVCALC_CColorSample::getDeltaE_PSString() const
{
    return limited<19>("%.2f%%", deltaE_PS * 100.0);
}

std::string CVCALC_CColorSample::getXYZString() const
{
    return limited<39>("%.2f %.2f %.2f", xyz[0], xyz[1], xyz[2]);
}

std::string CVCALC_CColorSample::getDensityFilterString(int mode) const
{
    if (!hasChannel(densityFilterIndex))
        return "-";
    const char letter = (spectralData ? "RGBK" : "XYZY")[densityFilterIndex];
    if (mode != 1)
        return NumberText::format("[%c]", letter);
    const std::string name =
        spectralData ? CMSWrapper::getCMSWrapper()->getDensityFilterStandardName() : "XYZ";
    return NumberText::format("[%c](%s)", letter, name.c_str());
}

std::string CVCALC_CColorSample::getDensityString(int mode) const
{
    switch (mode) {
    case 0:
        return NumberText::format("%.4f", densities[hasChannel(densityFilterIndex) ? densityFilterIndex : 3]);
    case 1:
        if (!hasChannel(densityFilterIndex))
            return "-";
        return NumberText::format("%4.3f %s", densities[densityFilterIndex],
                                  getDensityFilterString(1).c_str());
    case 10:
        return NumberText::format("[%.4f|%.4f|%.4f|%.4f]", densities[0], densities[1], densities[2],
                                  densities[3]);
    default:
        if (!hasChannel(densityFilterIndex))
            return "-";
        return NumberText::format("%4.3f%s", densities[densityFilterIndex],
                                  getDensityFilterString(0).c_str());
    }
}

std::string CVCALC_CColorSample::toStringTable(unsigned int mask) const
{
    std::string text;
    if (numMeasurements < 1)
        text = "Invalid sample";
    if (mask & kFormatMaskLAB)
        text += "<td>" + lab.toString() + "</td>";
    if (mask & kFormatMaskXYZ)
        text += NumberText::format("<td>%5.1f,%5.1f,%5.1f</td>", xyz[0], xyz[1], xyz[2]);
    if (mask & kFormatMaskDensity)
        text += "<td>" + getDensityString(2) + "</td>";
    if (mask & kFormatMaskDotArea)
        text += percentCell(dotArea);
    if (mask & kFormatMaskDeltaEP)
        text += valueCell(deltaE_P);
    if (mask & kFormatMaskDeltaEPS)
        text += percentCell(deltaE_PS);
    if (mask & kFormatMaskSCTVP)
        text += valueCell(CTV_P);
    if (mask & kFormatMaskSCTVPS)
        text += percentCell(CTV_PS);
    if (mask & kFormatMaskNumSamples)
        text += NumberText::format("<td>%d</td>", numMeasurements);
    return text;
}

std::string CVCALC_CColorSample::toStringLabel(unsigned int mask) const
{
    std::string text;
    if (mask & kFormatMaskAbsolute) {
        const std::string density = hasChannel(densityFilterIndex) && spectralData
                                        ? NumberText::format("Density:%s", getDensityString(1).c_str())
                                        : std::string();
        const std::string deltaE =
            isKnownValue(deltaE_P) ? NumberText::format("__DeltaChar__E_P:%5.1f", deltaE_P) : std::string();
        const std::string ctv = isKnownValue(CTV_P) ? NumberText::format("CTV:%5.1f", CTV_P) : std::string();
        text += NumberText::format("Lab:(%s) XYZ:(%5.2f,%5.2f,%5.2f) %s %s %s", lab.toString().c_str(),
                                   xyz[0], xyz[1], xyz[2], density.c_str(), deltaE.c_str(), ctv.c_str());
    }
    if (mask & kFormatMaskRelative) {
        std::string area;
        if (isKnownValue(dotArea)) {
            const char letter = hasChannel(densityFilterIndex) ? "RGBK"[densityFilterIndex] : '-';
            const std::string source =
                spectralData ? CMSWrapper::getCMSWrapper()->getDensityFilterStandardName() : "XYZ";
            area = NumberText::format("%%DotArea(%s):%5.1f%% [%c]", source.c_str(), dotArea * 100.0, letter);
        }
        const std::string deltaE = isKnownValue(deltaE_PS)
                                       ? NumberText::format("%%__DeltaChar__E_PS:%5.1f%%", deltaE_PS * 100.0)
                                       : std::string();
        const std::string ctv =
            isKnownValue(CTV_PS) ? NumberText::format("SCTV:%5.1f%%", CTV_PS * 100.0) : std::string();
        text += NumberText::format(" %s %s %s", area.c_str(), deltaE.c_str(), ctv.c_str());
    }
    if (numMeasurements > 1)
        text += NumberText::format(" (sam:%d)", numMeasurements);
    return text;
}

} // namespace CorvaneCalculator
