// Measured values as the curve-set document keeps them: written with the document's formats
// and read back with its reader's conversions.
#include "CVCALC_StoredForm.h"

#include <cmath>
#include <string>

#include <NumberText/NumberText.h>

#include "CVCALC_CXmlParser.h"

namespace CorvaneCalculator {

double StoredValue(double value)
{
    if (!std::isfinite(value))
        return value;
    double stored = value;
    return CVCALC_CXmlParser::ParseReal(NumberText::format("%.5f", value), stored) ? stored : value;
}

std::vector<SarnithPoint> StoredRecords(const std::vector<SarnithPoint>& records)
{
    std::vector<SarnithPoint> stored(records);
    for (SarnithPoint& record : stored) {
        record.x = StoredValue(record.x);
        record.y = StoredValue(record.y);
    }
    return stored;
}

CVCALC_CLab StoredLab(const CVCALC_CLab& lab)
{
    return CVCALC_CLab(lab.toString());
}

CVCALC_CColorComposition StoredComposition(const CVCALC_CColorComposition& composition)
{
    return CVCALC_CColorComposition(composition.toString(0));
}

CVCALC_CColorSample StoredSample(const CVCALC_CColorSample& sample, EStoredSample form)
{
    if (sample.getNumMeasurements() < 1)
        return sample;
    const std::string lab = sample.getLab().toString();
    const std::string xyz = sample.getXYZString();
    const std::string density = sample.getDensityString(form == EStoredSample::SingleDensity ? 0 : 10);
    const std::string filter = sample.getDensityFilterString(1);
    const bool inkSolid = form == EStoredSample::InkSolid;
    CVCALC_CColorSample stored;
    std::string bad;
    if (CVCALC_CXmlParser::ParseSampleTexts(3, lab, inkSolid ? nullptr : &xyz, &density, inkSolid ? &filter : nullptr,
                                            stored, bad) != 0)
        return sample;
    return stored;
}

} // namespace CorvaneCalculator
