// The gray target: its five setters, the user gray patches, the gray composition of a tone,
// the desired gray samples and values, the ink solids, the Lab matrices and the text.
#include "CVCALC_CGrayTarget_i.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_NeutralGray.h>
#include <Cadrillo/Cadrillo.h>
#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>
#include <PressCurves/Matrix.h>

#include "CVCALC_GrayTargetPreset.h"

namespace CorvaneCalculator {

using CorvaneLib_Calibration::Matrix;

namespace {

const char* const kUserDefined = "CorvaneCalculator::CVCALC_CGrayTarget_i::SetGrayProfileToUserDefined";
const char* const kLinear = "CorvaneCalculator::CVCALC_CGrayTarget_i::SetGrayProfileToLinear";
const char* const kGracol = "CorvaneCalculator::CVCALC_CGrayTarget_i::SetGrayProfileToGRACOLSpec";
const char* const kExtProfile = "CorvaneCalculator::CVCALC_CGrayTarget_i::SetGrayProfileFromExtProfile";
const char* const kPreset = "CorvaneCalculator::CVCALC_CGrayTarget_i::SetGrayProfileFromPRESET";
const char* const kUpdate = "CorvaneCalculator::CVCALC_CGrayTarget_i::UpdateGrayTargetWithUserDefinedGrayPatches";
const char* const kSolids = "CorvaneCalculator::CVCALC_CGrayTarget_i::GetSolidsGreyInks";
const char* const kChangeSolids = "CorvaneCalculator::CVCALC_CGrayTarget_i::ChangeCMYInkSolids";
const char* const kCompositionChange = "CorvaneCalculator::CVCALC_CGrayTarget_i::GetCompositionChange";

const char* const kCIELAB = "CIE 1976 (L*,a*,b*) color space (CIELAB)";

// Keys closer than this count as one tone; neighbours closer than kMergedKeys give the upper.
const double kSameTone = 0.0001;
const double kMergedKeys = 0.005;

CVCALC_CColorSample sampleOfLab(const CVCALC_CLab& lab, int densityIndex)
{
    CVCALC_CColorSample sample;
    sample.setSampleWithNoPaperInfo(lab, lab.toXYZ(), densityIndex, nullptr, false, 1);
    return sample;
}

CVCALC_CLab mixLab(const CVCALC_CLab& a, const CVCALC_CLab& b, double w)
{
    return CVCALC_CLab((1.0 - w) * a.L + w * b.L, (1.0 - w) * a.a + w * b.a, (1.0 - w) * a.b + w * b.b);
}

// The G7 gray of GRACoL: lightness from the paper's to the solid's Y along P(t).
double g7Shape(double t)
{
    const double A = 0.691488 / (1.0 - std::pow(10.0, -std::sin(1.0)));
    const double B = -0.149688 / (0.1 - std::pow(10.0, -std::cos(1.0)));
    return A * (1.0 - std::pow(10.0, -std::sin(t))) + B * (0.1 - std::pow(10.0, -std::cos(t))) + 0.4582 * t;
}

double yOfLightness(double L)
{
    const double f = (L + 16.0) / 116.0;
    return 100.0 * f * f * f;
}

} // namespace

CVCALC_CGrayTarget_i::CVCALC_CGrayTarget_i(CErrorHandler* errorHandler)
    : mErrorHandler(errorHandler), mCMYProfile(errorHandler)
{
}

CVCALC_CGrayTarget_i::CVCALC_CGrayTarget_i(const CVCALC_CGrayTarget_i& other)
    : mErrorHandler(other.mErrorHandler), mCMYProfile(other.mErrorHandler)
{
    Assign(other);
}

CVCALC_CGrayTarget_i::~CVCALC_CGrayTarget_i() = default;

CVCALC_CGrayTarget_i& CVCALC_CGrayTarget_i::operator=(const CVCALC_CGrayTarget_i& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void CVCALC_CGrayTarget_i::Assign(const CVCALC_CGrayTarget_i& other)
{
    mCMYProfile = other.mCMYProfile;
    // The profile's events stay with this target's handler.
    mCMYProfile.mErrorHandler = mErrorHandler;
    mGrayCompositions = other.mGrayCompositions;
    mKind = other.mKind;
    mSourceName = other.mSourceName;
    mMeasurementCondition = other.mMeasurementCondition;
    mStandard = other.mStandard;
    mPaper = other.mPaper;
}

void CVCALC_CGrayTarget_i::Reset(const std::vector<CVCALC_CInk>* inks)
{
    mKind = kGray_User;
    mSourceName.clear();
    mMeasurementCondition.clear();
    mStandard.clear();
    mPaper.clear();
    mCMYProfile.Reset(inks);
    mGrayCompositions.clear();
}

// ---- Setters -------------------------------------------------------------------------------

int CVCALC_CGrayTarget_i::SetGrayProfileToUserDefined(const std::vector<CVCALC_CInk>& inks,
                                                      const CVCALC_CColorSample& paper,
                                                      const CVCALC_CColorSample& graySolid,
                                                      const std::vector<CVCALC_CColorComposition>& compositions,
                                                      const std::vector<CVCALC_CColorSample>& samples,
                                                      const std::string& measurementCondition,
                                                      const std::string& standard, const std::string& paperText)
{
    Reset(&inks);
    const unsigned int n = static_cast<unsigned int>(mCMYProfile.mInks.size());
    std::vector<CVCALC_CColorComposition> patches = compositions;
    std::vector<CVCALC_CColorSample> values = samples;
    patches.emplace_back(n);
    values.push_back(paper);
    patches.emplace_back(std::vector<double>(n, 1.0));
    values.push_back(graySolid);
    const int r = mCMYProfile.ChangeProfilePatches(inks, patches, values);
    if (r < 0)
        return mErrorHandler->AppendEvent(kUserDefined, 0, CErrorHandler::eInfo, false,
                                          "Error in ChangeProfilePatches()");
    mMeasurementCondition = measurementCondition;
    mStandard = standard;
    mPaper = paperText;
    mSourceName.clear();
    mKind = kGray_User;
    return r;
}

int CVCALC_CGrayTarget_i::SetGrayProfileToLinear(double neutralGray, const std::vector<CVCALC_CInk>& inks,
                                                 const CVCALC_CLab& paper, const CVCALC_CLab& solid,
                                                 const std::vector<CVCALC_CColorComposition>& compositions,
                                                 const std::vector<CVCALC_CColorSample>& samples,
                                                 const std::string& /*unused*/, const std::string& paperText)
{
    Reset(&inks);
    const unsigned int n = static_cast<unsigned int>(mCMYProfile.mInks.size());
    std::vector<CVCALC_CColorComposition> patches = compositions;
    std::vector<CVCALC_CColorSample> values = samples;
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.05 * i;
        const CVCALC_CColorComposition c = finder->GetGrayComposition(t, n);
        mGrayCompositions[t] = c;
        patches.push_back(c);
        values.push_back(sampleOfLab(cvcalc_calcNeutralGrayLab(neutralGray, paper, solid, t), -1));
    }
    const int r = mCMYProfile.ChangeProfilePatches(inks, patches, values);
    if (r < 0)
        return mErrorHandler->AppendEvent(kLinear, 0, CErrorHandler::eInfo, false, "Error in ChangeProfilePatches()");
    mStandard = "Relative to paper";
    mMeasurementCondition = kCIELAB;
    mPaper = paperText;
    mSourceName.clear();
    mKind = kGray_Linear;
    return r;
}

int CVCALC_CGrayTarget_i::SetGrayProfileToGRACOLSpec(const std::vector<CVCALC_CInk>& inks)
{
    Reset(&inks);
    const unsigned int n = static_cast<unsigned int>(inks.size());
    // The fixed solids of the aim name inks 0 to 2.
    if (n < 3)
        return mErrorHandler->SetFormattedEvent(kGracol, -907, CErrorHandler::eError,
                                                "Gray target needs at least three inks (%d given)",
                                                static_cast<int>(n));
    const CVCALC_CLab paper(95.0, 0.0, -2.0);
    const CVCALC_CLab graySolid(23.0, 0.0, 0.0);
    const double yPaper = yOfLightness(paper.L);
    const double ySolid = yOfLightness(graySolid.L);

    std::vector<CVCALC_CColorComposition> patches;
    std::vector<CVCALC_CColorSample> values;
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.05 * i;
        const CVCALC_CColorComposition c = finder->GetGrayComposition(t, n);
        mGrayCompositions[t] = c;
        patches.push_back(c);
        const double y = (yPaper + (ySolid - yPaper) * g7Shape(t)) / 100.0;
        const double L = 116.0 * std::cbrt(y) - 16.0;
        const double u = (L - paper.L) / (graySolid.L - paper.L);
        values.push_back(sampleOfLab(CVCALC_CLab(L, 0.0, -2.0 + 2.0 * u), 3));
    }
    patches.emplace_back(n);
    values.push_back(sampleOfLab(paper, 3));
    patches.emplace_back(n, 0u, 1.0);
    values.push_back(sampleOfLab(CVCALC_CLab(55.0, -37.0, -50.0), 3));
    patches.emplace_back(n, 1u, 1.0);
    values.push_back(sampleOfLab(CVCALC_CLab(48.0, 74.0, -3.0), 3));
    patches.emplace_back(n, 2u, 1.0);
    values.push_back(sampleOfLab(CVCALC_CLab(89.0, -5.0, 93.0), 3));
    patches.push_back(GetGrayComposition(1.0));
    values.push_back(sampleOfLab(graySolid, 3));

    const int r = mCMYProfile.ChangeProfilePatches(inks, patches, values);
    if (r < 0)
        return mErrorHandler->AppendEvent(kGracol, 0, CErrorHandler::eInfo, false, "Error in ChangeProfilePatches()");
    mMeasurementCondition = kCIELAB;
    mStandard = "GRACol G7";
    mPaper = "ISO 12647-2 PT1&2";
    mSourceName.clear();
    mKind = kGray_GRAColG7;
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGrayTarget_i::SetGrayProfileFromExtProfile(const std::string& profileName,
                                                       const std::vector<CVCALC_CInk>& inks)
{
    Reset(&inks);
    CVCALC_CColorSample paper;
    CVCALC_CColorSample cmySolid;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_ProfilePatches grays;
    if (mCMYProfile.LoadProfile(profileName, inks, 1, paper, solids, ramps, cmySolid, grays, nullptr, nullptr,
                                nullptr) < 0)
        return mErrorHandler->AppendEvent(kExtProfile, 0, CErrorHandler::eInfo, false,
                                          "Error in CVCALC_CProfile_i::LoadProfile()");
    if (cmySolid.getNumMeasurements() <= 0 || grays.empty())
        return mErrorHandler->SetFormattedEvent(kExtProfile, -1, CErrorHandler::eError,
                                                "No CMY compositions found in %s", profileName.c_str());
    mGrayCompositions[0.0] = CVCALC_CColorComposition(3u);
    for (const auto& gray : grays)
        mGrayCompositions[gray.first[0]] = gray.first;
    mGrayCompositions[1.0] = CVCALC_CColorComposition(std::string("1.0 1.0 1.0"));
    mSourceName = profileName;
    mKind = kGray_ExtProfile;
    return 0;
}

int CVCALC_CGrayTarget_i::SetGrayProfileFromPRESET(const std::string& fileName, const std::vector<CVCALC_CInk>& inks)
{
    if (fileName.empty())
        return mErrorHandler->SetEvent(kPreset, -105, CErrorHandler::eError, "No GrayTarget File");
    Reset(&inks);

    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetGrayTarget_Spec(folder, extension);
    const std::string pattern = folder + "*" + extension;
    // Looked up by its name part among the presets of the folder; a name without one, or with
    // wildcards, names no preset.
    std::vector<char> path(CDL_PATH_MAX, '\0');
    bool found = fparse_n(path.data(), path.size(), fileName.c_str(), nullptr, "nam") != 0;
    const std::string namePart = path.data();
    found = found && !namePart.empty() && namePart.find_first_of("*?") == std::string::npos &&
            ffspec_n(path.data(), path.size(), namePart.c_str(), pattern.c_str()) != 0;
    if (!found)
        return mErrorHandler->SetFormattedEvent(kPreset, -110, CErrorHandler::eError,
                                                "Could not find Gray Target Preset File %s at %s", fileName.c_str(),
                                                folder.c_str());
    return applyPreset(fileName, path.data(), inks);
}

int CVCALC_CGrayTarget_i::applyPreset(const std::string& fileName, const std::string& path,
                                      const std::vector<CVCALC_CInk>& /*inks*/)
{
    // A folder or a named pipe of that name is found as well, but is no preset to read.
    Fylgrin::RegularFileStream in(path);
    if (!in.is_open()) {
        mErrorHandler->SetFormattedEvent(kPreset, -110, CErrorHandler::eError,
                                         "Could not open Gray Target Preset File %s", fileName.c_str());
        // A folder is found with a "/" after its name; the reason names it as it is named.
        std::string shown = path;
        while (shown.size() > 1 && shown.back() == '/')
            shown.pop_back();
        return mErrorHandler->AppendEvent(kPreset, 0, CErrorHandler::eInfo, true,
                                          Fylgrin::openFailureText(shown).c_str());
    }
    CVCALC_GrayTargetPreset preset;
    const int r = cvcalc_readGrayTargetPreset(in, fileName, mErrorHandler, kPreset, preset);
    // Patch lines read before a failure stay in the map; nothing reaches the profile.
    mGrayCompositions = preset.grayCompositions;
    if (r != 0)
        return r;
    if (mCMYProfile.ChangeProfilePatches(preset.inks, preset.compositions, preset.samples) < 0)
        return mErrorHandler->AppendEvent(kPreset, 0, CErrorHandler::eInfo, false, "Error in ChangeProfilePatches()");
    mStandard = preset.standard;
    mPaper = preset.paper;
    mMeasurementCondition = preset.measurementCondition;
    mSourceName = fileName;
    mKind = kGray_Preset;
    return mErrorHandler->GetEventNr();
}

// ---- User gray patches ---------------------------------------------------------------------

int CVCALC_CGrayTarget_i::SetUserDefinedGrayPatches(const CVCALC_GrayDesiredValues& patches)
{
    if (mKind != kGray_User)
        return 0;
    for (const auto& entry : mGrayCompositions)
        if (entry.first > 0.0 && entry.first < 1.0)
            mCMYProfile.RemoveProfilePatch(entry.second);
    mGrayCompositions.clear();
    const unsigned int n = static_cast<unsigned int>(mCMYProfile.mInks.size());
    mGrayCompositions.emplace(0.0, CVCALC_CColorComposition(n));
    mGrayCompositions.emplace(1.0, CVCALC_CColorComposition(std::vector<double>(n, 1.0)));
    for (const auto& patch : patches)
        mGrayCompositions.emplace(patch.first.getGrayTint(), patch.first.getGrayComposition());
    return 0;
}

int CVCALC_CGrayTarget_i::UpdateGrayTargetWithUserDefinedGrayPatches(const CVCALC_GrayDesiredValues& patches,
                                                                     const CVCALC_CColorSample* paper,
                                                                     const CVCALC_CColorSample* solid)
{
    if (mKind != kGray_User)
        return 0;
    if (SetUserDefinedGrayPatches(patches) < 0)
        return mErrorHandler->AppendEvent(kUpdate, 0, CErrorHandler::eInfo, false,
                                          "Error in SetUserDefinedGrayPatches()");
    std::vector<CVCALC_CColorComposition> compositions;
    std::vector<CVCALC_CColorSample> samples;
    if (paper && solid) {
        compositions.push_back(GetGrayComposition(0.0));
        samples.push_back(*paper);
        compositions.push_back(GetGrayComposition(1.0));
        samples.push_back(*solid);
    }
    for (const auto& patch : patches) {
        compositions.push_back(GetGrayComposition(patch.first.getGrayTint()));
        samples.push_back(patch.second);
    }
    // No patches and no paper and solid: nothing to change.
    if (compositions.empty())
        return 0;
    const int r = mCMYProfile.ChangeProfilePatchValues(compositions, samples);
    if (r < 0)
        return mErrorHandler->AppendEvent(kUpdate, 0, CErrorHandler::eInfo, false, "Error in ChangeProfilePatches()");
    return r;
}

// ---- Reading the aim -----------------------------------------------------------------------

void CVCALC_CGrayTarget_i::GetGrayTargetInfo(std::vector<CVCALC_CInk>& inks, int& kind, std::string& sourceName,
                                             std::string& measurementCondition, std::string& standard,
                                             std::string& paper) const
{
    inks = mCMYProfile.mInks;
    kind = mKind;
    sourceName = mSourceName;
    measurementCondition = mMeasurementCondition;
    standard = mStandard;
    paper = mPaper;
}

CVCALC_CColorComposition CVCALC_CGrayTarget_i::zeroComposition() const
{
    const std::size_t n = mCMYProfile.mInks.size();
    return CVCALC_CColorComposition(static_cast<unsigned int>(n < 3 ? 3 : n));
}

CVCALC_CGrayTarget_i::Bracket CVCALC_CGrayTarget_i::bracket(double t) const
{
    Bracket b;
    if (mGrayCompositions.empty())
        return b;
    if (t >= 1.0) {
        b.lower = b.upper = &mGrayCompositions.rbegin()->second;
        return b;
    }
    if (t <= 0.0) {
        b.lower = b.upper = &mGrayCompositions.begin()->second;
        return b;
    }
    auto upper = mGrayCompositions.lower_bound(t);
    // Tones beyond the keys take the nearest key.
    if (upper == mGrayCompositions.end()) {
        b.lower = b.upper = &mGrayCompositions.rbegin()->second;
        return b;
    }
    if (upper == mGrayCompositions.begin()) {
        b.lower = b.upper = &upper->second;
        return b;
    }
    const auto lower = std::prev(upper);
    if (std::fabs(upper->first - t) < kSameTone || std::fabs(upper->first - lower->first) < kMergedKeys) {
        b.lower = b.upper = &upper->second;
        return b;
    }
    // A tone within the tolerance of the lower key is that key.
    if (std::fabs(t - lower->first) < kSameTone) {
        b.lower = b.upper = &lower->second;
        return b;
    }
    b.lower = &lower->second;
    b.upper = &upper->second;
    b.weight = (t - lower->first) / (upper->first - lower->first);
    return b;
}

namespace {

// (1 - w) lower + w upper over the upper's components.
CVCALC_CColorComposition mixComposition(const CVCALC_CColorComposition& lower,
                                        const CVCALC_CColorComposition& upper, double w)
{
    CVCALC_CColorComposition result(upper);
    for (unsigned int i = 0; i < result.GetNumComponents(); ++i) {
        const double l = i < lower.GetNumComponents() ? lower[i] : 0.0;
        result[i] = (1.0 - w) * l + w * upper[i];
    }
    return result;
}

} // namespace

CVCALC_CColorComposition CVCALC_CGrayTarget_i::GetGrayComposition(double t) const
{
    const Bracket b = bracket(t);
    if (!b.upper)
        return zeroComposition();
    if (b.weight >= 1.0)
        return *b.upper;
    if (b.weight <= 0.0)
        return *b.lower;
    return mixComposition(*b.lower, *b.upper, b.weight);
}

std::vector<CVCALC_CColorComposition> CVCALC_CGrayTarget_i::GetGrayCompositions() const
{
    std::vector<CVCALC_CColorComposition> result;
    result.reserve(mGrayCompositions.size());
    for (const auto& entry : mGrayCompositions)
        result.push_back(entry.second);
    return result;
}

bool CVCALC_CGrayTarget_i::GetPaperSample(CVCALC_CColorSample& sample) const
{
    return mCMYProfile.GetPaperSample(sample);
}

bool CVCALC_CGrayTarget_i::GetGraySolidSample(CVCALC_CColorSample& sample) const
{
    return mCMYProfile.GetSample(GetGrayComposition(1.0), sample);
}

CVCALC_CColorSample CVCALC_CGrayTarget_i::GetGrayDesiredSample(double g, double t, const CVCALC_CColorSample& aim,
                                                               const CVCALC_CColorSample* paper,
                                                               const CVCALC_CColorSample* solid) const
{
    if (mKind == kGray_Linear) {
        CVCALC_CColorSample p;
        CVCALC_CColorSample s;
        if (paper && solid) {
            p = *paper;
            s = *solid;
        } else {
            GetPaperSample(p);
            GetGraySolidSample(s);
        }
        return sampleOfLab(cvcalc_calcNeutralGrayLab(g, p.getLab(), s.getLab(), t), -1);
    }
    if (!paper || !solid)
        return aim;
    // The aim's offset from the profile's paper-to-solid line, carried over to the given line.
    CVCALC_CColorSample p0;
    CVCALC_CColorSample s0;
    GetPaperSample(p0);
    GetGraySolidSample(s0);
    const CVCALC_CLab& a = aim.getLab();
    const CVCALC_CLab& P0 = p0.getLab();
    const CVCALC_CLab& S0 = s0.getLab();
    const CVCALC_CLab& P = paper->getLab();
    const CVCALC_CLab& S = solid->getLab();
    auto carry = [t](double v, double p0v, double s0v, double pv, double sv) {
        return v - (p0v + (s0v - p0v) * t) + (pv + (sv - pv) * t);
    };
    return sampleOfLab(CVCALC_CLab(carry(a.L, P0.L, S0.L, P.L, S.L), carry(a.a, P0.a, S0.a, P.a, S.a),
                                   carry(a.b, P0.b, S0.b, P.b, S.b)),
                       3);
}

CVCALC_CColorSample CVCALC_CGrayTarget_i::GetDesiredSampleFromProfile(double g, double t,
                                                                      const CVCALC_CColorSample* paper,
                                                                      const CVCALC_CColorSample* solid) const
{
    if (mKind == kGray_Linear)
        return GetGrayDesiredSample(g, t, CVCALC_CColorSample(), paper, solid);
    CVCALC_CColorSample aim;
    if (t <= 0.0) {
        GetPaperSample(aim);
    } else if (t >= 1.0) {
        GetGraySolidSample(aim);
    } else {
        const Bracket b = bracket(t);
        if (b.upper) {
            if (b.weight >= 1.0) {
                mCMYProfile.GetSample(*b.upper, aim);
            } else if (b.weight <= 0.0) {
                mCMYProfile.GetSample(*b.lower, aim);
            } else {
                CVCALC_CColorSample lower;
                CVCALC_CColorSample upper;
                mCMYProfile.GetSample(*b.lower, lower);
                mCMYProfile.GetSample(*b.upper, upper);
                aim = sampleOfLab(mixLab(lower.getLab(), upper.getLab(), b.weight), 3);
            }
        }
    }
    return GetGrayDesiredSample(g, t, aim, paper, solid);
}

int CVCALC_CGrayTarget_i::GetGrayPatches(double g, const CVCALC_CColorSample& paper,
                                         const CVCALC_CColorSample& solid, CVCALC_GrayDesiredValues& values) const
{
    std::vector<double> tones;
    tones.reserve(values.size());
    for (const auto& entry : values)
        tones.push_back(entry.first.getGrayTint());
    values.clear();
    const bool measured = !paper.getLab().IsEmpty() && !solid.getLab().IsEmpty();
    if (mKind != kGray_Linear) {
        for (const double t : tones)
            values.emplace(CVCALC_CGray_element(t, GetGrayComposition(t)), GetDesiredSampleFromProfile(g, t, nullptr, nullptr));
        if (measured) {
            CVCALC_CColorSample target = solid;
            // The G7 aim is carried over to a neutral solid of the measured lightness.
            if (mKind == kGray_GRAColG7)
                target = sampleOfLab(CVCALC_CLab(solid.getLab().L, 0.0, 0.0), -1);
            for (auto& entry : values)
                entry.second = GetGrayDesiredSample(g, entry.first.getGrayTint(), entry.second, &paper, &target);
        }
        return 0;
    }
    CVCALC_CColorSample p = paper;
    CVCALC_CColorSample s = solid;
    if (!measured) {
        GetPaperSample(p);
        GetGraySolidSample(s);
    }
    for (const double t : tones)
        values.emplace(CVCALC_CGray_element(t, GetGrayComposition(t)),
                       sampleOfLab(cvcalc_calcNeutralGrayLab(g, p.getLab(), s.getLab(), t), -1));
    return 0;
}

int CVCALC_CGrayTarget_i::GetGrayDesiredValue(double g, double t, const CVCALC_CColorSample* paper,
                                              const CVCALC_CColorSample* solid, CVCALC_CGray_element& element,
                                              CVCALC_CColorSample& sample) const
{
    CVCALC_CColorComposition composition;
    CVCALC_CColorSample aim;
    if (t <= 0.0) {
        composition = GetGrayComposition(0.0);
        GetPaperSample(aim);
    } else if (t >= 1.0) {
        composition = GetGrayComposition(1.0);
        mCMYProfile.GetSample(composition, aim);
    } else {
        const Bracket b = bracket(t);
        if (!b.upper) {
            composition = zeroComposition();
        } else if (b.weight >= 1.0 || b.weight <= 0.0) {
            composition = b.weight >= 1.0 ? *b.upper : *b.lower;
            if (mKind != kGray_Linear)
                mCMYProfile.GetSample(composition, aim);
        } else {
            composition = mixComposition(*b.lower, *b.upper, b.weight);
            if (mKind != kGray_Linear) {
                CVCALC_CColorSample lower;
                CVCALC_CColorSample upper;
                mCMYProfile.GetSample(*b.lower, lower);
                mCMYProfile.GetSample(*b.upper, upper);
                aim = sampleOfLab(mixLab(lower.getLab(), upper.getLab(), b.weight), -1);
            }
        }
    }
    sample = GetGrayDesiredSample(g, t, aim, paper, solid);
    element = CVCALC_CGray_element(t, composition);
    return 0;
}

// ---- Ink solids and Lab matrices -----------------------------------------------------------

int CVCALC_CGrayTarget_i::GetSolidsGreyInks(const std::vector<CVCALC_CInk>& inks,
                                            std::vector<CVCALC_CColorSample>& samples) const
{
    samples.clear();
    const unsigned int n = static_cast<unsigned int>(mCMYProfile.mInks.size());
    for (const CVCALC_CInk& ink : inks) {
        const int index = mCMYProfile.GetInkIndex(ink);
        if (index < 0)
            return mErrorHandler->SetFormattedEvent(kSolids, -1, CErrorHandler::eError, "Ink %s not in profile",
                                                    ink.toString().c_str());
        CVCALC_CColorSample sample;
        if (!mCMYProfile.GetSample(CVCALC_CColorComposition(n, static_cast<unsigned int>(index), 1.0), sample))
            return mErrorHandler->SetFormattedEvent(kSolids, -1, CErrorHandler::eError, "No solid sample for ink %s",
                                                    ink.toString().c_str());
        samples.push_back(sample);
    }
    return 0;
}

int CVCALC_CGrayTarget_i::ChangeCMYInkSolids(const std::vector<CVCALC_CInk>& inks,
                                             const std::vector<CVCALC_CColorSample>& samples)
{
    const unsigned int n = static_cast<unsigned int>(mCMYProfile.mInks.size());
    std::vector<CVCALC_CColorComposition> compositions;
    for (const CVCALC_CInk& ink : inks) {
        const int index = mCMYProfile.GetInkIndex(ink);
        if (index < 0)
            return mErrorHandler->SetFormattedEvent(kChangeSolids, -1, CErrorHandler::eError, "Ink %s not in profile",
                                                    ink.toString().c_str());
        compositions.emplace_back(n, static_cast<unsigned int>(index), 1.0);
    }
    if (mCMYProfile.ChangeProfilePatchValues(compositions, samples) < 0)
        return mErrorHandler->AppendEvent(kChangeSolids, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayTarget.ChangeProfilePatches");
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGrayTarget_i::GetSolidLabDifferences(const CVCALC_CLab& paper, const std::vector<CVCALC_CLab>& solids,
                                                 Matrix& matrix) const
{
    const int n = static_cast<int>(mCMYProfile.mInks.size());
    if (n < 1 || solids.size() < static_cast<std::size_t>(n)) {
        matrix = Matrix(0, 0);
        return 0;
    }
    matrix = Matrix(3, n);
    for (int j = 0; j < n; ++j) {
        matrix[0][j] = solids[j].L - paper.L;
        matrix[1][j] = solids[j].a - paper.a;
        matrix[2][j] = solids[j].b - paper.b;
    }
    return 0;
}

int CVCALC_CGrayTarget_i::GetLabToCompositionMatrix(const CVCALC_CLab& paper, const std::vector<CVCALC_CLab>& solids,
                                                    Matrix& matrix) const
{
    GetSolidLabDifferences(paper, solids, matrix);
    // Only three solids give an invertible matrix; a singular one leaves no coefficients.
    if (matrix.GetRows() != 3 || matrix.GetCols() != 3 || !matrix.Invert())
        matrix = Matrix(0, 0);
    return 0;
}

int CVCALC_CGrayTarget_i::GetCompositionChange(const Matrix& matrix, const double deltaLab[3],
                                               CVCALC_CColorComposition& composition) const
{
    if (matrix.GetRows() < 1)
        return mErrorHandler->SetEvent(kCompositionChange, -1, CErrorHandler::eError,
                                       "Profile with Lab values of solids components not setup correctly");
    if (matrix.GetCols() != 3)
        return mErrorHandler->SetEvent(kCompositionChange, -2, CErrorHandler::eError,
                                       "Matrix with Delta C,M,Y to Delta Lab coefficients not setup correctly");
    composition = CVCALC_CColorComposition(static_cast<unsigned int>(matrix.GetRows()));
    for (int i = 0; i < matrix.GetRows(); ++i)
        composition[static_cast<unsigned int>(i)] =
            deltaLab[0] * matrix[i][0] + deltaLab[1] * matrix[i][1] + deltaLab[2] * matrix[i][2];
    return 0;
}

std::string CVCALC_CGrayTarget_i::toString(int level, const char* /*title*/) const
{
    if (level <= 0)
        return std::string();
    std::string text = "<p>";
    switch (mKind) {
    case kGray_Preset:
        CErrorHandler::AppendFormat(text, "Gray balance aim from profile: %s", mSourceName.c_str());
        break;
    case kGray_ExtProfile:
        CErrorHandler::AppendFormat(
            text, "Gray balance aim from desired printing condition %s, relative to measured paper and solid.",
            mSourceName.c_str());
        break;
    case kGray_Linear:
        text += "Gray balance aim linear, relative to paper";
        break;
    default:
        CErrorHandler::AppendFormat(text, "Target Type: %s",
                                    mKind >= 0 && mKind < 5 ? kGrayTargetKindNames[mKind] : "");
        break;
    }
    text += "</p>\n";
    return text;
}

} // namespace CorvaneCalculator
