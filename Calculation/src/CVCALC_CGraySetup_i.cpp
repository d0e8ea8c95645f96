// The gray balance setup: setting and changing the gray target, the solids, paper and solid of
// the aim, the desired gray values per measurement type and the default setup.
#include "CVCALC_CGraySetup_i.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_NeutralGray.h>

namespace CorvaneCalculator {

namespace {

const char* const kSetGrayTarget = "CorvaneCalculator::CVCALC_CGraySetup_i::SetGrayTarget";
const char* const kChangeGrayTarget = "CorvaneCalculator::CVCALC_CGraySetup_i::ChangeGrayTarget";
const char* const kSetSolids = "CorvaneCalculator::CVCALC_CGraySetup_i::SetSolidsGreyInks";
const char* const kGetPaperSolid = "CorvaneCalculator::CVCALC_CGraySetup_i::GetPaperSolid";
const char* const kSetPaperSolid = "CorvaneCalculator::CVCALC_CGraySetup_i::SetPaperSolid";
const char* const kGetDesiredValues = "CorvaneCalculator::CVCALC_CGraySetup_i::GetGrayDesiredValues";
const char* const kSetDesiredValues = "CorvaneCalculator::CVCALC_CGraySetup_i::SetGrayDesiredValues";
const char* const kGetDesiredValue = "CorvaneCalculator::CVCALC_CGraySetup_i::GetGrayDesiredValue";
const char* const kInitDefaults = "CorvaneCalculator::CVCALC_CGraySetup_i::InitGraySetupToGracolDefaults";
const char* const kRefresh = "CorvaneCalculator::CVCALC_CGraySetup_i::RefreshDesiredGrayValues";

const int kTypeCount = 3;

CVCALC_CColorSample neutralSample(double g, const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                                  double t)
{
    const CVCALC_CLab lab = cvcalc_calcNeutralGrayLab(g, paper.getLab(), solid.getLab(), t);
    CVCALC_CColorSample sample;
    sample.setSampleWithNoPaperInfo(lab, lab.toXYZ(), -1, nullptr, false, 1);
    return sample;
}

} // namespace

CVCALC_CGraySetup_i::CVCALC_CGraySetup_i(CErrorHandler* errorHandler, const std::vector<CVCALC_CInk>& grayInks)
    : mErrorHandler(errorHandler), mGrayInks(grayInks), mGrayTarget(errorHandler)
{
}

CVCALC_CGraySetup_i::CVCALC_CGraySetup_i(const CVCALC_CGraySetup_i& other)
    : CVCALC_CGraySetup(other), mErrorHandler(other.mErrorHandler), mGrayTarget(other.mErrorHandler)
{
    *this = other;
}

CVCALC_CGraySetup_i::~CVCALC_CGraySetup_i() = default;

CVCALC_CGraySetup_i& CVCALC_CGraySetup_i::operator=(const CVCALC_CGraySetup_i& other)
{
    if (this == &other)
        return *this;
    mErrorHandler = other.mErrorHandler;
    mGrayTarget = other.mGrayTarget;
    mSampleSpread = other.mSampleSpread;
    mGrayInks = other.mGrayInks;
    for (int i = 0; i < kTypeCount; ++i)
        mDesiredGrayValues[i] = other.mDesiredGrayValues[i];
    return *this;
}

const CVCALC_GrayDesiredValues* CVCALC_CGraySetup_i::GetDesiredValues(int type) const
{
    return type >= 0 && type < kTypeCount ? &mDesiredGrayValues[type] : nullptr;
}

CVCALC_GrayDesiredValues* CVCALC_CGraySetup_i::desiredValues(int type)
{
    return type >= 0 && type < kTypeCount ? &mDesiredGrayValues[type] : nullptr;
}

int CVCALC_CGraySetup_i::invalidType(const char* function, int type) const
{
    return mErrorHandler->SetFormattedEvent(function, -1, CErrorHandler::eError, "Invalid measurement type (%d)",
                                            type);
}

// ---- The gray target -------------------------------------------------------------------------

int CVCALC_CGraySetup_i::GetGrayTargetInfo(std::vector<CVCALC_CInk>& inks, int& kind, std::string& sourceName,
                                           std::string& measurementCondition, std::string& standard,
                                           std::string& paper) const
{
    mGrayTarget.GetGrayTargetInfo(inks, kind, sourceName, measurementCondition, standard, paper);
    return 0;
}

int CVCALC_CGraySetup_i::GetGrayTargetType() const
{
    return mGrayTarget.GetGrayTargetType();
}

int CVCALC_CGraySetup_i::SetGrayTarget(const std::vector<CVCALC_CInk>& inks, int& kind, const std::string& sourceName,
                                       const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                                       const std::vector<CVCALC_CColorComposition>& compositions,
                                       const std::vector<CVCALC_CColorSample>& samples,
                                       const std::string& measurementCondition, const std::string& standard,
                                       const std::string& paperText)
{
    int r = 0;
    const char* failure = nullptr;
    switch (kind) {
    case CVCALC_CGrayTarget_i::kGray_User:
        r = mGrayTarget.SetGrayProfileToUserDefined(inks, paper, solid, compositions, samples, measurementCondition,
                                                    standard, paperText);
        failure = "Error in mGrayTarget.SetGrayProfileToUserDefined()";
        break;
    case CVCALC_CGrayTarget_i::kGray_Linear:
        r = mGrayTarget.SetGrayProfileToLinear(1.0, inks, paper.getLab(), solid.getLab(), compositions, samples,
                                               measurementCondition, paperText);
        failure = "Error in mGrayTarget.SetGrayProfileToLinear()";
        break;
    case CVCALC_CGrayTarget_i::kGray_GRAColG7:
        r = mGrayTarget.SetGrayProfileToGRACOLSpec(inks);
        failure = "Error in mGrayTarget.SetGrayProfileToGRACOLSpec()";
        break;
    case CVCALC_CGrayTarget_i::kGray_ExtProfile:
        r = mGrayTarget.SetGrayProfileFromExtProfile(sourceName, inks);
        failure = "Error in mGrayTarget.SetGrayProfileFromExtProfile()";
        break;
    case CVCALC_CGrayTarget_i::kGray_Preset:
        r = mGrayTarget.SetGrayProfileFromPRESET(sourceName, inks);
        failure = "Error in mGrayTarget.SetGrayProfileFromPRESET()";
        break;
    default:
        r = mErrorHandler->SetFormattedEvent(kSetGrayTarget, -111, CErrorHandler::eError,
                                             "Invalid gray targey type (%d)", kind);
        break;
    }
    if (r < 0) {
        if (failure)
            r = mErrorHandler->AppendEvent(kSetGrayTarget, 0, CErrorHandler::eInfo, false, failure);
        mGrayTarget.Reset(nullptr);
    }
    return r;
}

int CVCALC_CGraySetup_i::currentSolids(const std::vector<CVCALC_CInk>& inks,
                                       std::vector<CVCALC_CColorComposition>& compositions,
                                       std::vector<CVCALC_CColorSample>& solids, const char* function)
{
    if (mGrayTarget.GetSolidsGreyInks(inks, solids) < 0)
        return mErrorHandler->AppendEvent(function, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.GetSolidsGreyInk()");
    const unsigned int n = static_cast<unsigned int>(inks.size());
    compositions.clear();
    for (unsigned int i = 0; i < n; ++i)
        compositions.emplace_back(n, i, 1.0);
    return 0;
}

int CVCALC_CGraySetup_i::ChangeGrayTarget(const std::vector<CVCALC_CInk>& inks, int& kind,
                                          const std::string& sourceName, const std::string& measurementCondition,
                                          const std::string& standard, const std::string& paperText)
{
    if (mGrayTarget.GetGrayCompositionMap().empty())
        mGrayTarget.SetGrayProfileToGRACOLSpec(inks);
    CVCALC_CColorSample paper0;
    CVCALC_CColorSample solid0;
    mGrayTarget.GetPaperSample(paper0);
    mGrayTarget.GetGraySolidSample(solid0);

    int r = 0;
    std::vector<CVCALC_CColorComposition> compositions;
    std::vector<CVCALC_CColorSample> samples;
    switch (kind) {
    case CVCALC_CGrayTarget_i::kGray_User: {
        r = currentSolids(inks, compositions, samples, kChangeGrayTarget);
        if (r < 0)
            break;
        CVCALC_GrayDesiredValues merged;
        for (const CVCALC_GrayDesiredValues& values : mDesiredGrayValues)
            for (const auto& entry : values)
                if (merged.emplace(entry.first, entry.second).second) {
                    compositions.push_back(entry.first.getGrayComposition());
                    samples.push_back(entry.second);
                }
        r = mGrayTarget.SetGrayProfileToUserDefined(inks, paper0, solid0, compositions, samples,
                                                    measurementCondition, standard, paperText);
        if (r < 0) {
            r = mErrorHandler->AppendEvent(kChangeGrayTarget, 0, CErrorHandler::eInfo, false,
                                           "Error in mGrayTarget.SetGrayProfileToUserDefined()");
            break;
        }
        if (mGrayTarget.SetUserDefinedGrayPatches(merged) < 0)
            r = mErrorHandler->AppendEvent(kChangeGrayTarget, 0, CErrorHandler::eInfo, false,
                                           "Error in mGrayTarget.SetGrayPatches()");
        break;
    }
    case CVCALC_CGrayTarget_i::kGray_Linear:
        r = currentSolids(inks, compositions, samples, kChangeGrayTarget);
        if (r < 0)
            break;
        r = mGrayTarget.SetGrayProfileToLinear(1.0, inks, paper0.getLab(), solid0.getLab(), compositions, samples,
                                               measurementCondition, paperText);
        if (r < 0)
            r = mErrorHandler->AppendEvent(kChangeGrayTarget, 0, CErrorHandler::eInfo, false,
                                           "Error in mGrayTarget.SetGrayProfileToLinear()");
        else
            RefreshDesiredGrayValues(1.0, -1);
        break;
    case CVCALC_CGrayTarget_i::kGray_GRAColG7:
        r = mGrayTarget.SetGrayProfileToGRACOLSpec(inks);
        if (r < 0)
            r = mErrorHandler->AppendEvent(kChangeGrayTarget, 0, CErrorHandler::eInfo, false,
                                           "Error in mGrayTarget.SetGrayProfileToGRACOLSpec()");
        else
            RefreshDesiredGrayValues(1.0, -1);
        break;
    case CVCALC_CGrayTarget_i::kGray_ExtProfile:
        r = mGrayTarget.SetGrayProfileFromExtProfile(sourceName, inks);
        if (r < 0)
            r = mErrorHandler->AppendEvent(kChangeGrayTarget, 0, CErrorHandler::eInfo, false,
                                           "Error in mGrayTarget.SetGrayProfileFromExtProfile()");
        else
            RefreshDesiredGrayValues(1.0, -1);
        break;
    case CVCALC_CGrayTarget_i::kGray_Preset:
        r = mGrayTarget.SetGrayProfileFromPRESET(sourceName, inks);
        if (r < 0) {
            r = mErrorHandler->AppendEvent(kChangeGrayTarget, 0, CErrorHandler::eInfo, false,
                                           "Error in mGrayTarget.SetGrayProfileFromPRESET()");
            break;
        }
        // The control strip and CGATS values take the preset's inner tones; the test chart keeps its own.
        mDesiredGrayValues[eMeasurementControlStrip].clear();
        mDesiredGrayValues[eMeasurementFromCGATS].clear();
        for (const CVCALC_CColorComposition& c : mGrayTarget.GetGrayCompositions()) {
            const double t = c[0];
            if (!(t > 0.0 && t < 1.0))
                continue;
            CVCALC_CColorSample sample;
            mGrayTarget.GetCMYProfile().GetSample(c, sample);
            mDesiredGrayValues[eMeasurementControlStrip].emplace(CVCALC_CGray_element(t, c), sample);
            mDesiredGrayValues[eMeasurementFromCGATS].emplace(CVCALC_CGray_element(t, c), sample);
        }
        RefreshDesiredGrayValues(1.0, -1);
        break;
    default:
        r = mErrorHandler->SetFormattedEvent(kChangeGrayTarget, -111, CErrorHandler::eError,
                                             "Invalid gray targey type (%d)", kind);
        break;
    }
    if (r < 0)
        mGrayTarget.Reset(nullptr);
    return r;
}

void CVCALC_CGraySetup_i::GetGrayTargetColorSpace(std::string& text, double& minL, double& maxL, double& minA,
                                                  double& maxA, double& minB, double& maxB, int& code) const
{
    std::vector<CVCALC_CInk> inks;
    int kind = 0;
    std::string source;
    std::string standard;
    std::string paper;
    mGrayTarget.GetGrayTargetInfo(inks, kind, source, text, standard, paper);
    minL = 0.0;
    maxL = 100.0;
    minA = -100.0;
    maxA = 100.0;
    minB = -100.0;
    maxB = 100.0;
    code = 1;
}

// ---- Solids, paper and solid of the aim --------------------------------------------------------

int CVCALC_CGraySetup_i::SetSolidsGreyInks(const std::vector<CVCALC_CColorSample>& solids)
{
    const int kind = mGrayTarget.GetGrayTargetType();
    if (kind != CVCALC_CGrayTarget_i::kGray_User && kind != CVCALC_CGrayTarget_i::kGray_Linear)
        return mErrorHandler->SetEvent(kSetSolids, -907, CErrorHandler::eError,
                                       "Cannot change ink solids for gray target type.");
    if (solids.size() != mGrayInks.size())
        return mErrorHandler->SetEvent(kSetSolids, -907, CErrorHandler::eError,
                                       "Inavlid argument: Not enough solid Lab values given.");
    CVCALC_CProfile_i& profile = mGrayTarget.GetCMYProfile();
    const unsigned int n = static_cast<unsigned int>(profile.mInks.size());
    std::vector<CVCALC_CColorComposition> compositions;
    for (const CVCALC_CInk& ink : mGrayInks) {
        const int index = profile.GetInkIndex(ink);
        if (index < 0)
            return mErrorHandler->SetFormattedEvent(kSetSolids, -1, CErrorHandler::eError, "Ink %s not in profile",
                                                    ink.toString().c_str());
        compositions.emplace_back(n, static_cast<unsigned int>(index), 1.0);
    }
    const int r = profile.ChangeProfilePatchValues(compositions, solids);
    if (r < 0)
        return mErrorHandler->AppendEvent(kSetSolids, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.ChangeProfilePatches");
    return r;
}

int CVCALC_CGraySetup_i::GetSolidsGreyInks(std::vector<CVCALC_CColorSample>& solids) const
{
    return mGrayTarget.GetSolidsGreyInks(mGrayInks, solids);
}

int CVCALC_CGraySetup_i::GetPaperSolid(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid) const
{
    if (!mGrayTarget.GetPaperSample(paper))
        return mErrorHandler->SetEvent(kGetPaperSolid, -1, CErrorHandler::eError, "No paper sample in gray target");
    if (!mGrayTarget.GetGraySolidSample(solid))
        return mErrorHandler->SetEvent(kGetPaperSolid, -1, CErrorHandler::eError, "No CMY solid in gray target");
    return 0;
}

int CVCALC_CGraySetup_i::SetPaperSolid(double g, const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid)
{
    const int kind = mGrayTarget.GetGrayTargetType();
    if (kind != CVCALC_CGrayTarget_i::kGray_User && kind != CVCALC_CGrayTarget_i::kGray_Linear)
        return 0;
    std::vector<CVCALC_CColorComposition> compositions{mGrayTarget.GetGrayComposition(0.0)};
    std::vector<CVCALC_CColorSample> samples{paper};
    CVCALC_CProfile_i& profile = mGrayTarget.GetCMYProfile();
    if (kind == CVCALC_CGrayTarget_i::kGray_Linear) {
        const int cyan = profile.GetInkIndex(CVCALC_CInk::CyanInk());
        // Without cyan in the profile the gray tone is component 0, as everywhere.
        const unsigned int c = cyan < 0 ? 0u : static_cast<unsigned int>(cyan);
        for (const CVCALC_CColorComposition& composition : mGrayTarget.GetGrayCompositions()) {
            compositions.push_back(composition);
            samples.push_back(
                neutralSample(g, paper, solid, c < composition.GetNumComponents() ? composition[c] : 0.0));
        }
        compositions.push_back(mGrayTarget.GetGrayComposition(1.0));
        samples.push_back(neutralSample(g, paper, solid, 1.0));
    } else {
        compositions.push_back(mGrayTarget.GetGrayComposition(1.0));
        samples.push_back(solid);
    }
    if (profile.ChangeProfilePatchValues(compositions, samples) < 0)
        return mErrorHandler->AppendEvent(kSetPaperSolid, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.GetCMYProfile().ChangeProfilePatches()");
    if (kind == CVCALC_CGrayTarget_i::kGray_Linear && RefreshDesiredGrayValues(g, -1) < 0)
        mErrorHandler->AppendEvent(kSetPaperSolid, 0, CErrorHandler::eInfo, false,
                                   "Error in RefreshDesiredGrayValues(-1)");
    return 0;
}

// ---- Desired gray values -----------------------------------------------------------------------

int CVCALC_CGraySetup_i::GetGrayDesiredValues(double g, const EMeasurementType& type,
                                              CVCALC_GrayDesiredValues& values) const
{
    return GetGrayDesiredValues(g, static_cast<int>(type), nullptr, nullptr, values);
}

int CVCALC_CGraySetup_i::GetGrayDesiredValues(double g, int type, const CVCALC_CColorSample* paper,
                                              const CVCALC_CColorSample* solid,
                                              CVCALC_GrayDesiredValues& values) const
{
    const CVCALC_GrayDesiredValues* stored = GetDesiredValues(type);
    if (!stored)
        return invalidType(kGetDesiredValues, type);
    if (values.empty())
        values = *stored;
    const CVCALC_CColorSample none;
    const bool both = paper && solid;
    if (mGrayTarget.GetGrayPatches(g, both ? *paper : none, both ? *solid : none, values) < 0)
        return mErrorHandler->AppendEvent(kGetDesiredValues, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.GetGrayPatches()");
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGraySetup_i::SetGrayDesiredValues(const EMeasurementType& type, const CVCALC_GrayDesiredValues& values)
{
    const int t = static_cast<int>(type);
    CVCALC_GrayDesiredValues* stored = desiredValues(t);
    if (!stored)
        return invalidType(kSetDesiredValues, t);
    if (mGrayTarget.GetGrayTargetType() != CVCALC_CGrayTarget_i::kGray_User) {
        *stored = values;
        if (RefreshDesiredGrayValues(1.0, t) < 0)
            return mErrorHandler->AppendEvent(kSetDesiredValues, 0, CErrorHandler::eInfo, false,
                                              "Error in RefreshDesiredGrayValues()");
        return 0;
    }
    // The user's patches of all types together; the given ones win.
    CVCALC_GrayDesiredValues merged = values;
    for (int other = 0; other < kTypeCount; ++other)
        if (other != t)
            merged.insert(mDesiredGrayValues[other].begin(), mDesiredGrayValues[other].end());
    if (mGrayTarget.UpdateGrayTargetWithUserDefinedGrayPatches(merged, nullptr, nullptr) < 0)
        return mErrorHandler->AppendEvent(kSetDesiredValues, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.UpdateGrayTargetWithUserDefinedGrayPatches");
    *stored = values;
    return 0;
}

int CVCALC_CGraySetup_i::GetNumGrayDesiredValues(const EMeasurementType& type) const
{
    const CVCALC_GrayDesiredValues* stored = GetDesiredValues(static_cast<int>(type));
    return stored ? static_cast<int>(stored->size()) : 0;
}

bool CVCALC_CGraySetup_i::HasGrayDesiredValue(const EMeasurementType& type, double grayTone) const
{
    if (type == eMeasurementFromCGATS)
        return true;
    const CVCALC_GrayDesiredValues* stored = GetDesiredValues(static_cast<int>(type));
    return stored && stored->count(CVCALC_CGray_element(grayTone, CVCALC_CColorComposition(3u))) > 0;
}

CVCALC_CColorComposition CVCALC_CGraySetup_i::GetGrayComposition(double grayTone) const
{
    return mGrayTarget.GetGrayComposition(grayTone);
}

int CVCALC_CGraySetup_i::GetGrayDesiredValue(double g, double grayTone, CVCALC_CGray_element& element,
                                             CVCALC_CColorSample& sample) const
{
    return GetGrayDesiredValue(g, grayTone, nullptr, nullptr, element, sample);
}

int CVCALC_CGraySetup_i::GetGrayDesiredValue(double g, double t, const CVCALC_CColorSample* paper,
                                             const CVCALC_CColorSample* solid, CVCALC_CGray_element& element,
                                             CVCALC_CColorSample& sample) const
{
    if (mGrayTarget.GetGrayTargetType() != CVCALC_CGrayTarget_i::kGray_User)
        return mGrayTarget.GetGrayDesiredValue(g, t, paper, solid, element, sample);
    const CVCALC_CGray_element key(t, CVCALC_CColorComposition(3u));
    for (const CVCALC_GrayDesiredValues& values : mDesiredGrayValues) {
        const auto it = values.find(key);
        if (it == values.end())
            continue;
        element = it->first;
        sample = mGrayTarget.GetGrayDesiredSample(g, it->first.getGrayTint(), it->second, paper, solid);
        return 0;
    }
    return mErrorHandler->SetFormattedEvent(kGetDesiredValue, -301, CErrorHandler::eError,
                                            "Gray Tint %.1f%% not found/setup", t * 100.0);
}

int CVCALC_CGraySetup_i::RefreshDesiredGrayValues(double g, int type)
{
    if (mGrayTarget.GetGrayTargetType() == CVCALC_CGrayTarget_i::kGray_User)
        return 0;
    const CVCALC_CColorSample none;
    for (int t = 0; t < kTypeCount; ++t) {
        if (type >= 0 && t != type)
            continue;
        if (mGrayTarget.GetGrayPatches(g, none, none, mDesiredGrayValues[t]) < 0)
            return mErrorHandler->AppendEvent(kRefresh, 0, CErrorHandler::eInfo, false,
                                              "Error in mGrayTarget.GetGrayPatches()");
    }
    return 0;
}

int CVCALC_CGraySetup_i::InitGraySetupToGracolDefaults(const std::vector<CVCALC_CInk>* inks, int nTest, int nCtrl)
{
    if (inks && !inks->empty())
        mGrayInks = *inks;
    else
        mGrayInks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk()};
    if (mGrayTarget.SetGrayProfileToGRACOLSpec(mGrayInks) != 0)
        return mErrorHandler->AppendEvent(kInitDefaults, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.SetGrayProfile(kGray_GRAColG7)");
    const auto tonesOf = [this](const std::vector<double>& tones) {
        CVCALC_GrayDesiredValues values;
        for (const double tone : tones) {
            CVCALC_CGray_element element;
            CVCALC_CColorSample sample;
            mGrayTarget.GetGrayDesiredValue(1.0, tone, nullptr, nullptr, element, sample);
            values.emplace(element, sample);
        }
        return values;
    };
    const auto evenly = [](int count) {
        std::vector<double> tones;
        for (int i = 0; i < count; ++i)
            tones.push_back((i + 1.0) / (count + 1.0));
        return tones;
    };
    const std::vector<double> testTones = nTest == 2 ? std::vector<double>{0.25, 0.5} : evenly(nTest);
    if (SetGrayDesiredValues(eMeasurementTestChart, tonesOf(testTones)) < 0)
        return mErrorHandler->AppendEvent(kInitDefaults, 0, CErrorHandler::eInfo, false,
                                          "Error in SetGrayDesiredValues(kMeasType_TestChart)");
    if (SetGrayDesiredValues(eMeasurementControlStrip, tonesOf(evenly(nCtrl))) < 0)
        return mErrorHandler->AppendEvent(kInitDefaults, 0, CErrorHandler::eInfo, false,
                                          "Error in SetGrayDesiredValues(kMeasType_ControlStrip)");
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGraySetup_i::GetGrayInkProfileIndex(const CVCALC_CInk& ink) const
{
    for (const CVCALC_CInk& gray : mGrayInks)
        if (gray == ink)
            return mGrayTarget.GetCMYProfile().GetInkIndex(ink);
    return -1;
}

std::string CVCALC_CGraySetup_i::toString(int level, const char* title) const
{
    if (level <= 0)
        return std::string();
    std::string text;
    CErrorHandler::Format(text, "<u><b>%s</b></u><br/>\n", title ? title : "");
    text += mGrayTarget.toString(level, "Gray Target:");
    text += "<br/>\n";
    return text;
}

} // namespace CorvaneCalculator
