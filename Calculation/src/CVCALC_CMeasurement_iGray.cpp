// The measurement's gray balance operations: paper and solid aims, desired gray samples and
// what it passes on to its gray measurement.
#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_StoredForm.h"

namespace CorvaneCalculator {

namespace {

const char* const kGetPaperSolidAim = "CorvaneCalculator::CVCALC_CMeasurement_i::GetPaperSolidAim";
const char* const kGetGrayDesiredValues = "CorvaneCalculator::CVCALC_CMeasurement_i::GetGrayDesiredValues";
const char* const kSetGrayMeasuredCompositions =
    "CorvaneCalculator::CVCALC_CMeasurement_i::SetGrayMeasuredCompositions";
const char* const kNoSetup = "No setup connected";

} // namespace

int CVCALC_CMeasurement_i::GetNumGrayPatches() const
{
    return mSetup ? mSetup->GetGraySetup().GetNumGrayDesiredValues(mMeasurementType) : 0;
}

int CVCALC_CMeasurement_i::SetMeasuredPaper(const CVCALC_CColorSample& paper)
{
    CVCALC_CColorSample desiredPaper;
    CVCALC_CColorSample desiredSolid;
    if (mSetup)
        mSetup->GetGraySetup().GetPaperSolid(desiredPaper, desiredSolid);
    return mGrayMeasurement.SetMeasuredPaperSolid(StoredSample(paper, EStoredSample::AllDensities), desiredSolid);
}

int CVCALC_CMeasurement_i::GetMeasuredPaperSolid(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid) const
{
    paper = mGrayMeasurement.GetMeasuredPaper();
    solid = mGrayMeasurement.GetMeasuredSolid();
    return 0;
}

int CVCALC_CMeasurement_i::SetGrayMeasuredPaperAndSolidValue(const CVCALC_CColorSample& paper,
                                                             const CVCALC_CColorSample& solid)
{
    // The samples as the curve-set document keeps them, so that a reloaded measurement
    // calculates as this one does.
    mGrayMeasurement.SetMeasuredPaperSolid(StoredSample(paper, EStoredSample::AllDensities),
                                           StoredSample(solid, EStoredSample::SingleDensity));
    return 0;
}

int CVCALC_CMeasurement_i::GetPaperSolidAim(CVCALC_CColorSample& paperAim, CVCALC_CColorSample& solidAim,
                                            double& neutralGray) const
{
    neutralGray = 1.0;
    if (!mSetup)
        return mErrorHandler->SetEvent(kGetPaperSolidAim, CErrorHandler::kUnknownErrorNumber, CErrorHandler::eError,
                                       kNoSetup);
    CVCALC_CColorSample desiredPaper;
    CVCALC_CColorSample desiredSolid;
    if (mSetup->GetGraySetup().GetPaperSolid(desiredPaper, desiredSolid) != 0)
        return mErrorHandler->AppendEvent(kGetPaperSolidAim, 0, CErrorHandler::eInfo, false,
                                          "Error in mSetup->GetGraySetup().GetPaperSolid()");
    paperAim = mGrayMeasurement.GetMeasuredPaper();
    const CVCALC_CCVCalcOptions& options = mCalculator.GetCalcOptions();
    if (options.GetGrayFeatherMode() == eGreyControlNeutralUntilStart) {
        solidAim = mGrayMeasurement.GetMeasuredSolid();
        neutralGray = options.getGrayControllFeatherOffStart();
        return 0;
    }
    // The measured lightness with the hue of the desired solid.
    const CVCALC_CLab lab(mGrayMeasurement.GetMeasuredSolid().getLab().L, desiredSolid.getLab().a,
                          desiredSolid.getLab().b);
    solidAim.setSampleWithNoPaperInfo(lab, lab.toXYZ(), -1, nullptr, false, 1);
    return 0;
}

int CVCALC_CMeasurement_i::GetGrayDesiredValues(const std::vector<double>& grayTints,
                                                CVCALC_GrayDesiredValues& values) const
{
    CVCALC_CColorSample paperAim;
    CVCALC_CColorSample solidAim;
    double neutralGray = 1.0;
    const int aim = GetPaperSolidAim(paperAim, solidAim, neutralGray);
    if (aim != 0)
        return aim;
    values.clear();
    for (const double tint : grayTints)
        values.emplace(CVCALC_CGray_element(tint, CVCALC_CColorComposition(3, 0, tint)), CVCALC_CColorSample());
    if (mSetup->GetGraySetup_i().GetGrayDesiredValues(neutralGray, mMeasurementType, &paperAim, &solidAim, values) < 0)
        return mErrorHandler->AppendEvent(kGetGrayDesiredValues, 0, CErrorHandler::eInfo, false,
                                          "Error in mSetup->GetGraySetup().GetGrayDesiredValues()");
    return mErrorHandler->GetEventNr();
}

int CVCALC_CMeasurement_i::GetGrayDesiredValues(CVCALC_GrayDesiredValues& values, bool withPaperSolid) const
{
    CVCALC_CColorSample paperAim;
    CVCALC_CColorSample solidAim;
    double neutralGray = 1.0;
    const int aim = GetPaperSolidAim(paperAim, solidAim, neutralGray);
    if (aim != 0)
        return aim;
    values.clear();
    CVCALC_CColorSample paper;
    CVCALC_CColorSample solid;
    CVCALC_GrayMeasurementMap grays;
    if (mGrayMeasurement.GetGrayMeasurements(paper, solid, grays) != 0)
        return mErrorHandler->AppendEvent(kGetGrayDesiredValues, 0, CErrorHandler::eInfo, false,
                                          "Error in mGrayMeasurement.GetGrayMeasurements()");
    for (const auto& entry : grays)
        values.emplace(CVCALC_CGray_element(entry.first, entry.second.first), CVCALC_CColorSample());
    if (withPaperSolid) {
        const CVCALC_CGrayTarget_i& target = mSetup->GetGraySetup_i().mGrayTarget;
        values.emplace(CVCALC_CGray_element(0.0, target.GetGrayComposition(0.0)), CVCALC_CColorSample());
        values.emplace(CVCALC_CGray_element(1.0, target.GetGrayComposition(1.0)), CVCALC_CColorSample());
    }
    if (mSetup->GetGraySetup_i().GetGrayDesiredValues(neutralGray, mMeasurementType, &paperAim, &solidAim, values) < 0)
        return mErrorHandler->AppendEvent(kGetGrayDesiredValues, 0, CErrorHandler::eInfo, false,
                                          "Error in mSetup->GetGraySetup().GetGrayDesiredValues()");
    return mErrorHandler->GetEventNr();
}

int CVCALC_CMeasurement_i::SetGrayMeasuredCompositions(const std::vector<double>& measuredTints,
                                                       const std::vector<CVCALC_CColorComposition>& measured)
{
    std::vector<double> grayTints;
    for (double tint : measuredTints)
        grayTints.push_back(StoredValue(tint));
    std::vector<CVCALC_CColorComposition> compositions;
    for (const CVCALC_CColorComposition& composition : measured)
        compositions.push_back(StoredComposition(composition));
    if (grayTints.size() != compositions.size())
        return mErrorHandler->SetFormattedEvent(kSetGrayMeasuredCompositions, CErrorHandler::kUnknownErrorNumber,
                                                CErrorHandler::eError, "%d gray tints with %d compositions",
                                                static_cast<int>(grayTints.size()),
                                                static_cast<int>(compositions.size()));
    CVCALC_CColorSample paperAim;
    CVCALC_CColorSample solidAim;
    double neutralGray = 1.0;
    const int aim = GetPaperSolidAim(paperAim, solidAim, neutralGray);
    if (aim != 0)
        return aim;
    // The desired samples of exactly the given tints, measured before or not.
    CVCALC_GrayDesiredValues desired;
    for (std::size_t i = 0; i < grayTints.size(); ++i)
        desired.emplace(CVCALC_CGray_element(grayTints[i], compositions[i]), CVCALC_CColorSample());
    if (mSetup->GetGraySetup_i().GetGrayDesiredValues(neutralGray, mMeasurementType, &paperAim, &solidAim, desired) < 0)
        return mErrorHandler->AppendEvent(kSetGrayMeasuredCompositions, 0, CErrorHandler::eInfo, false,
                                          "Error in mSetup->GetGraySetup().GetGrayDesiredValues()");
    CVCALC_GrayMeasurementMap grays;
    for (std::size_t i = 0; i < grayTints.size(); ++i) {
        const auto found = desired.find(CVCALC_CGray_element(grayTints[i], compositions[i]));
        grays.emplace(grayTints[i],
                      std::make_pair(compositions[i], found == desired.end() ? CVCALC_CColorSample() : found->second));
    }
    return mGrayMeasurement.ChangeGrayCompositions(grays);
}

int CVCALC_CMeasurement_i::SetGrayMeasuredValues(const std::vector<double>& grayTints,
                                                 const std::vector<CVCALC_CColorSample>& samples)
{
    std::vector<double> tints;
    for (double tint : grayTints)
        tints.push_back(StoredValue(tint));
    std::vector<CVCALC_CColorSample> stored;
    for (const CVCALC_CColorSample& sample : samples)
        stored.push_back(StoredSample(sample, EStoredSample::SingleDensity));
    return mGrayMeasurement.ChangeGrayValues(tints, stored);
}

int CVCALC_CMeasurement_i::GetGrayMeasurements(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid,
                                               CVCALC_GrayMeasurementMap& grays) const
{
    return mGrayMeasurement.GetGrayMeasurements(paper, solid, grays);
}

int CVCALC_CMeasurement_i::GetMeasuredSolids(std::vector<CVCALC_CColorSample>& solids) const
{
    solids = mGrayMeasurement.GetMeasuredSolids();
    return 0;
}

int CVCALC_CMeasurement_i::SetMeasuredSolids(const std::vector<CVCALC_CColorSample>& solids)
{
    std::vector<CVCALC_CColorSample> stored;
    for (const CVCALC_CColorSample& sample : solids)
        stored.push_back(StoredSample(sample, EStoredSample::SingleDensity));
    return mGrayMeasurement.SetMeasuredSolids(stored);
}

int CVCALC_CMeasurement_i::setGrayFinderMeasurements(const CVCALC_GrayFinderPatches& patches)
{
    CVCALC_GrayFinderPatches stored;
    for (const auto& patch : patches)
        stored.emplace(StoredComposition(patch.first), StoredLab(patch.second));
    return mGrayMeasurement.setGrayFinderMeasurements(stored);
}

int CVCALC_CMeasurement_i::CalcSampleCompositionsForGrayTint(double grayTint,
                                                             std::vector<CVCALC_CColorComposition>& compositions)
{
    return mGrayMeasurement.CalcSampleCompositionsForGrayTint(grayTint, 2, compositions);
}

int CVCALC_CMeasurement_i::GetSampleMeasurementsForGrayTint(double grayTint,
                                                            std::vector<CVCALC_CColorComposition>& compositions,
                                                            std::vector<CVCALC_CLab>& labs) const
{
    return mGrayMeasurement.GetSampleMeasurementsForGrayTint(grayTint, compositions, labs);
}

int CVCALC_CMeasurement_i::SetSampleLabMeasurementsForGrayTint(double grayTint, const std::vector<CVCALC_CLab>& labs)
{
    std::vector<CVCALC_CLab> stored;
    for (const CVCALC_CLab& lab : labs)
        stored.push_back(StoredLab(lab));
    return mGrayMeasurement.SetSampleLabMeasurementsForGrayTint(grayTint, stored);
}

int CVCALC_CMeasurement_i::SearchGrayCompositionFromSamples(double grayTint, CVCALC_CColorComposition& composition,
                                                            int mode, double factor) const
{
    return mGrayMeasurement.SearchGrayCompositionFromSamples(grayTint, composition, mode, factor);
}

} // namespace CorvaneCalculator
