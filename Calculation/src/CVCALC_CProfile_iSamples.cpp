// The print profile's samples and compositions: samples of compositions, of the paper and of
// one ink at a tint, patches by index, patches given by the caller, the inks of a process and
// the regression of the CMY composition that prints a desired Lab colour.
#include "CVCALC_CProfile_i.h"
#include "Diagnostics.h"

#include <cmath>
#include <cstdio>

#include <Colvarin/Cgats.h>
#include <Nucleorin/TOneMeasurement.h>
#include <PressCurves/Matrix.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

namespace CorvaneCalculator {

namespace {

using CorvaneLib_Calibration::Matrix;

// Within this distance of a patch's tint, GetSampleSingleInk takes the patch as it is.
const double kSameTint = 0.005;

double labToXyzComponent(double f, double white)
{
    return f >= 0.20689655172413793 ? white * f * f * f : white * 0.12841854934601665 * (f - 0.13793103448275862);
}

double power(double value, int p)
{
    return p == 2 ? value * value : std::pow(value, p);
}

} // namespace

bool CVCALC_CProfile_i::GetSample(const CVCALC_CColorComposition& composition, CVCALC_CColorSample& sample) const
{
    sample.resetSample();
    if (composition.GetNumComponents() != mInks.size())
        return false;
    if (mNumProcessChannels != 0 && isExternal()) {
        bool viaProcess = true;
        for (std::size_t i = 0; i < mInks.size(); ++i) {
            const int channel = i < mInkIndexes.size() ? mInkIndexes[i] : -1;
            if (composition[static_cast<unsigned int>(i)] > 0.0 && (channel < 0 || channel >= mNumProcessChannels))
                viaProcess = false;
        }
        if (viaProcess) {
            if (const TProcPtr process = GetExternalProc()) {
                bool skipped = false;
                // A process that gives no values for the composition gives no sample.
                return sampleFromProcess(process, composition, 0, sample, skipped) == 0 && !skipped;
            }
        }
    }
    const auto it = mProfilePatches.find(composition);
    if (it == mProfilePatches.end())
        return false;
    sample = it->second;
    return true;
}

bool CVCALC_CProfile_i::GetPaperSample(CVCALC_CColorSample& sample) const
{
    return GetSample(CVCALC_CColorComposition(static_cast<unsigned int>(mInks.size())), sample);
}

int CVCALC_CProfile_i::GetSampleSingleInk(const CVCALC_CInk& ink, double tint, CVCALC_CColorSample& sample) const
{
    const char* const function = "CorvaneCalculator::CVCALC_CProfile_i::GetSampleSingleInk";
    sample.resetSample();
    const int index = GetInkIndex(ink);
    if (index < 0)
        return mErrorHandler->SetFormattedEvent(function, -904, CErrorHandler::eError, "Ink %s not in profile %s",
                                                ink.toString().c_str(), mProfileName.c_str());
    const unsigned int i = static_cast<unsigned int>(index);
    const unsigned int n = static_cast<unsigned int>(mInks.size());
    const CVCALC_CColorComposition wanted(n, i, tint);
    if (GetSample(wanted, sample))
        return 0;

    // Upper neighbour: the first patch not ordered before the wanted one when it lies above
    // the tint, else the ink's highest patch (no patch above: that one is taken as it is).
    const auto upper = mProfilePatches.lower_bound(wanted);
    const bool above = upper != mProfilePatches.end() && upper->first[i] >= tint;
    if (!above) {
        const CVCALC_CColorSample* highest = nullptr;
        double highestTint = -1.0;
        for (const auto& [composition, stored] : mProfilePatches) {
            int single = -1;
            if (composition.IsSingleInkComposition(single) && single == index && composition[i] > highestTint) {
                highestTint = composition[i];
                highest = &stored;
            }
        }
        if (!highest)
            return mErrorHandler->SetFormattedEvent(function, -904, CErrorHandler::eError,
                                                    "Ink %s has no patch in profile %s", ink.toString().c_str(),
                                                    mProfileName.c_str());
        sample = *highest;
        return 0;
    }
    const double u = upper->first[i];
    if (std::fabs(u - tint) < kSameTint) {
        sample = upper->second;
        return 0;
    }
    // Lower neighbour: the patch before it when it is one of this ink alone, else the paper.
    CVCALC_CColorSample lowerSample;
    double l = 0.0;
    bool haveLower = false;
    if (upper != mProfilePatches.begin()) {
        const auto lower = std::prev(upper);
        int single = -1;
        if (lower->first.IsSingleInkComposition(single) && single == index) {
            lowerSample = lower->second;
            l = lower->first[i];
            haveLower = true;
        }
    }
    if (!haveLower && !GetPaperSample(lowerSample)) {
        sample = upper->second;
        return 0;
    }
    if (std::fabs(l - tint) < kSameTint) {
        sample = lowerSample;
        return 0;
    }
    if (!(u > l)) {
        sample = upper->second;
        return 0;
    }
    const CVCALC_CColorSample& up = upper->second;
    const double t = (tint - l) / (u - l);
    auto mix = [t](double a, double b) { return a * (1.0 - t) + b * t; };
    const CVCALC_CLab lab(mix(lowerSample.getLab().L, up.getLab().L), mix(lowerSample.getLab().a, up.getLab().a),
                          mix(lowerSample.getLab().b, up.getLab().b));
    const double fy = (lab.L + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double xyz[3] = {labToXyzComponent(fx, 96.422), labToXyzComponent(fy, 100.0),
                           labToXyzComponent(fz, 82.52)};
    double densities[4];
    for (int d = 0; d < 4; ++d)
        densities[d] = mix(lowerSample.getDensity(d), up.getDensity(d));
    sample.setFullSample(lab, xyz, up.getDensityFilterIndex(), densities,
                         mix(lowerSample.getDotArea(), up.getDotArea()),
                         mix(lowerSample.getDeltaE_P(), up.getDeltaE_P()),
                         mix(lowerSample.getDeltaE_PS(), up.getDeltaE_PS()),
                         mix(lowerSample.getCTV_P(), up.getCTV_P()), mix(lowerSample.getCTV_PS(), up.getCTV_PS()),
                         false, 1);
    return 0;
}

int CVCALC_CProfile_i::GetInkIndex(const CVCALC_CInk& ink) const
{
    for (std::size_t i = 0; i < mInks.size(); ++i)
        if (mInks[i] == ink) {
            if (!mInkIndexes.empty() && (i >= mInkIndexes.size() || mInkIndexes[i] < 0))
                return -1;
            return static_cast<int>(i);
        }
    return -1;
}

int CVCALC_CProfile_i::ConvertColorComposition(const std::vector<CVCALC_CInk>& inks,
                                               const CVCALC_CColorComposition& source,
                                               CVCALC_CColorComposition& result) const
{
    result = CVCALC_CColorComposition(static_cast<unsigned int>(mInks.size()));
    for (std::size_t j = 0; j < inks.size(); ++j) {
        const int i = GetInkIndex(inks[j]);
        if (i < 0)
            return mErrorHandler->SetFormattedEvent("CorvaneCalculator::CVCALC_CProfile_i::ConvertColorComposition",
                                                    -1, CErrorHandler::eError, "Ink %s not in profile",
                                                    inks[j].toString().c_str());
        result[static_cast<unsigned int>(i)] =
            j < source.GetNumComponents() ? source[static_cast<unsigned int>(j)] : 0.0;
    }
    return 0;
}

int CVCALC_CProfile_i::GetProfileElement(int index, CVCALC_CColorComposition& composition,
                                         CVCALC_CColorSample& sample) const
{
    if (static_cast<unsigned int>(index) >= mProfilePatches.size()) {
        brimtalDiagnostic(mErrorHandler, "%s: Invalid profile element index %d (max=%d)\n",
                          "CorvaneCalculator::CVCALC_CProfile_i::GetProfileElement", index,
                          static_cast<int>(mProfilePatches.size()));
        return -302;
    }
    const auto it = std::next(mProfilePatches.begin(), index);
    composition = it->first;
    sample = it->second;
    return 0;
}

int CVCALC_CProfile_i::ChangeProfilePatches(const std::vector<CVCALC_CInk>& inks,
                                            const std::vector<CVCALC_CColorComposition>& compositions,
                                            const std::vector<CVCALC_CColorSample>& samples)
{
    const char* const function = "CorvaneCalculator::CVCALC_CProfile_i::ChangeProfilePatches";
    if (compositions.empty() || samples.empty() || compositions.size() != samples.size()) {
        if (!compositions.empty() && compositions.front().GetNumComponents() != inks.size())
            return mErrorHandler->SetFormattedEvent(
                function, -907, CErrorHandler::eError,
                "Invalid arguments: Less components ink patch composition then inks. N. Compositions=%d, N. Inks=%d",
                static_cast<int>(compositions.front().GetNumComponents()), static_cast<int>(inks.size()));
        return mErrorHandler->SetEvent(
            function, -907, CErrorHandler::eError,
            "Invalid arguments: size mismatch between number of sample compositions and values.");
    }
    if (compositions.front().GetNumComponents() != inks.size())
        return mErrorHandler->SetFormattedEvent(
            function, -907, CErrorHandler::eError,
            "Invalid arguments: Less components ink patch composition then inks. N. Compositions=%d, N. Inks=%d",
            static_cast<int>(compositions.front().GetNumComponents()), static_cast<int>(inks.size()));
    if (GetExternalProc())
        return mErrorHandler->SetEvent(function, -1, CErrorHandler::eError,
                                       "ChangeProfilePatches() cannot be used for external target profiles");
    Reset(&inks);
    for (std::size_t k = 0; k < compositions.size(); ++k)
        mProfilePatches.emplace(compositions[k], samples[k]);
    CVCALC_CColorSample found;
    const unsigned int n = static_cast<unsigned int>(inks.size());
    if (!GetSample(CVCALC_CColorComposition(n), found))
        return mErrorHandler->SetEvent(function, -107, CErrorHandler::eError, "No Paper patch in user defined profile.");
    for (unsigned int i = 0; i < n; ++i)
        if (!GetSample(CVCALC_CColorComposition(n, i, 1.0), found))
            return mErrorHandler->SetFormattedEvent(function, -108, CErrorHandler::eError,
                                                    "No solid patch for ink %s in user defined profile.",
                                                    inks[i].toString().c_str());
    return 0;
}

int CVCALC_CProfile_i::ChangeProfilePatchValues(const std::vector<CVCALC_CColorComposition>& compositions,
                                                const std::vector<CVCALC_CColorSample>& samples)
{
    const char* const function = "CorvaneCalculator::CVCALC_CProfile_i::ChangeProfilePatchValues";
    if (compositions.empty() || compositions.size() != samples.size())
        return mErrorHandler->SetEvent(function, -907, CErrorHandler::eError,
                                       "Invalid arguments: size mismatch between compositions and lab values.");
    if (compositions.front().GetNumComponents() != mInks.size())
        return mErrorHandler->SetFormattedEvent(
            function, -907, CErrorHandler::eError,
            "Invalid arguments: Less components ink patch composition then inks. N. Compositions=%d, N. Inks=%d",
            static_cast<int>(compositions.front().GetNumComponents()), static_cast<int>(mInks.size()));
    if (GetExternalProc())
        return mErrorHandler->SetEvent(function, -1, CErrorHandler::eError,
                                       "ChangeProfilePatchValues() cannot be used for external target profiles");
    for (std::size_t k = 0; k < compositions.size(); ++k) {
        mProfilePatches.erase(compositions[k]);
        mProfilePatches.emplace(compositions[k], samples[k]);
    }
    return 0;
}

void CVCALC_CProfile_i::RemoveProfilePatch(const CVCALC_CColorComposition& composition)
{
    mProfilePatches.erase(composition);
}

int CVCALC_CProfile_i::GetProfileColorants(const std::string& name, const std::vector<CVCALC_CInk>& wanted,
                                           std::vector<CVCALC_CInk>& processInks, std::vector<int>& channels,
                                           CErrorHandler* errorHandler)
{
    const char* const function = "CorvaneCalculator::CVCALC_CProfile_i::GetProfileColorants";
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const std::vector<TCMS::InkInfo> info = wrapper->WRAP_TCMSDB_ProcInkInfo(name.c_str());
    if (info.empty())
        return errorHandler->SetFormattedEvent(function, -903, CErrorHandler::eError,
                                               "CMS Error %d while retreiving information for profile <%s>", -1,
                                               name.c_str());
    processInks.clear();
    channels.assign(wanted.size(), -1);
    for (std::size_t k = 0; k < info.size(); ++k) {
        const TInkPtr ink = wrapper->WRAP_TIDB_GetInk(info[k].GetBookNamePtr(), info[k].GetInkNamePtr());
        if (!ink) {
            errorHandler->SetFormattedEvent(
                function, 101, CErrorHandler::eWarning,
                "The ink %s (%s) used in profile %s is not known in the CMS Ink database.\nThis ink will be ignored.",
                info[k].GetInkNamePtr(), info[k].GetBookNamePtr(), name.c_str());
            continue;
        }
        const CVCALC_CInk found(ink);
        processInks.push_back(found);
        for (std::size_t w = 0; w < wanted.size(); ++w)
            if (wanted[w] == found) {
                channels[w] = static_cast<int>(k);
                break;
            }
    }
    return errorHandler->GetEventNr();
}

int CVCALC_CProfile_i::CalculateDesiredComposition(const CVCALC_CLab& reference, const CVCALC_CLab& target,
                                                   const std::vector<CVCALC_CColorComposition>& compositions,
                                                   const std::vector<CVCALC_CLab>& labs,
                                                   CVCALC_CColorComposition& result, int order,
                                                   double weightFactor) const
{
    const char* const function = "CorvaneCalculator::CVCALC_CProfile_i::CalculateDesiredComposition";
    if (compositions.empty())
        return mErrorHandler->SetEvent(function, -707, CErrorHandler::eError, "No measurements");
    const int n = static_cast<int>(compositions.size());
    if (compositions.size() != labs.size())
        return mErrorHandler->SetFormattedEvent(function, -708, CErrorHandler::eError,
                                                "Invalid number of measurements: %d, expecting %d", n,
                                                static_cast<int>(labs.size()));
    // An order below 1 has no terms; compositions need their cyan, magenta and yellow.
    if (order < 1)
        return mErrorHandler->SetFormattedEvent(function, -709, CErrorHandler::eError,
                                                "Order of regression (=%d) is too high for number of measurements (=%d)",
                                                3 * order, n);
    const int m = 3 * order;
    if (n < m)
        return mErrorHandler->SetFormattedEvent(function, -709, CErrorHandler::eError,
                                                "Order of regression (=%d) is too high for number of measurements (=%d)",
                                                m, n);
    for (const CVCALC_CColorComposition& c : compositions)
        if (c.GetNumComponents() < 3)
            return mErrorHandler->SetEvent(function, -710, CErrorHandler::eError,
                                           "Composition Matrix not invertable. Probably duplicated or empty "
                                           "Composition values");

    Matrix xtw(m, n);
    Matrix x(n, m);
    Matrix y(n, 3);
    for (int j = 0; j < n; ++j) {
        const CVCALC_CLab& lab = labs[static_cast<std::size_t>(j)];
        const double d = lab.CalcDeltaE(CVCALC_CLab::eDeltaE_CIELAB, target);
        const double w = d > 0.00001 ? 1.0 / (weightFactor * d + 1.0) : 1.0;
        for (int p = 1; p <= order; ++p) {
            x[j][3 * (p - 1)] = power(lab.L - reference.L, p);
            x[j][3 * (p - 1) + 1] = power(lab.a - reference.a, p);
            x[j][3 * (p - 1) + 2] = power(lab.b - reference.b, p);
        }
        for (int c = 0; c < m; ++c)
            xtw[c][j] = x[j][c] * w;
        for (unsigned int c = 0; c < 3; ++c)
            y[j][c] = compositions[static_cast<std::size_t>(j)][c];
    }
    Matrix a = Matrix::Multiply(xtw, x);
    if (!a.IsInvertible() || !a.Invert())
        return mErrorHandler->SetEvent(function, -710, CErrorHandler::eError,
                                       "Composition Matrix not invertable. Probably duplicated or empty Composition "
                                       "values");
    const Matrix b = Matrix::Multiply(a, Matrix::Multiply(xtw, y));
    Matrix t(1, m);
    for (int p = 1; p <= order; ++p) {
        t[0][3 * (p - 1)] = power(target.L - reference.L, p);
        t[0][3 * (p - 1) + 1] = power(target.a - reference.a, p);
        t[0][3 * (p - 1) + 2] = power(target.b - reference.b, p);
    }
    const Matrix r = Matrix::Multiply(t, b);
    result = CVCALC_CColorComposition(std::vector<double>{r[0][0], r[0][1], r[0][2]});
    return 0;
}

} // namespace CorvaneCalculator
