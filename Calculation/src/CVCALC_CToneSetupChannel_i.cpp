// Tone setup channels: construction and copying, patches, paper and solid, desired values and
// the channel's text.
#include "CVCALC_CToneSetupChannel_i.h"
#include "Diagnostics.h"

#include <cmath>
#include <cstdio>
#include <set>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CSetup.h>
#include <Brimtal/CVCALC_TuningSettings.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CProfile_i.h"
#include "MetricValues.h"

namespace CorvaneCalculator {

namespace {

const char* const kInitDefaultPatches = "CorvaneCalculator::CVCALC_CToneSetupChannel_i::InitDefaultPatches";
const char* const kSetTargetCurve = "CorvaneCalculator::CVCALC_CToneSetupChannel_i::SetTargetCurve";
const char* const kGetToneDesiredValue = "CorvaneCalculator::CVCALC_CToneSetupChannel_i::GetToneDesiredValue";
const char* const kGetToneDesiredValueInverse =
    "CorvaneCalculator::CVCALC_CToneSetupChannel_i::GetToneDesiredValue_Inverse";
const char* const kGetToneDesiredValues = "CorvaneCalculator::CVCALC_CToneSetupChannel_i::GetToneDesiredValues";
const char* const kChangeMetric = "CorvaneCalculator::CVCALC_CToneSetupChannel_i::ChangeMetric";
const char* const kGetPaperAndSolid = "CorvaneCalculator::CVCALC_CToneSetupChannel_i::GetPaperAndSolidValues";
const char* const kFamilyMismatch = "Metric used for measurements and metric of target curve not the  same type";
const char* const kCIELab = "CIE 1976 (L*,a*,b*) color space (CIELAB)";

bool isDensityFamily(int metric)
{
    return metric == eMetricDensity || metric == eMetricDotArea;
}

bool validType(int type)
{
    return type >= eMeasurementTestChart && type <= eMeasurementFromCGATS;
}

std::string densityStandardName()
{
    return CMSWrapper::getCMSWrapper()->getDensityFilterStandardName();
}

// The smoothing of a reader: the first value with at least its minimum of points, else the second.
double smoothingFor(void (*reader)(int&, double&, double&), std::size_t points)
{
    int minPoints = 0;
    double first = 0.0;
    double second = 0.0;
    reader(minPoints, first, second);
    return static_cast<long long>(points) >= minPoints ? first : second;
}

double firstSmoothing(void (*reader)(int&, double&, double&))
{
    int minPoints = 0;
    double first = 0.0;
    double second = 0.0;
    reader(minPoints, first, second);
    return first;
}

} // namespace

CVCALC_CToneSetupChannel_i::CVCALC_CToneSetupChannel_i(CErrorHandler* errorHandler)
    : mErrorHandler(errorHandler), mInks(1), mTargetCurve(errorHandler)
{
}

CVCALC_CToneSetupChannel_i::CVCALC_CToneSetupChannel_i(CErrorHandler* errorHandler, const CVCALC_CInk& ink,
                                                       const CVCALC_CToneSetupChannel_i* templateChannel)
    : mErrorHandler(errorHandler), mTargetCurve(errorHandler)
{
    if (templateChannel)
        *this = *templateChannel;
    mChannelID = ink.GetID();
    mInks.assign(1, ink);
}

CVCALC_CToneSetupChannel_i::CVCALC_CToneSetupChannel_i(CErrorHandler* errorHandler, const std::string& id,
                                                       const std::vector<CVCALC_CInk>& grayInks)
    : mErrorHandler(errorHandler), mChannelID(id), mInks(grayInks), mTargetCurve(errorHandler)
{
}

CVCALC_CToneSetupChannel_i::CVCALC_CToneSetupChannel_i(const CVCALC_CToneSetupChannel_i& other)
    : CVCALC_CToneSetupChannel(other), mErrorHandler(other.mErrorHandler), mTargetCurve(other.mErrorHandler)
{
    *this = other;
}

CVCALC_CToneSetupChannel_i::~CVCALC_CToneSetupChannel_i() = default;

CVCALC_CToneSetupChannel_i& CVCALC_CToneSetupChannel_i::operator=(const CVCALC_CToneSetupChannel_i& other)
{
    if (this == &other)
        return *this;
    mMeasurementCondition = other.mMeasurementCondition;
    mChannelID = other.mChannelID;
    mInks = other.mInks;
    mMetric = other.mMetric;
    mTargetCurve = other.mTargetCurve;
    mTargetCurve.SetErrorHandler(mErrorHandler);
    mPaperValue = other.mPaperValue;
    mSolidValue = other.mSolidValue;
    mDesiredValuesValid = other.mDesiredValuesValid;
    for (int i = 0; i < 3; ++i)
        mTonePatches[i] = other.mTonePatches[i];
    mScreenInfo = other.mScreenInfo;
    return *this;
}

void CVCALC_CToneSetupChannel_i::SetErrorHandler(CErrorHandler* errorHandler)
{
    mErrorHandler = errorHandler;
    mTargetCurve.SetErrorHandler(errorHandler);
}

int CVCALC_CToneSetupChannel_i::appendLine(const char* function, const std::string& text, bool flag) const
{
    return mErrorHandler->AppendEvent(function, 0, CErrorHandler::eInfo, flag, text.c_str());
}

bool CVCALC_CToneSetupChannel_i::IsSameChannel(const CVCALC_CToneSetupChannel& other) const
{
    return mChannelID == other.GetChannelID();
}

const CVCALC_CInk& CVCALC_CToneSetupChannel_i::GetInk(int index) const
{
    static const CVCALC_CInk kEmpty;
    if (index < 0 || static_cast<std::size_t>(index) >= mInks.size())
        return kEmpty;
    return mInks[static_cast<std::size_t>(index)];
}

std::string CVCALC_CToneSetupChannel_i::GetMetricDescription(const EMetric& metric, double& minimum,
                                                             double& maximum, int& decimals) const
{
    struct Range {
        double minimum;
        double maximum;
        int decimals;
    };
    static const Range kRanges[eMetricCount] = {{0, 5, 3},    {0, 1, 3},    {0, 1000, 1},
                                                {0, 1, 3},    {0, 1000, 3}, {0, 1, 3}};
    if (metric >= 0 && metric < eMetricCount) {
        minimum = kRanges[metric].minimum;
        maximum = kRanges[metric].maximum;
        decimals = kRanges[metric].decimals;
    }
    return isDensityFamily(mMetric) ? densityStandardName() : std::string(kCIELab);
}

std::string CVCALC_CToneSetupChannel_i::GetMetricName() const
{
    if (mMetric < 0 || mMetric >= eMetricCount)
        return std::string();
    std::string name = kToneMetricKeys[mMetric];
    if (mMetric == eMetricDensity)
        name += " (" + densityStandardName() + ")";
    return name;
}

int CVCALC_CToneSetupChannel_i::SetMetric(const EMetric& metric)
{
    mMetric = metric;
    return 0;
}

// ---- Patches -------------------------------------------------------------------------------

int CVCALC_CToneSetupChannel_i::InitDefaultPatches(int testChartCount, int controlStripCount)
{
    mTargetCurve.Reset();
    const std::string condition = "Density Standard Filter: " + densityStandardName();
    const EMetric metric = IsComposedChannel() ? eMetricDensity : eMetricDotArea;
    if (testChartCount <= 0)
        return mErrorHandler->SetEvent(kInitDefaultPatches, -201, CErrorHandler::eError, "No test chart patches");
    const auto ramp = [](int count) {
        std::vector<CVCALC_TonePatch> records;
        for (int i = 0; i < count; ++i)
            records.emplace_back(static_cast<double>(i + 1) / (count + 1), 0.0, 0.0);
        return records;
    };
    InitPatches(metric, condition, 0.0, -1.0, eMeasurementTestChart, ramp(testChartCount));
    if (controlStripCount <= 0)
        return mErrorHandler->SetEvent(kInitDefaultPatches, -202, CErrorHandler::eError,
                                       "No control strip patches");
    InitPatches(metric, condition, 0.0, -1.0, eMeasurementControlStrip, ramp(controlStripCount));
    return 0;
}

int CVCALC_CToneSetupChannel_i::InitPatches(const EMetric& metric, const std::string& condition, double paper,
                                            double solid, const EMeasurementType& type,
                                            const std::vector<CVCALC_TonePatch>& patches)
{
    mMetric = metric;
    mMeasurementCondition = condition;
    mPaperValue = paper;
    mSolidValue = solid;
    SetTonePatches(type, patches);
    return 0;
}

int CVCALC_CToneSetupChannel_i::SetTonePatches(const EMeasurementType& type,
                                               const std::vector<CVCALC_TonePatch>& patches)
{
    mDesiredValuesValid = false;
    if (!validType(type))
        return 0;
    CVCALC_TonePatchMap& map = mTonePatches[type];
    map.clear();
    for (const CVCALC_TonePatch& patch : patches)
        if (patch.x > 0.0 && patch.x < 1.0 && std::isfinite(patch.y))
            map.emplace(patch.x, patch.y);
    if (mTargetCurve.GetTargetCurveType() == CVCALC_CTargetCurve::eUserDefined)
        SetTargetCurve(CVCALC_CTargetCurve::eUserDefined, nullptr, static_cast<const CVCALC_CSetup*>(nullptr));
    return 0;
}

const CVCALC_TonePatchMap* CVCALC_CToneSetupChannel_i::GetTonePatches(int type) const
{
    return validType(type) ? &mTonePatches[type] : nullptr;
}

int CVCALC_CToneSetupChannel_i::GetNumTonePatches(const EMeasurementType& type) const
{
    return validType(type) ? static_cast<int>(mTonePatches[type].size()) : 0;
}

bool CVCALC_CToneSetupChannel_i::HasTonePatch(const EMeasurementType& type, double tone) const
{
    return validType(type) && mTonePatches[type].count(tone) > 0;
}

// ---- Paper and solid -------------------------------------------------------------------------

bool CVCALC_CToneSetupChannel_i::HasValidPaperAndSolid() const
{
    return mPaperValue >= 0.0 && mSolidValue > 0.001;
}

int CVCALC_CToneSetupChannel_i::GetPaperAndSolidValues(double& paper, double& solid) const
{
    if (!HasValidPaperAndSolid()) {
        // Callers that go on after the failure must not see values from an earlier call.
        paper = -1.0;
        solid = -1.0;
        return mErrorHandler->SetEvent(kGetPaperAndSolid, -510, CErrorHandler::eError,
                                       "No valid paper or solid value");
    }
    paper = mPaperValue;
    solid = mSolidValue;
    return 0;
}

const char* const CVCALC_CToneSetupChannel_i::kPaperAndSolidRange = "paper 0 or more, solid 0.01 or more";

bool CVCALC_CToneSetupChannel_i::IsValidPaperAndSolid(double paper, double solid, const char** refused,
                                                     double* value)
{
    const bool paperTaken = paper >= 0.0 && std::isfinite(paper);
    const bool solidTaken = solid >= 0.01 && std::isfinite(solid);
    if (!paperTaken || !solidTaken) {
        if (refused)
            *refused = paperTaken ? "solid" : "paper";
        if (value)
            *value = paperTaken ? solid : paper;
    }
    return paperTaken && solidTaken;
}

int CVCALC_CToneSetupChannel_i::SetPaperAndSolidValues(double paper, double solid)
{
    if (IsValidPaperAndSolid(paper, solid)) {
        mPaperValue = paper;
        mSolidValue = solid;
        if (isAbsoluteMetric(mMetric))
            mDesiredValuesValid = false;
        return 0;
    }
    return GetDefaultPaperAndSolid(mPaperValue, mSolidValue);
}

int CVCALC_CToneSetupChannel_i::GetDefaultPaperAndSolid(double& paper, double& solid) const
{
    const double current = mSolidValue;
    const double maxDensity = mTargetCurve.GetMaxDensity();
    paper = 0.0;
    if (isDensityFamily(mMetric)) {
        if (maxDensity >= 0.01) {
            solid = maxDensity;
        } else if (current > 0.01) {
            solid = current;
        } else if (IsComposedChannel()) {
            solid = 1.37;
        } else {
            const CVCALC_CInk& ink = GetInk(0);
            if (ink == CVCALC_CInk::CyanInk() || ink == CVCALC_CInk::MagentaInk())
                solid = 1.45;
            else if (ink == CVCALC_CInk::YellowInk())
                solid = 1.0;
            else if (ink == CVCALC_CInk::BlackInk())
                solid = 1.7;
            else
                solid = 1.4;
        }
        return 0;
    }
    const int type = mTargetCurve.GetTargetCurveType();
    if (type == CVCALC_CTargetCurve::eTargetProfile || type == CVCALC_CTargetCurve::eCMSInkProfile)
        solid = maxDensity;
    else if (current > 0.01)
        solid = current;
    else
        solid = IsComposedChannel() ? 72.0 : 78.0;
    return 0;
}

// ---- Target curve ----------------------------------------------------------------------------

bool CVCALC_CToneSetupChannel_i::IsTargetCurveTypeAvailable(int type, const void* /*unused*/,
                                                            const CVCALC_CSetup* setup) const
{
    switch (type) {
    case CVCALC_CTargetCurve::eLinear:
    case CVCALC_CTargetCurve::eUserDefined:
    case CVCALC_CTargetCurve::eDGCFile:
    case CVCALC_CTargetCurve::eNPDBlack:
    case CVCALC_CTargetCurve::eNPDCMY:
        return true;
    case CVCALC_CTargetCurve::eTargetProfile:
        if (IsComposedChannel())
            return true;
        return setup && setup->GetTargetProfile().GetInkIndex(GetInk(0)) >= 0;
    case CVCALC_CTargetCurve::eCMSInkProfile:
        return !IsComposedChannel() && CMSWrapper::getCMSWrapper()->HasCMSProfile(GetInk(0), nullptr) == 1;
    default:
        return false;
    }
}

int CVCALC_CToneSetupChannel_i::SetTargetCurve(int type, const char* name, const CVCALC_CSetup* setup)
{
    if (type != CVCALC_CTargetCurve::eTargetProfile)
        return SetTargetCurve(type, name, CVCALC_TargetCurveSettings(), nullptr);
    if (!setup)
        return mErrorHandler->SetFormattedEvent(
            kSetTargetCurve, -901, CErrorHandler::eError,
            "No valid setup specified to get default target profile for channel %s", mChannelID.c_str());
    return SetTargetCurve(type, name, CVCALC_TargetCurveSettings(), &setup->GetTargetProfile());
}

int CVCALC_CToneSetupChannel_i::SetTargetCurve(int type, const char* name, const CVCALC_TargetCurveSettings& settings,
                                               const CVCALC_CProfile_i* profile)
{
    mDesiredValuesValid = false;
    mTargetCurve.Reset();
    double parameters[3] = {settings.smoothingFactor, settings.transitionX, settings.transitionY};
    const std::string nameText = name ? name : "";
    const char* id = mChannelID.c_str();
    int r = 0;
    switch (type) {
    case CVCALC_CTargetCurve::eLinear:
        r = mTargetCurve.SetTargetCurve_Linear(mMetric, parameters);
        break;
    case CVCALC_CTargetCurve::eUserDefined: {
        CVCALC_PointSet points;
        for (const CVCALC_TonePatchMap& map : mTonePatches) {
            for (const auto& patch : map) {
                double y = patch.second;
                if (mMetric == eMetricDensity || mMetric == eMetricDeltaE || mMetric == eMetricSCTV)
                    y = ConvertToRelativeMetricValue(mMetric, patch.second, mPaperValue, mSolidValue);
                points.insert(SarnithPoint(patch.first, y, 0.0));
            }
        }
        points.insert(SarnithPoint(0.0, 0.0, 0.0));
        points.insert(SarnithPoint(1.0, 1.0, 0.0));
        if (parameters[0] < 0.0)
            parameters[0] = smoothingFor(cvcalc_getSmoothing_RefCurveFromUserPoints, points.size());
        const double maxDensity = isDensityFamily(mMetric) && mSolidValue > 0.01 ? mSolidValue : -1.0;
        r = mTargetCurve.SetTargetCurve_Points(points, mMetric, maxDensity, parameters);
        if (r < 0)
            return mErrorHandler->AppendFormattedEvent(kSetTargetCurve, 0, CErrorHandler::eInfo, true,
                                                       "Could not set user-defined target curve for channel %s", id);
        mDesiredValuesValid = true;
        return r;
    }
    case CVCALC_CTargetCurve::eTargetProfile:
        if (!profile || !name || cvcalc_stricmp(profile->mProfileName.c_str(), name) != 0)
            return mErrorHandler->SetFormattedEvent(
                kSetTargetCurve, -901, CErrorHandler::eError,
                "Could not set target curve from profile %s for channel %s - no profile loaded", nameText.c_str(), id);
        if (parameters[0] < 0.0)
            parameters[0] = firstSmoothing(cvcalc_getSmoothing_RefCurveFromProfile);
        r = mTargetCurve.SetTargetCurve_Profile(nameText, profile, mInks, mMetric, parameters);
        if (r < 0)
            return mErrorHandler->AppendFormattedEvent(kSetTargetCurve, 0, CErrorHandler::eInfo, true,
                                                       "Could not set target curve from profile %s for channel %s",
                                                       nameText.c_str(), id);
        break;
    case CVCALC_CTargetCurve::eDGCFile:
        r = mTargetCurve.SetTargetCurve_DGC(mMetric, nameText, parameters);
        if (r < 0)
            return mErrorHandler->AppendFormattedEvent(kSetTargetCurve, 0, CErrorHandler::eInfo, true,
                                                       "Could not set target curve %s for channel %s",
                                                       nameText.c_str(), id);
        break;
    case CVCALC_CTargetCurve::eNPDBlack:
    case CVCALC_CTargetCurve::eNPDCMY:
        r = mTargetCurve.SetTargetCurve_NPD(type, parameters);
        if (r < 0)
            return mErrorHandler->AppendFormattedEvent(kSetTargetCurve, 0, CErrorHandler::eInfo, true,
                                                       "Could not set NPD target curve for channel %s", id);
        break;
    case CVCALC_CTargetCurve::eCMSInkProfile:
        if (parameters[0] < 0.0)
            parameters[0] = firstSmoothing(cvcalc_getSmoothing_RefCurveFromProfile);
        r = mTargetCurve.SetTargetCurve_CMSInkProfile(GetInk(0), mMetric, parameters);
        if (r < 0)
            return mErrorHandler->AppendFormattedEvent(
                kSetTargetCurve, 0, CErrorHandler::eInfo, true,
                "Could not set target curve from CMS Ink Profile %s for channel %s", nameText.c_str(),
                GetInk(0).toString().c_str());
        break;
    default:
        return mErrorHandler->SetFormattedEvent(kSetTargetCurve, -150, CErrorHandler::eError,
                                                "Could not set target curve for channel %s: Invalid TargetCurveType %d",
                                                id, type);
    }
    CalculateDesiredValuesTonePatches();
    return r;
}

int CVCALC_CToneSetupChannel_i::SetTargetCurveSmoothing(double smoothing)
{
    double f = smoothing;
    if (!std::isfinite(f))
        return -1;
    if (f < 0.0) {
        const int type = mTargetCurve.GetTargetCurveType();
        if (type == CVCALC_CTargetCurve::eUserDefined)
            f = smoothingFor(cvcalc_getSmoothing_RefCurveFromUserPoints, mTargetCurve.mDGCCurve.GetPoints().size());
        else if (type == CVCALC_CTargetCurve::eTargetProfile || type == CVCALC_CTargetCurve::eCMSInkProfile)
            f = firstSmoothing(cvcalc_getSmoothing_RefCurveFromProfile);
        else
            f = mTargetCurve.mDGCCurve.GetSmoothingFactor();
    }
    return mTargetCurve.mDGCCurve.SetSmoothing(1, f);
}

int CVCALC_CToneSetupChannel_i::SetTargetCurveTransition(double transitionX, double transitionY)
{
    return mTargetCurve.mDGCCurve.SetTransitionPoint(transitionX, transitionY);
}

void CVCALC_CToneSetupChannel_i::GetTargetCurveTransition(double& transitionX, double& transitionY) const
{
    transitionX = mTargetCurve.mDGCCurve.GetTransitionX();
    transitionY = mTargetCurve.mDGCCurve.GetTransitionY();
}

int CVCALC_CToneSetupChannel_i::GetTargetCurve(int& type, std::string& name,
                                               CVCALC_TargetCurveSettings& settings) const
{
    type = mTargetCurve.GetTargetCurveType();
    name = mTargetCurve.GetTargetCurveName();
    settings.smoothingFactor = mTargetCurve.mDGCCurve.GetSmoothingFactor();
    GetTargetCurveTransition(settings.transitionX, settings.transitionY);
    return 0;
}

int CVCALC_CToneSetupChannel_i::GetTargetCurvePoints(std::vector<SarnithPoint>& points) const
{
    const CVCALC_PointSet& set = mTargetCurve.mDGCCurve.GetPoints();
    points.assign(set.begin(), set.end());
    return 0;
}

int CVCALC_CToneSetupChannel_i::SetScreenInfo(const CVCALC_CScreenInfo& info)
{
    mScreenInfo = info;
    CalculateDesiredValuesTonePatches();
    return 0;
}

// ---- Desired values ----------------------------------------------------------------------------

int CVCALC_CToneSetupChannel_i::CalculateDesiredValuesTonePatches()
{
    if (mDesiredValuesValid)
        return 0;
    if (mTargetCurve.GetTargetCurveType() != CVCALC_CTargetCurve::eUserDefined) {
        for (CVCALC_TonePatchMap& map : mTonePatches) {
            for (auto& patch : map) {
                double value = 0.0;
                // A value that cannot be computed keeps the stored one; its event stays.
                if (GetToneDesiredValue(patch.first, mPaperValue, mSolidValue, value) == 0)
                    patch.second = value;
            }
        }
    }
    mDesiredValuesValid = true;
    return 0;
}

int CVCALC_CToneSetupChannel_i::GetToneDesiredValue(double tone, double paper, double solid, double& value) const
{
    double v = 0.0;
    const int r = mTargetCurve.GetDesiredValue(tone, paper, solid, v);
    if (r < 0)
        return mErrorHandler->AppendFormattedEvent(
            kGetToneDesiredValue, 0, CErrorHandler::eInfo, true,
            "Error in mTargetCurve.GetToneDesiredValue() Tone=%.1f, Paper=%.1f, Solid=%.1f)", tone, paper, solid);
    const int curveMetric = mTargetCurve.GetValueMetric();
    if (mMetric == curveMetric) {
        value = v;
        return 0;
    }
    if (cvcalc_getRelativeMetric(mMetric) != cvcalc_getRelativeMetric(curveMetric))
        return mErrorHandler->SetEvent(kGetToneDesiredValue, 0, CErrorHandler::eError, kFamilyMismatch);
    if (isAbsoluteMetric(mMetric))
        value = ConvertToAbsoluteMetricValue(curveMetric, v, paper, solid);
    else
        value = ConvertToRelativeMetricValue(curveMetric, v, paper, solid);
    return r;
}

int CVCALC_CToneSetupChannel_i::GetToneDesiredValue_Inverse(double value, double paper, double solid,
                                                            double& tone) const
{
    double w = value;
    const int curveMetric = mTargetCurve.GetValueMetric();
    if (mMetric != curveMetric) {
        if (cvcalc_getRelativeMetric(mMetric) != cvcalc_getRelativeMetric(curveMetric))
            return mErrorHandler->SetEvent(kGetToneDesiredValueInverse, 0, CErrorHandler::eError, kFamilyMismatch);
        w = isAbsoluteMetric(curveMetric) ? ConvertToAbsoluteMetricValue(mMetric, value, paper, solid)
                                          : ConvertToRelativeMetricValue(mMetric, value, paper, solid);
    }
    const int r = mTargetCurve.GetDesiredValue_Inverse(w, paper, solid, tone);
    if (r < 0)
        return mErrorHandler->AppendFormattedEvent(
            kGetToneDesiredValueInverse, 0, CErrorHandler::eInfo, true,
            "Error in mTargetCurve.GetToneDesiredValue() Tone=%.1f, Paper=%.1f, Solid=%.1f)", w, paper, solid);
    return r;
}

int CVCALC_CToneSetupChannel_i::GetTargetDesiredValue(double tone, double& value) const
{
    double paper = 0.0;
    double solid = 0.0;
    GetPaperAndSolidValues(paper, solid);
    if (mTargetCurve.GetDesiredValue(tone, paper, solid, value) < 0)
        mErrorHandler->ClearEvent();
    return 0;
}

int CVCALC_CToneSetupChannel_i::GetToneDesiredValues(const EMeasurementType& type, double paper, double solid,
                                                     std::vector<CVCALC_TonePatch>& patches)
{
    if (!HasValidPaperAndSolid()) {
        brimtalDiagnostic(mErrorHandler, "%s: No valid paper or solid value.\n", kGetToneDesiredValues);
        return -510;
    }
    const auto appendDesired = [&](double tone) {
        double value = 0.0;
        const int r = GetToneDesiredValue(tone, paper, solid, value);
        if (r != 0) {
            brimtalDiagnostic(mErrorHandler, "%s: Error %d in GetToneDesiredValue()\n", kGetToneDesiredValues,
                              r);
            return r;
        }
        patches.emplace_back(tone, value, 0.0);
        return 0;
    };
    if (type == eMeasurementFromCGATS) {
        std::set<double, CVCALC_ToneLess> tones;
        for (const CVCALC_TonePatch& patch : patches)
            tones.insert(patch.x);
        patches.clear();
        for (double tone : tones) {
            const int r = appendDesired(tone);
            if (r != 0)
                return r;
        }
        return 0;
    }
    patches.clear();
    if (!validType(type))
        return 0;
    if (isAbsoluteMetric(mMetric) || mTargetCurve.GetTargetCurveType() != CVCALC_CTargetCurve::eUserDefined) {
        CalculateDesiredValuesTonePatches();
        for (const auto& patch : mTonePatches[type]) {
            const int r = appendDesired(patch.first);
            if (r != 0)
                return r;
        }
        return 0;
    }
    for (const auto& patch : mTonePatches[type])
        patches.emplace_back(patch.first, patch.second, 0.0);
    return 0;
}

// ---- Metric change -----------------------------------------------------------------------------

int CVCALC_CToneSetupChannel_i::ChangeMetric(const CVCALC_CSetup& setup, const EMetric& metric)
{
    if (metric == mMetric)
        return 0;
    const ELogic logic = setup.GetLogic();
    const CVCALC_CProfile_i& profile = setup.GetTargetProfile();
    const EMetric old = mMetric;
    mMetric = metric;
    mDesiredValuesValid = false;
    const int type = mTargetCurve.GetTargetCurveType();

    if (cvcalc_getRelativeMetric(old) == cvcalc_getRelativeMetric(metric)) {
        if (type == CVCALC_CTargetCurve::eUserDefined) {
            for (CVCALC_TonePatchMap& map : mTonePatches)
                for (auto& patch : map)
                    patch.second = isAbsoluteMetric(old)
                                       ? ConvertToRelativeMetricValue(old, patch.second, mPaperValue, mSolidValue)
                                       : ConvertToAbsoluteMetricValue(old, patch.second, mPaperValue, mSolidValue);
            SetTargetCurve(CVCALC_CTargetCurve::eUserDefined, nullptr, &setup);
        }
        return 0;
    }

    int result = 0;
    if (type == CVCALC_CTargetCurve::eUserDefined) {
        SetTargetCurve(CVCALC_CTargetCurve::eLinear, nullptr, &setup);
        SetTargetCurve(CVCALC_CTargetCurve::eUserDefined, nullptr, &setup);
    } else if (isDensityFamily(metric)) {
        if (type == CVCALC_CTargetCurve::eLinear) {
            const CVCALC_CInk& ink = GetInk(0);
            int newType = CVCALC_CTargetCurve::eDGCFile;
            std::string name = "ISO12647-2_C.dgc";
            if (logic == eLogicCMYK) {
                if (ink == CVCALC_CInk::BlackInk())
                    name = "ISO12647-2_B.dgc";
                else if (ink.isProcessInk())
                    name = "ISO12647-2_A.dgc";
            } else if (ink == CVCALC_CInk::BlackInk()) {
                newType = CVCALC_CTargetCurve::eNPDBlack;
                name.clear();
            } else if (IsComposedChannel()) {
                newType = CVCALC_CTargetCurve::eNPDCMY;
                name.clear();
            }
            result = SetTargetCurve(newType, name.c_str(), &setup);
            if (result < 0)
                return mErrorHandler->AppendFormattedEvent(kChangeMetric, 0, CErrorHandler::eInfo, false,
                                                           "Error in SetTargetCurve(%s)", name.c_str());
        } else {
            const std::string name = mTargetCurve.GetTargetCurveName();
            result = SetTargetCurve(type, name.c_str(), &setup);
            if (result < 0)
                return mErrorHandler->AppendFormattedEvent(kChangeMetric, 0, CErrorHandler::eInfo, false,
                                                           "Error in SetTargetCurve(%s)", name.c_str());
        }
    } else if (type == CVCALC_CTargetCurve::eDGCFile || type == CVCALC_CTargetCurve::eNPDBlack ||
               type == CVCALC_CTargetCurve::eNPDCMY) {
        result = SetTargetCurve(CVCALC_CTargetCurve::eLinear, nullptr, &setup);
        if (result < 0)
            return mErrorHandler->AppendEvent(kChangeMetric, 0, CErrorHandler::eInfo, false,
                                              "Error in SetTargetCurve(kTargetCurveType_Lin)");
    } else {
        CVCALC_TargetCurveSettings settings;
        settings.smoothingFactor = mTargetCurve.mDGCCurve.GetSmoothingFactor();
        const std::string name = mTargetCurve.GetTargetCurveName();
        result = SetTargetCurve(type, name.c_str(), settings, &profile);
        if (result < 0)
            return mErrorHandler->AppendEvent(kChangeMetric, 0, CErrorHandler::eInfo, false,
                                              "Error in SetTargetCurve()");
    }
    mPaperValue = -1.0;
    mSolidValue = -1.0;
    SetPaperAndSolidValues(-1.0, -1.0);
    return type == CVCALC_CTargetCurve::eUserDefined ? 0 : result;
}

// ---- Text ----------------------------------------------------------------------------------------

std::string CVCALC_CToneSetupChannel_i::toString(int level, const char* /*title*/) const
{
    if (level <= 0)
        return std::string();
    std::string text;
    if (!IsComposedChannel()) {
        CErrorHandler::Format(text, "<u><b>%s</b></u><br/>\n", GetInk(0).toString().c_str());
    } else {
        CErrorHandler::Format(text, "<u><b>%s</b></u>", mChannelID.c_str());
        for (const CVCALC_CInk& ink : mInks)
            CErrorHandler::AppendFormat(text, " %s", ink.toString().c_str());
        text += "<br/>\n";
    }
    const int type = mTargetCurve.GetTargetCurveType();
    if (type == CVCALC_CTargetCurve::eDGCFile || type == CVCALC_CTargetCurve::eTargetProfile)
        CErrorHandler::AppendFormat(text, "Desired Curve: %s<br/>\n", mTargetCurve.GetTargetCurveName().c_str());
    else if (type >= 0 && type < 7)
        CErrorHandler::AppendFormat(text, "Desired Curve Type: %s<br/>\n", kTargetCurveSourceNames[type]);
    text += "<br/>\n";
    return text;
}

} // namespace CorvaneCalculator
