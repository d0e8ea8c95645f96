// Target curves: the seven kinds, their builders from print profiles and ink profiles, the
// desired values and their texts.
#include "CVCALC_CTargetCurve.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <NumberText/NumberText.h>

#include "CVCALC_CProfile_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kSetPoints = "CorvaneCalculator::CVCALC_CTargetCurve::SetTargetCurve_Points";
const char* const kSetDGC = "CorvaneCalculator::CVCALC_CTargetCurve::SetTargetCurve_DGC";
const char* const kSetNPD = "CorvaneCalculator::CVCALC_CTargetCurve::SetTargetCurve_NPD";
const char* const kSetInkProfile = "CorvaneCalculator::CVCALC_CTargetCurve::SetTargetCurve_CMSInkProfile";
const char* const kSetProfile = "CorvaneCalculator::CVCALC_CTargetCurve::SetTargetCurve_Profile";
const char* const kFromInkProfile = "CorvaneCalculator::CVCALC_CTargetCurve::getTargetCurveFromCMSInkProfile";
const char* const kFromProfile = "CorvaneCalculator::CVCALC_CTargetCurve::getTargetCurveFromProfile";

struct Kind {
    const char* key;
    const char* display;
};
const Kind kKinds[] = {{"_LINEAR_", "Linear"},
                       {"_USERDEFINED_", "User Defined"},
                       {"_TARGETPROFILE_", "Desired Printing Condition"},
                       {"", ""},
                       {"_NPD_K_", "NPD K"},
                       {"_NPD_CMY_", "NPD CMY"},
                       {"_CMSINKROFILE_", "From ink profile"}};
const int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

const double kNoParameters[3] = {0.0, 0.0, 0.0};

// The sample with the Murray-Davies tone of its densities on the solid's channel in place of its
// dot area. The cyan rule of samples without spectra (X - 0.55 Z) is no Murray-Davies tone: a
// desired density made from it by Murray-Davies is not the density of the same colour.
CVCALC_CColorSample withMurrayDaviesTone(const CVCALC_CColorSample& sample, const CVCALC_CColorSample& paper,
                                         const CVCALC_CColorSample& solid)
{
    const int channel = solid.getDensityFilterIndex();
    if (channel < 0 || sample.getDotArea() <= -1.0)
        return sample;
    double densities[4];
    for (int i = 0; i < 4; ++i)
        densities[i] = sample.getDensity(i);
    const double tone = cvcalc_getDotAreaFromDensities(densities[channel], paper.getDensity(channel),
                                                       solid.getDensity(channel));
    CVCALC_CColorSample result;
    result.setFullSample(sample.getLab(), sample.getXYZ(), channel, densities, tone, sample.getDeltaE_P(),
                         sample.getDeltaE_PS(), sample.getCTV_P(), sample.getCTV_PS(),
                         sample.hasSpectralData(), sample.getNumMeasurements());
    return result;
}

} // namespace

EMetric cvcalc_getRelativeMetric(int metric)
{
    switch (metric) {
    case eMetricDeltaE:
    case eMetricRelativeDeltaE:
        return eMetricRelativeDeltaE;
    case eMetricSCTV:
    case eMetricRelativeSCTV:
        return eMetricRelativeSCTV;
    default:
        return eMetricDotArea;
    }
}

double ConvertToRelativeMetricValue(int metric, double value, double paper, double solid)
{
    switch (metric) {
    case eMetricDensity:
        return solid > paper ? (1.0 - std::pow(10.0, paper - value)) / (1.0 - std::pow(10.0, paper - solid)) : -1.0;
    case eMetricDeltaE:
    case eMetricSCTV:
        return solid > paper ? (value - paper) / (solid - paper) : -1.0;
    default:
        return value;
    }
}

CVCALC_CTargetCurve::CVCALC_CTargetCurve(CErrorHandler* errorHandler) : mErrorHandler(errorHandler)
{
    mDGCCurve.SetToLinear(-1.0);
}

CVCALC_CTargetCurve::CVCALC_CTargetCurve(const CVCALC_CTargetCurve& other) : mErrorHandler(other.mErrorHandler)
{
    *this = other;
}

CVCALC_CTargetCurve::~CVCALC_CTargetCurve() = default;

CVCALC_CTargetCurve& CVCALC_CTargetCurve::operator=(const CVCALC_CTargetCurve& other)
{
    if (this == &other)
        return *this;
    mErrorHandler = other.mErrorHandler;
    mType = other.mType;
    mName = other.mName;
    mValueMetric = other.mValueMetric;
    mNPDMode = other.mNPDMode;
    mDGCCurve = other.mDGCCurve;
    return *this;
}

int CVCALC_CTargetCurve::Reset()
{
    mType = eLinear;
    mValueMetric = eMetricDotArea;
    mNPDMode = 0;
    return mDGCCurve.SetToLinear(-1.0);
}

int CVCALC_CTargetCurve::applyTransitionPoint(const double* parameters)
{
    const double* p = parameters ? parameters : kNoParameters;
    return mDGCCurve.SetTransitionPoint(p[kParamTransitionX], p[kParamTransitionY]);
}

int CVCALC_CTargetCurve::appendFailure(const char* function, int fallback, const std::string& text)
{
    if (mErrorHandler->GetEventNr() == 0)
        return mErrorHandler->AppendEvent(function, fallback, CErrorHandler::eError, true, text.c_str());
    return mErrorHandler->AppendEvent(function, 0, CErrorHandler::eInfo, true, text.c_str());
}

int CVCALC_CTargetCurve::SetTargetCurve_Linear(int channelMetric, const double* parameters)
{
    Reset();
    mValueMetric = cvcalc_getRelativeMetric(channelMetric);
    return applyTransitionPoint(parameters);
}

int CVCALC_CTargetCurve::SetTargetCurve_Points(const CVCALC_PointSet& points, int channelMetric,
                                               double maxDensity, const double* parameters)
{
    Reset();
    const double* p = parameters ? parameters : kNoParameters;
    const int r = mDGCCurve.FromCurvePoints(points, maxDensity, p[kParamSmoothing], false, 0, false);
    if (r < 0)
        return mErrorHandler->SetFormattedEvent(kSetPoints, -1, CErrorHandler::eError,
                                                "Error %d in mDGCCurve.FromCurvePoints()", r);
    mType = eUserDefined;
    mValueMetric = cvcalc_getRelativeMetric(channelMetric);
    return applyTransitionPoint(parameters);
}

int CVCALC_CTargetCurve::SetTargetCurve_DGC(int channelMetric, const std::string& fileName,
                                            const double* parameters)
{
    Reset();
    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetToneTargetCurve_Spec(folder, extension);
    const int r = mDGCCurve.FromDGCFile(fileName, folder);
    if (r != 0)
        return mErrorHandler->SetFormattedEvent(kSetDGC, -1, CErrorHandler::eError,
                                                "Error %d in mDGCCurve.FromDGCFile(%s)", r, fileName.c_str());
    mValueMetric = cvcalc_getRelativeMetric(channelMetric);
    mName = fileName;
    mType = eDGCFile;
    return applyTransitionPoint(parameters);
}

int CVCALC_CTargetCurve::SetTargetCurve_NPD(int kind, const double* parameters)
{
    Reset();
    mValueMetric = eMetricDensity;
    if (kind == eNPDBlack) {
        mType = eNPDBlack;
        mNPDMode = CVCALC_NPD_BLACK;
        return 0;
    }
    if (kind == eNPDCMY) {
        mType = eNPDCMY;
        mNPDMode = CVCALC_NPD_CMY;
        return applyTransitionPoint(parameters);
    }
    return mErrorHandler->SetFormattedEvent(kSetNPD, -1, CErrorHandler::eError, "%d is No NPD target curve type",
                                            kind);
}

int CVCALC_CTargetCurve::setFromCMSInkProfile(const CVCALC_CInk& ink, EMetric metric, const double* parameters,
                                              const char* function)
{
    CVCALC_PointSet points;
    double maxDensity = -1.0;
    if (getTargetCurveFromCMSInkProfile(ink, metric, points, maxDensity) < 0)
        return appendFailure(function, -159, "Error in getTargetCurveFromCMSInkProfile()");
    const double* p = parameters ? parameters : kNoParameters;
    const int r = mDGCCurve.FromCurvePoints(points, maxDensity, p[kParamSmoothing], false, 0, false);
    if (r < 0)
        return mErrorHandler->SetFormattedEvent(function, -1, CErrorHandler::eError,
                                                "Error %d in mDGCCurve.FromCurvePoints()", r);
    mType = eCMSInkProfile;
    mValueMetric = metric;
    return applyTransitionPoint(parameters);
}

int CVCALC_CTargetCurve::SetTargetCurve_CMSInkProfile(const CVCALC_CInk& ink, int channelMetric,
                                                      const double* parameters)
{
    Reset();
    return setFromCMSInkProfile(ink, cvcalc_getRelativeMetric(channelMetric), parameters, kSetInkProfile);
}

int CVCALC_CTargetCurve::getTargetCurveFromCMSInkProfile(const CVCALC_CInk& ink, EMetric metric,
                                                         CVCALC_PointSet& points, double& maxDensity)
{
    points.clear();
    CMSWrapper* cms = CMSWrapper::getCMSWrapper();
    const auto spotSample = [this, cms](const CVCALC_CInk& i, double tint, CVCALC_CColorSample& sample) {
        if (mSpotSamples)
            return mSpotSamples(i, tint, sample, mErrorHandler);
        return cms ? cms->GetCMSSpotColorSample(i, tint, sample, mErrorHandler) : -1;
    };
    const std::string inkText = ink.toString();
    CVCALC_CColorSample paper;
    if (spotSample(ink, 0.0, paper) < 0)
        return appendFailure(kFromInkProfile, -1,
                             NumberText::format("Could not extract Paper sample from CMS Ink Profile (Ink=%s)",
                                                inkText.c_str()));
    CVCALC_CColorSample solid;
    if (spotSample(ink, 1.0, solid) < 0)
        return appendFailure(
            kFromInkProfile, -1,
            NumberText::format("Could not extract Ink Solid sample from CMS Ink Profile (Ink=%s)", inkText.c_str()));
    solid.calculateRelativeToPaperAndSolid(ink, &paper, nullptr);
    std::map<double, CVCALC_CColorSample> tints;
    for (int i = 0; i <= 20; ++i) {
        const double tint = i / 20.0;
        CVCALC_CColorSample sample;
        if (spotSample(ink, tint, sample) < 0)
            return appendFailure(kFromInkProfile, -1,
                                 NumberText::format("Could not find tone %.1f%% of ink %s from CMS Ink profile",
                                                    tint * 100.0, inkText.c_str()));
        sample.calculateRelativeToPaperAndSolid(ink, &paper, &solid);
        tints[tint] = sample;
    }
    paper.calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);
    return dotGainPoints(ink, paper, solid, metric, tints, points, maxDensity, kFromInkProfile, -1);
}

int CVCALC_CTargetCurve::dotGainPoints(const CVCALC_CInk& ink, const CVCALC_CColorSample& paper,
                                       const CVCALC_CColorSample& solid, EMetric metric,
                                       const std::map<double, CVCALC_CColorSample>& tints, CVCALC_PointSet& points,
                                       double& maxDensity, const char* function, int fallback)
{
    double paperValue = 0.0;
    double solidValue = 0.0;
    double maxValue = 0.0;
    double maxTint = 0.0;
    std::vector<SarnithPoint> curve;
    if (CMSWrapper::CreateDotGainCurve(ink, paper, solid, metric, tints, paperValue, solidValue, maxValue, maxTint,
                                       curve, mErrorHandler) != 0)
        return appendFailure(function, fallback, "Error in  CMSWrapper::CreateDotGainCurve()");
    maxDensity = solidValue - paperValue;
    for (const SarnithPoint& p : curve)
        points.insert(SarnithPoint(p.x, p.y, 0.0));
    return 0;
}

int CVCALC_CTargetCurve::SetTargetCurve_Profile(const std::string& profileName, const CVCALC_CProfile_i* profile,
                                                const std::vector<CVCALC_CInk>& inks, int channelMetric,
                                                const double* parameters)
{
    Reset();
    if (!profile || inks.empty())
        return mErrorHandler->SetEvent(kSetProfile, -1, CErrorHandler::eError, "No valid target profile name");
    const EMetric metric = cvcalc_getRelativeMetric(channelMetric);
    CVCALC_PointSet points;
    double maxDensity = -1.0;
    const int r = getTargetCurveFromProfile(*profile, inks, metric, channelMetric == eMetricDensity, points,
                                            maxDensity);
    if (r < 0)
        return appendFailure(kSetProfile, -159, "Error in getTargetCurveFromProfile()");
    if (r == 13) {
        Reset();
        if (setFromCMSInkProfile(inks.front(), metric, parameters, kSetInkProfile) < 0)
            return appendFailure(kSetProfile, -159, "Error in SetTargetCurve_CMSInkProfile()");
        return 13;
    }
    const double* p = parameters ? parameters : kNoParameters;
    const int built = mDGCCurve.FromCurvePoints(points, maxDensity, p[kParamSmoothing], false, 0, false);
    if (built < 0)
        return mErrorHandler->SetFormattedEvent(kSetProfile, -1, CErrorHandler::eError,
                                                "Error %d in mDGCCurve.FromCurvePoints()", built);
    mName = profileName;
    mType = eTargetProfile;
    mValueMetric = metric;
    return applyTransitionPoint(parameters);
}

int CVCALC_CTargetCurve::getTargetCurveFromProfile(const CVCALC_CProfile_i& profile,
                                                   const std::vector<CVCALC_CInk>& inks, EMetric metric,
                                                   bool densityTones, CVCALC_PointSet& points,
                                                   double& maxDensity)
{
    points.clear();
    const unsigned int inkCount = static_cast<unsigned int>(profile.mInks.size());
    const int inkIndex = profile.GetInkIndex(inks.front());
    CVCALC_CColorSample paper;
    if (!profile.GetSample(CVCALC_CColorComposition(inkCount), paper))
        return mErrorHandler->SetEvent(kFromProfile, -905, CErrorHandler::eError, "No Paper sample in target profile");
    paper.calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);

    std::map<double, CVCALC_CColorSample> tints;
    CVCALC_CColorSample solid;
    const CVCALC_CInk* ink = &inks.front();
    if (inks.size() == 1) {
        if (inkIndex < 0)
            return mErrorHandler->SetFormattedEvent(
                kFromProfile, 13, CErrorHandler::eWarning,
                "Ink %s not in profile %s. Hint: Use 'Linear' or 'CMS Ink Profile' as target",
                inks.front().toString().c_str(), profile.mProfileName.c_str());
        if (!profile.GetSample(CVCALC_CColorComposition(inkCount, static_cast<unsigned int>(inkIndex), 1.0), solid))
            return mErrorHandler->SetEvent(kFromProfile, -905, CErrorHandler::eError,
                                           "No solid sample for ink Target Profile");
        solid.calculateRelativeToPaperAndSolid(*ink, &paper, nullptr);
        for (const auto& patch : profile.mProfilePatches) {
            int single = -1;
            if (!patch.first.IsSingleInkComposition(single) || single != inkIndex)
                continue;
            CVCALC_CColorSample sample = patch.second;
            sample.calculateRelativeToPaperAndSolid(*ink, &paper, &solid);
            if (densityTones)
                sample = withMurrayDaviesTone(sample, paper, solid);
            tints[patch.first[static_cast<unsigned int>(inkIndex)]] = sample;
        }
    } else {
        ink = &CVCALC_CInk::BlackInk();
        CVCALC_CColorComposition solidComposition(inkCount);
        std::vector<bool> inChannel(inkCount, false);
        int cyanIndex = -1;
        for (const CVCALC_CInk& channelInk : inks) {
            const int index = profile.GetInkIndex(channelInk);
            if (index < 0)
                return mErrorHandler->SetEvent(kFromProfile, -905, CErrorHandler::eError,
                                               "No CMY inks in target profile");
            solidComposition[static_cast<unsigned int>(index)] = 1.0;
            inChannel[static_cast<size_t>(index)] = true;
            if (channelInk == CVCALC_CInk::CyanInk())
                cyanIndex = index;
        }
        // The samples' tone is their cyan value: a channel without cyan has none.
        if (cyanIndex < 0)
            return mErrorHandler->SetEvent(kFromProfile, -905, CErrorHandler::eError, "No CMY inks in target profile");
        if (!profile.GetSample(solidComposition, solid))
            return mErrorHandler->SetEvent(kFromProfile, -905, CErrorHandler::eError,
                                           "No solid sample for ink Target Profile");
        solid.calculateRelativeToPaperAndSolid(*ink, &paper, nullptr);
        for (const auto& patch : profile.mProfilePatches) {
            bool taken = patch.first.GetNumComponents() == inkCount;
            for (unsigned int i = 0; taken && i < inkCount; ++i)
                taken = inChannel[i] ? patch.first[i] > 0.0 : patch.first[i] == 0.0;
            if (!taken)
                continue;
            CVCALC_CColorSample sample = patch.second;
            sample.calculateRelativeToPaperAndSolid(*ink, &paper, &solid);
            tints[patch.first[static_cast<unsigned int>(cyanIndex)]] = sample;
        }
    }
    return dotGainPoints(*ink, paper, solid, metric, tints, points, maxDensity, kFromProfile, -1);
}

int CVCALC_CTargetCurve::GetDesiredValue(double tone, double paper, double solid, double& value) const
{
    if (mNPDMode == 0)
        value = mDGCCurve.GetValue(tone);
    else
        value = cvcalc_calcNPD(mNPDMode, tone, solid - paper) + paper;
    return value >= 0.0 ? 0 : -1;
}

int CVCALC_CTargetCurve::GetDesiredValue_Inverse(double value, double paper, double solid, double& tone) const
{
    if (mNPDMode == 0)
        tone = mDGCCurve.GetInverseValue(value);
    else
        tone = cvcalc_calcNPDInverse(mNPDMode, value - paper, solid - paper);
    return tone >= 0.0 ? 0 : -1;
}

std::string CVCALC_CTargetCurve::GetTargetCurveTypeString(bool key) const
{
    if (mType == eDGCFile)
        return mName;
    if (mType < 0 || mType >= kKindCount)
        return key ? "_USERDEFINED_" : "User Defined";
    return key ? kKinds[mType].key : kKinds[mType].display;
}

std::string CVCALC_CTargetCurve::GetTargetCurveName() const
{
    if (mType == eTargetProfile || mType == eDGCFile)
        return mName;
    return GetTargetCurveTypeString(false);
}

std::string CVCALC_CTargetCurve::toString(int level, const char* title, const char* prefix) const
{
    if (level < 1)
        return std::string();
    const std::string pre = prefix ? prefix : "";
    std::string text = pre;
    text += title && *title ? title : "Desired Curve:";
    text += "\n" + pre + "\tType: " + GetTargetCurveName() + "\n";
    return text;
}

} // namespace CorvaneCalculator
