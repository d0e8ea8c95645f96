// Colour samples from instrument readings and from the ink database.
#include <Brimtal/CMSWrapper.h>

#include <cmath>

#include <Colvarin/Colvarin.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>

#include <Brimtal/CErrorHandler.h>

#include "CMSWrapper_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kSpotSampleFunction = "CorvaneCalculator::CMSWrapper::GetCMSSpotColorSample";

bool allFinite(const double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

} // namespace

int CMSWrapper::getMeasurementValues(const CVCALC_CInk& ink, const TOneMeasurement* measurement,
                                     const TOneMeasurement* paper, TIlluminant* illuminant,
                                     TObserver* observer, const TMeasGeom* geometry,
                                     CVCALC_CColorSample& sample)
{
    sample.resetSample();
    if (!measurement)
        return -1;
    if (!illuminant)
        illuminant = getCMSWrapper()->WRAP_TCMS_GetDefaultIlluminant();
    if (!observer)
        observer = getCMSWrapper()->WRAP_TCMS_GetDefaultObserver();
    double white[3] = {96.422, 100.0, 82.521};
    TIlluminantAndObserver pair(illuminant, observer, 36);
    pair.GetXYZWhite(white);

    double xyz[3] = {0.0, 0.0, 0.0};
    if (measurement->GetXYZ(illuminant, observer, xyz) != 0 || !allFinite(xyz, 3))
        return -2;
    double lab[3] = {0.0, 0.0, 0.0};
    if (measurement->GetLAB(illuminant, observer, white, lab) != 0 || !allFinite(lab, 3))
        return -3;

    double densities[4] = {-1.0, -1.0, -1.0, -1.0};
    int channel = -1;
    bool spectral = false;
    if (measurement->GetSpectrum() && (!paper || paper->GetSpectrum())) {
        if (measurement->GetDensity(densityFilterStandard, paper, illuminant, observer, densities,
                                    &channel) == 0 &&
            allFinite(densities, 4))
            spectral = true;
    }
    if (!spectral) {
        double reference[3] = {white[0], white[1], white[2]};
        if (paper && (paper->GetXYZ(illuminant, observer, reference) != 0 || !allFinite(reference, 3)))
            return -2;
        CMSWrapper_i::tristimulusDensities(reference, xyz, densities, channel);
    }
    sample.setSampleWithNoPaperInfo(CVCALC_CLab(lab[0], lab[1], lab[2]), xyz, channel, densities, spectral,
                                    1);
    return 0;
}

int CMSWrapper::HasCMSProfile(const CVCALC_CInk& ink, TInkPtr* output)
{
    TInkPtr found = TIDB_GetInk(getCMSWrapper()->GetCMSLib(false), ink.GetInkBookName(), ink.GetInkName());
    int result = 0;
    if (found) {
        result = TInk_IsRealInk(found) ? 1 : 0;
        if (result == 0)
            found.reset();
    }
    if (output)
        *output = found;
    return result;
}

int CMSWrapper::GetCMSSpotColorSample(const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample,
                                      CErrorHandler* errorHandler)
{
    // Without a caller's handler the numbers still follow the event rules.
    CErrorHandler local;
    CErrorHandler& events = errorHandler ? *errorHandler : local;
    TInkPtr databaseInk;
    if (HasCMSProfile(ink, &databaseInk) == 0)
        return events.SetFormattedEvent(
            kSpotSampleFunction, -112, CErrorHandler::eError,
            "Ink %s is not profiled in CMS database. Cannot extract halftone data", ink.toString().c_str());
    const TInkPtr atTint =
        std::isfinite(tint) ? TIDB_GetInkFromInkPercentage(databaseInk, 1.0 - tint) : TInkPtr();
    if (!atTint)
        return events.SetFormattedEvent(kSpotSampleFunction, -4, CErrorHandler::eError,
                                        "Cannot get ink tint for ink %s", ink.toString().c_str());

    double densities[4] = {-1.0, -1.0, -1.0, -1.0};
    int channel = -1;
    bool spectral = false;
    double values[kNucleorinGridCount] = {0.0};
    char name[256] = {0};
    if (TInk_GetSrcValue(atTint, values, name) == 0) {
        int count = 0;
        const double* waveLengths = TInk_GetWavelengths(&count);
        if (waveLengths && count == kNucleorinGridCount) {
            const TSpectrum spectrum(waveLengths, count, values);
            if (spectrum.GetDensity(densityFilterStandard, densities, &channel) == 0 &&
                allFinite(densities, 4))
                spectral = true;
        }
        if (!spectral) {
            channel = -1;
            for (double& d : densities)
                d = -1.0;
        }
    }

    double lab[36] = {0.0};
    int count = 0;
    if (getCMSWrapper()->WRAP_TInk_GetValue(atTint, "lab", nullptr, lab, &count) != 0 || !allFinite(lab, 3))
        return events.SetFormattedEvent(kSpotSampleFunction, -5, CErrorHandler::eWarning,
                                        "Cannot retreive information for ink %s in the CMS Ink database.",
                                        ink.toString().c_str());
    const CVCALC_CLab value(lab[0], lab[1], lab[2]);
    const double* xyzBuffer = value.toXYZ(nullptr);
    const double xyz[3] = {xyzBuffer[0], xyzBuffer[1], xyzBuffer[2]};
    sample.setSampleWithNoPaperInfo(value, xyz, channel, densities, spectral, 1);
    return 0;
}

} // namespace CorvaneCalculator
