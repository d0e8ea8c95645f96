// The desired samples of a setup: the colour that one ink at one tone, or one CMY composition,
// should print with, from the target profile or the spot-colour data and the tone channels.
#include "CVCALC_CSetup_i.h"

#include <cmath>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

namespace CorvaneCalculator {

namespace {

// Murray-Davies dot area of density d between paper p and solid s; -1 when s is not above p.
double dotAreaOf(double d, double p, double s)
{
    return s > p ? (1.0 - std::pow(10.0, p - d)) / (1.0 - std::pow(10.0, p - s)) : -1.0;
}

// The density of dot area a between paper p and solid s; -1 when s is not above p.
double densityOf(double a, double p, double s)
{
    return s > p ? p - std::log10(1.0 - (1.0 - std::pow(10.0, p - s)) * a) : -1.0;
}

bool valid(const CVCALC_CColorSample& sample)
{
    return sample.getNumMeasurements() > 0;
}

void densitiesOf(const CVCALC_CColorSample& sample, double densities[4])
{
    for (int i = 0; i < 4; ++i)
        densities[i] = sample.getDensity(i);
}

// The sample with another Lab, XYZ, filter index and densities; the rest its own.
void rewrite(CVCALC_CColorSample& x, const CVCALC_CLab& lab, const double* xyz, int filter, const double* densities,
             double dotArea, bool spectral)
{
    const CVCALC_CColorSample own = x;
    x.setFullSample(lab, xyz, filter, densities, dotArea, own.getDeltaE_P(), own.getDeltaE_PS(), own.getCTV_P(),
                    own.getCTV_PS(), spectral, own.getNumMeasurements());
}

} // namespace

bool CVCALC_CSetup_i::ApplyChannelSolidDensity(const CVCALC_CInk& ink, const CVCALC_CColorSample& paper,
                                               CVCALC_CColorSample& sample, int* failure) const
{
    if (!valid(sample))
        return false;
    const std::string id = ink == CVCALC_CInk::CMYSolidComposedInk() ? std::string(kComposedChannelCMY) : ink.GetID();
    const CVCALC_CToneSetupChannel_i* channel = GetToneSetupChannel_i(id);
    if (!channel || (channel->GetMetric() != eMetricDensity && channel->GetMetric() != eMetricDotArea))
        return false;
    double p = 0.0;
    double s = 0.0;
    // Without valid values there is no solid density to apply; the event stays for the caller.
    const int r = channel->GetPaperAndSolidValues(p, s);
    if (r != 0) {
        if (failure)
            *failure = r;
        return false;
    }
    double densities[4];
    densitiesOf(sample, densities);
    int f = sample.getDensityFilterIndex();
    if (f < 0 || f > 3)
        f = 3;
    densities[f] = s + (valid(paper) ? paper.getDensity(f) : 0.0);
    // The solid density is of the kind the sample's densities are (spectral or from its colour).
    rewrite(sample, sample.getLab(), sample.getXYZ(), sample.getDensityFilterIndex(), densities,
            sample.getDotArea(), sample.hasSpectralData());
    return true;
}

int CVCALC_CSetup_i::GetDesiredSampleForComposition(const CVCALC_CInk& ink, double tone, CVCALC_CColorSample& x,
                                                    bool adjust, bool useColorManagement) const
{
    x.resetSample();
    const unsigned int inkCount = static_cast<unsigned int>(mTargetProfile.mInks.size());
    if (ink == CVCALC_CInk::SubstrateInk()) {
        mTargetProfile.GetSample(CVCALC_CColorComposition(inkCount), x);
        return valid(x) ? 0 : -1;
    }
    if (ink == CVCALC_CInk::CMYSolidComposedInk()) {
        CVCALC_CColorComposition solid(inkCount);
        for (unsigned int i = 0; i < 3 && i < inkCount; ++i)
            solid[i] = 1.0;
        mTargetProfile.GetSample(solid, x);
        if (adjust) {
            CVCALC_CColorSample paper;
            mTargetProfile.GetPaperSample(paper);
            int failure = 0;
            ApplyChannelSolidDensity(ink, paper, x, &failure);
            if (failure != 0)
                return failure;
        }
        return 0;
    }
    if (ink == CVCALC_CInk::RedComposedInk() || ink == CVCALC_CInk::GreenComposedInk() ||
        ink == CVCALC_CInk::BlueComposedInk()) {
        if (ink == CVCALC_CInk::RedComposedInk())
            x = mTargetProfile.mOverprintMY;
        else if (ink == CVCALC_CInk::GreenComposedInk())
            x = mTargetProfile.mOverprintCY;
        else
            x = mTargetProfile.mOverprintCM;
        return valid(x) ? 0 : -1;
    }
    if (ink == CVCALC_CInk::OtherInks())
        return -1;

    const std::string id = ink.GetID();
    const CVCALC_CToneSetupChannel_i* channel = GetToneSetupChannel_i(id);
    CVCALC_CColorSample p;
    CVCALC_CColorSample s;
    if (mTargetProfile.GetInkIndex(ink) >= 0) {
        mTargetProfile.GetSampleSingleInk(ink, 0.0, p);
        mTargetProfile.GetSampleSingleInk(ink, 1.0, s);
        mTargetProfile.GetSampleSingleInk(ink, tone, x);
    } else {
        CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
        if (useColorManagement)
            wrapper->GetCMSSpotColorSample(ink, tone, x, mErrorHandler);
        if (channel && channel->GetTargetCurveObject().GetTargetCurveType() == CVCALC_CTargetCurve::eCMSInkProfile) {
            wrapper->GetCMSSpotColorSample(ink, 0.0, p, mErrorHandler);
            wrapper->GetCMSSpotColorSample(ink, 1.0, s, mErrorHandler);
            wrapper->GetCMSSpotColorSample(ink, tone, x, mErrorHandler);
        }
    }
    // A sample the sources could not give is an empty sample, not a failure.
    if (mErrorHandler->hasEvent()) {
        mErrorHandler->ClearEvent();
        x.resetSample();
    }
    if (!adjust || !channel)
        return 0;

    const bool isValid = valid(p) && valid(s);
    int failure = 0;
    if (isValid && !ApplyChannelSolidDensity(ink, p, s, &failure) && failure != 0)
        return failure;
    double paper = 0.0;
    double solid = 0.0;
    if (channel->GetPaperAndSolidValues(paper, solid) != 0)
        return mErrorHandler->GetEventNr();
    double d = 0.0;
    if (channel->GetToneDesiredValue(tone, paper, solid, d) != 0)
        return mErrorHandler->GetEventNr();

    double densities[4] = {-1.0, -1.0, -1.0, -1.0};
    bool spectral = false;
    int f = 3;
    if (isValid) {
        spectral = s.hasSpectralData();
        f = s.getDensityFilterIndex() < 0 ? 3 : s.getDensityFilterIndex();
        densitiesOf(x, densities);
    }
    // The desired densities are of the kind the paper's and solid's are: spectral, or from the
    // colours of a target print profile that knows colours only.
    const bool densitiesSpectral = isValid ? s.hasSpectralData() : true;
    const double r = solid > paper ? (d - paper) / (solid - paper) : -1.0;
    const CVCALC_CColorSample own = x;
    double dotArea = own.getDotArea();
    double deltaE = own.getDeltaE_P();
    double deltaERelative = own.getDeltaE_PS();
    double ctv = own.getCTV_P();
    double ctvRelative = own.getCTV_PS();

    // The DeltaE or SCTV that a tone-metric row leaves open: own, else computed against paper.
    const auto ctvFromLab = [&]() {
        if (ctv == -1.0)
            ctv = own.getLab().CalcCTV(p.getLab());
        if (ctvRelative == -1.0) {
            const double full = s.getLab().CalcCTV(p.getLab());
            ctvRelative = full > 0.0 ? ctv / full : -1.0;
        }
    };
    const auto deltaEFromLab = [&]() {
        if (deltaE == -1.0)
            deltaE = own.getLab().CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, p.getLab());
        if (deltaERelative == -1.0) {
            const double full = s.getLab().CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, p.getLab());
            deltaERelative = full > 0.0 ? deltaE / full : -1.0;
        }
    };

    switch (channel->GetMetric()) {
    case eMetricDensity:
        densities[f] = d + (valid(p) ? p.getDensity(f) : 0.0);
        dotArea = dotAreaOf(d, paper, solid);
        spectral = densitiesSpectral;
        break;
    case eMetricDotArea:
        dotArea = d;
        if (isValid)
            densities[f] = densityOf(d, p.getDensity(f), s.getDensity(f));
        else
            densities[3] = densityOf(d, paper, solid);
        spectral = densitiesSpectral;
        break;
    case eMetricDeltaE:
    case eMetricRelativeDeltaE: {
        const double fraction = channel->GetMetric() == eMetricDeltaE ? r : d;
        if (isValid) {
            deltaE = s.getDeltaE_P() > p.getDeltaE_P() ? p.getDeltaE_P() + fraction * (s.getDeltaE_P() - p.getDeltaE_P())
                                                       : -1.0;
            deltaERelative = fraction;
            ctvFromLab();
        } else {
            if (channel->GetMetric() == eMetricDeltaE)
                deltaE = d;
            else
                deltaE = solid > paper ? paper + d * (solid - paper) : -1.0;
            deltaERelative = fraction;
            spectral = false;
        }
        break;
    }
    case eMetricSCTV:
    case eMetricRelativeSCTV: {
        const double fraction = channel->GetMetric() == eMetricSCTV ? r : d;
        if (isValid) {
            ctv = s.getCTV_P() > p.getCTV_P() ? p.getCTV_P() + fraction * (s.getCTV_P() - p.getCTV_P()) : -1.0;
            ctvRelative = fraction;
            deltaEFromLab();
        } else {
            if (channel->GetMetric() == eMetricSCTV)
                ctv = d;
            else
                ctv = solid > paper ? paper + d * (solid - paper) : -1.0;
            ctvRelative = fraction;
            spectral = false;
        }
        break;
    }
    default:
        return 0;
    }
    x.setFullSample(own.getLab(), own.getXYZ(), f, densities, dotArea, deltaE, deltaERelative, ctv, ctvRelative,
                    spectral, 1);
    return 0;
}

int CVCALC_CSetup_i::GetDesiredGraySampleForComposition(bool adjust, const CVCALC_CColorComposition& composition,
                                                        CVCALC_CColorSample& x) const
{
    const int result = mTargetProfile.GetSample(composition, x) ? 1 : 0;
    if (!adjust)
        return result;
    const int indexes[3] = {mTargetProfile.GetInkIndex(CVCALC_CInk::CyanInk()),
                            mTargetProfile.GetInkIndex(CVCALC_CInk::MagentaInk()),
                            mTargetProfile.GetInkIndex(CVCALC_CInk::YellowInk())};
    CVCALC_CColorComposition cmy(3);
    for (int i = 0; i < 3; ++i) {
        // A profile without one of the gray inks has no gray balance to correct with.
        if (indexes[i] < 0)
            return result;
        const unsigned int index = static_cast<unsigned int>(indexes[i]);
        cmy[static_cast<unsigned int>(i)] = index < composition.GetNumComponents() ? composition[index] : 0.0;
    }
    const double tone = cmy[0];
    if (!cmy.matchesComposition(mGraySetup.GetGrayComposition(tone), 0.01))
        return 1;
    CVCALC_CGray_element element;
    CVCALC_CColorSample gray;
    if (mGraySetup.GetGrayDesiredValue(1.0, tone, element, gray) != 0)
        return mErrorHandler->GetEventNr();
    double densities[4];
    densitiesOf(x, densities);
    rewrite(x, gray.getLab(), gray.getXYZ(), 3, densities, x.getDotArea(), x.hasSpectralData());

    const CVCALC_CToneSetupChannel_i* channel = GetToneSetupChannel_i(kComposedChannelCMY);
    if (mLogic == eLogic3C_K && channel &&
        (channel->GetMetric() == eMetricDensity || channel->GetMetric() == eMetricDotArea)) {
        double p = 0.0;
        double s = 0.0;
        if (channel->GetPaperAndSolidValues(p, s) != 0)
            return mErrorHandler->GetEventNr();
        double d = 0.0;
        if (channel->GetToneDesiredValue(tone, p, s, d) != 0)
            return mErrorHandler->GetEventNr();
        double density = d;
        double dotArea = dotAreaOf(d, p, s);
        if (channel->GetMetric() == eMetricDotArea) {
            dotArea = d;
            density = densityOf(d, p, s);
        }
        CVCALC_CColorSample paper;
        if (mTargetProfile.GetPaperSample(paper) && valid(paper))
            density += paper.getDensity(3);
        densitiesOf(x, densities);
        densities[3] = density;
        rewrite(x, x.getLab(), x.getXYZ(), x.getDensityFilterIndex(), densities, dotArea, true);
    }
    return 1;
}

} // namespace CorvaneCalculator
