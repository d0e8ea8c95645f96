// The gray balance measurement: merging measured grays, the sample grid around the desired
// grays and the search of the composition that prints the desired gray.
#include "CVCALC_CGrayMeasurement_i.h"

#include <cmath>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>

#include "CVCALC_CGraySetup_i.h"
#include "CVCALC_StoredForm.h"
#include "Diagnostics.h"

namespace CorvaneCalculator {

namespace {

const char* const kChangeGrayCompositions = "CorvaneCalculator::CVCALC_CGrayMeasurement_i::ChangeGrayCompositions";
const char* const kChangeGrayValues = "CorvaneCalculator::CVCALC_CGrayMeasurement_i::ChangeGrayValues";
const char* const kCalcSampleCompositions =
    "CorvaneCalculator::CVCALC_CGrayMeasurement_i::CalcSampleCompositionsForGrayTint";
const char* const kInitSampleMeasurements =
    "CorvaneCalculator::CVCALC_CGrayMeasurement_i::InitSampleMeasurementsForGrayTints";
const char* const kSetSamples = "CorvaneCalculator::CVCALC_CGrayMeasurement_i::SetSamplesForGrayTint";
const char* const kSetSampleLabs = "CorvaneCalculator::CVCALC_CGrayMeasurement_i::SetSampleLabMeasurementsForGrayTint";
const char* const kSearch = "CorvaneCalculator::CVCALC_CGrayMeasurement_i::SearchGrayCompositionFromSamples";
const char* const kReconnectSetup = "CorvaneCalculator::CVCALC_CGrayMeasurement_i::ReconnectSetup";

// The patch count of a gray-finder chart.
const std::size_t kGrayFinderPatches = 175;

// A sample that holds no measurement yet is passed as none.
const CVCALC_CColorSample* known(const CVCALC_CColorSample& sample)
{
    return sample.getNumMeasurements() > 0 ? &sample : nullptr;
}

} // namespace

CVCALC_CGrayMeasurement_i::CVCALC_CGrayMeasurement_i(CErrorHandler* errorHandler, CVCALC_CGraySetup* graySetup,
                                                     EMeasurementType type)
    : mErrorHandler(errorHandler), mGraySetup(static_cast<CVCALC_CGraySetup_i*>(graySetup)), mType(type)
{
    Reset();
}

int CVCALC_CGrayMeasurement_i::ReconnectSetup(CVCALC_CGraySetup_i* graySetup)
{
    if (!graySetup) {
        brimtalDiagnostic(mErrorHandler, "%s: Cannot reconnect setup (empty)\n", kReconnectSetup);
        return -511;
    }
    mGraySetup = graySetup;
    return 0;
}

void CVCALC_CGrayMeasurement_i::Reset()
{
    // The grid around the desired grays is built before any paper or solid is measured.
    InitSampleMeasurementsForGrayTints(3);
    mComplete = false;
    if (mGraySetup)
        mGraySetup->GetPaperSolid(mMeasuredPaper, mMeasuredSolid);
    mMeasuredSolids.clear();
    mGrayTints.clear();
    mGrayFinderPatches.clear();
}

int CVCALC_CGrayMeasurement_i::SetMeasuredPaperSolid(const CVCALC_CColorSample& paper,
                                                     const CVCALC_CColorSample& solid)
{
    mMeasuredPaper = paper;
    mMeasuredSolid = solid;
    return 0;
}

int CVCALC_CGrayMeasurement_i::GetGrayMeasurements(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid,
                                                   CVCALC_GrayMeasurementMap& grays) const
{
    paper = mMeasuredPaper;
    solid = mMeasuredSolid;
    grays = mGrayTints;
    return 0;
}

void CVCALC_CGrayMeasurement_i::applyCompletionRule()
{
    if (mType == eMeasurementFromCGATS)
        mComplete = !mGrayTints.empty();
    else
        mComplete = mGraySetup && static_cast<int>(mGrayTints.size()) == mGraySetup->GetNumGrayDesiredValues(mType);
}

int CVCALC_CGrayMeasurement_i::ChangeGrayCompositions(const CVCALC_GrayMeasurementMap& grays)
{
    for (const auto& entry : grays) {
        if (!mGraySetup || !std::isfinite(entry.first) || !mGraySetup->HasGrayDesiredValue(mType, entry.first)) {
            brimtalDiagnostic(mErrorHandler,
                              "%s: Gray value of measurement not found in Gray Setup (Gray Tint= %.1f%%)\n",
                              kChangeGrayCompositions, entry.first * 100.0);
            return -301;
        }
        mGrayTints.erase(entry.first);
        mGrayTints.insert(entry);
    }
    applyCompletionRule();
    if (!mComplete && mType != eMeasurementFromCGATS)
        brimtalDiagnostic(mErrorHandler, "%s: Warning: num gray measurements not complete.\n",
                          kChangeGrayCompositions);
    return 0;
}

int CVCALC_CGrayMeasurement_i::ChangeGrayValues(const std::vector<double>& tints,
                                                const std::vector<CVCALC_CColorSample>& samples)
{
    const unsigned int inks = mGraySetup ? static_cast<unsigned int>(mGraySetup->GetGrayInks().size()) : 3u;
    for (std::size_t i = 0; i < tints.size() && i < samples.size(); ++i) {
        const double tint = tints[i];
        if (!std::isfinite(tint) ||
            (mType != eMeasurementFromCGATS && (!mGraySetup || !mGraySetup->HasGrayDesiredValue(mType, tint))))
            return mErrorHandler->SetFormattedEvent(kChangeGrayValues, -301, CErrorHandler::eError,
                                                    "Gray value of measurement not found in Gray Setup (Gray Tint= "
                                                    "%.1f%%)",
                                                    tint * 100.0);
        const auto found = mGrayTints.find(tint);
        if (found == mGrayTints.end())
            mGrayTints.emplace(tint, std::make_pair(CVCALC_CColorComposition(inks), samples[i]));
        else
            found->second.second.addSample(samples[i]);
    }
    // A tint measured more than once is kept as the document keeps its mean: one sample in the
    // stored form, so that a reloaded measurement holds and calculates the same.
    for (auto& entry : mGrayTints) {
        CVCALC_CColorSample& sample = entry.second.second;
        if (sample.getNumMeasurements() > 1)
            sample = StoredSample(sample, EStoredSample::SingleDensity);
    }
    applyCompletionRule();
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGrayMeasurement_i::SetMeasuredSolids(const std::vector<CVCALC_CColorSample>& solids)
{
    mMeasuredSolids = solids;
    return 0;
}

int CVCALC_CGrayMeasurement_i::setGrayFinderMeasurements(const CVCALC_GrayFinderPatches& patches)
{
    mGrayFinderPatches.clear();
    CVCALC_CP2P25GrayFinder::getGrayFinder();
    if (patches.size() < kGrayFinderPatches)
        return 0;
    mGrayFinderPatches = patches;
    return static_cast<int>(mGrayFinderPatches.size());
}

int CVCALC_CGrayMeasurement_i::CalcSampleCompositionsForGrayTint(double tint, int gridSize,
                                                                 std::vector<CVCALC_CColorComposition>& out)
{
    out.clear();
    if (gridSize < 2 || !mGraySetup)
        return 0;
    CVCALC_CGray_element desired;
    CVCALC_CColorSample sample;
    const int r = mGraySetup->GetGrayDesiredValue(1.0, tint, known(mMeasuredPaper), known(mMeasuredSolid), desired, sample);
    if (r != 0)
        return mErrorHandler->AppendFormattedEvent(kCalcSampleCompositions, 0, CErrorHandler::eInfo, false,
                                                   "Error %d in mGraySetup->GetGrayDesiredValue()", r);
    const double s = mGraySetup->GetSampleSpread();
    const double steps = static_cast<double>(gridSize - 1);
    if (s * tint / steps <= 0.0001)
        return 0;
    const CVCALC_CColorComposition& d = desired.getGrayComposition();
    const double c = d.GetNumComponents() > 0 ? d[0] : 0.0;
    const double m = d.GetNumComponents() > 1 ? d[1] : 0.0;
    const double y = d.GetNumComponents() > 2 ? d[2] : 0.0;
    for (int i = 0; i < gridSize; ++i)
        for (int j = 0; j < gridSize; ++j)
            out.emplace_back(std::vector<double>{c, (m - s * m) + j * 2.0 * s * m / steps,
                                                 (y - s * y) + i * 2.0 * s * y / steps});
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGrayMeasurement_i::InitSampleMeasurementsForGrayTints(int gridSize)
{
    mSampleGrid.clear();
    mGridSize = gridSize;
    if (!mGraySetup)
        return 0;
    CVCALC_GrayDesiredValues desired;
    if (mGraySetup->GetGrayDesiredValues(1.0, eMeasurementTestChart, known(mMeasuredPaper), known(mMeasuredSolid), desired) < 0)
        return mErrorHandler->AppendEvent(kInitSampleMeasurements, 0, CErrorHandler::eInfo, false,
                                          "Error in mGraySetup->GetGrayDesiredValues()");
    for (const auto& entry : desired) {
        const double tint = entry.first.getGrayTint();
        std::vector<CVCALC_CColorComposition> compositions;
        if (CalcSampleCompositionsForGrayTint(tint, gridSize, compositions) < 0)
            return mErrorHandler->AppendEvent(kInitSampleMeasurements, 0, CErrorHandler::eInfo, false,
                                              "Error in CalcSampleCompositionsForGrayTint()");
        SetSamplesForGrayTint(tint, compositions,
                              std::vector<CVCALC_CLab>(static_cast<std::size_t>(gridSize * gridSize)));
    }
    return mErrorHandler->GetEventNr();
}

int CVCALC_CGrayMeasurement_i::SetSamplesForGrayTint(double tint,
                                                     const std::vector<CVCALC_CColorComposition>& compositions,
                                                     const std::vector<CVCALC_CLab>& labs)
{
    if (!mGraySetup || !mGraySetup->HasGrayDesiredValue(eMeasurementTestChart, tint)) {
        brimtalDiagnostic(mErrorHandler, "%s: Gray Tint %.1f%% not setup\n", kSetSamples, tint * 100.0);
        return -1;
    }
    if (!compositions.empty()) {
        mSampleGrid[tint] = std::make_pair(labs, compositions);
        return 0;
    }
    std::vector<CVCALC_CColorComposition> computed;
    const int r = CalcSampleCompositionsForGrayTint(tint, mGridSize, computed);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in CalcSampleCompositionsForGrayTint()\n", kSetSamples,
                          r);
        return r;
    }
    mSampleGrid[tint] =
        std::make_pair(std::vector<CVCALC_CLab>(static_cast<std::size_t>(mGridSize * mGridSize)), computed);
    return 0;
}

int CVCALC_CGrayMeasurement_i::SetSampleLabMeasurementsForGrayTint(double tint, const std::vector<CVCALC_CLab>& labs)
{
    if (mGridSize < 2)
        return 0;
    const int expected = mGridSize * mGridSize;
    if (static_cast<int>(labs.size()) != expected) {
        brimtalDiagnostic(mErrorHandler, "%s: Invalid number of measured samples (%d != %d)\n",
                          kSetSampleLabs, static_cast<int>(labs.size()), expected);
        return -1;
    }
    for (const CVCALC_CLab& lab : labs)
        if (!std::isfinite(lab.L) || !std::isfinite(lab.a) || !std::isfinite(lab.b)) {
            brimtalDiagnostic(mErrorHandler, "%s: Invalid measured sample\n", kSetSampleLabs);
            return -1;
        }
    const auto found = mSampleGrid.find(tint);
    if (found != mSampleGrid.end())
        found->second.first = labs;
    return 0;
}

int CVCALC_CGrayMeasurement_i::GetSampleMeasurementsForGrayTint(double tint,
                                                                std::vector<CVCALC_CColorComposition>& compositions,
                                                                std::vector<CVCALC_CLab>& labs) const
{
    compositions.clear();
    labs.clear();
    const auto found = mSampleGrid.find(tint);
    if (found != mSampleGrid.end()) {
        compositions = found->second.second;
        labs = found->second.first;
    }
    return 0;
}

int CVCALC_CGrayMeasurement_i::SearchGrayCompositionFromSamples(double tint, CVCALC_CColorComposition& composition,
                                                                int mode, double factor) const
{
    if (!std::isfinite(factor)) {
        brimtalDiagnostic(mErrorHandler, "%s: Invalid weight factor\n", kSearch);
        return -1;
    }
    const auto found = mSampleGrid.find(tint);
    if (found == mSampleGrid.end() || found->second.first.size() < 4 || found->second.first.front().IsEmpty() ||
        !mGraySetup)
        return 0;
    CVCALC_CGray_element desired;
    CVCALC_CColorSample sample;
    const int r = mGraySetup->GetGrayDesiredValue(1.0, tint, known(mMeasuredPaper), known(mMeasuredSolid), desired, sample);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in mGraySetup->GetGrayDesiredValue()\n", kSearch, r);
        return r;
    }
    return mGraySetup->mGrayTarget.GetCMYProfile().CalculateDesiredComposition(
        mMeasuredPaper.getLab(), sample.getLab(), found->second.second, found->second.first, composition, mode,
        factor);
}

} // namespace CorvaneCalculator
