// Importing measured CGATS files and profiles into a measurement: ink samples, tone values per
// channel, the CMY gray channel, the measured paper and CMY solid and the gray values.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <PressCurves/LeastSquares.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CalibrationPolynomial.h>

#include "CVCALC_CCgats_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CToneSetupChannel_i.h"
#include "MetricValues.h"

namespace CorvaneCalculator {

namespace {

const char* const kImport = "CorvaneCalculator::CVCALC_CMeasurement_i::ImportMeasuredDataFiles";
const char* const kTitle = "<h1><b><u>Measured Data</u></b></h1>";
// Gray-finder samples of the loader: polynomial grays and both P2P25 sets.
const int kPatchSetGrayOrEitherSet = 4;

bool measured(const CVCALC_CColorSample& sample)
{
    return sample.getNumMeasurements() > 0;
}

// A callee that failed. When it recorded an Error, the line joins it; when it only printed a
// diagnostic (or left a warning pending), the import records an Error of its own, so that a
// stopped import never ends in a warning with a normal report.
int calleeFailed(CErrorHandler* handler, const char* text, int code)
{
    if (handler->hasError())
        return handler->AppendEvent(kImport, 0, CErrorHandler::eInfo, false, text);
    return handler->SetEvent(kImport, code < 0 ? code : CErrorHandler::kUnknownErrorNumber,
                             CErrorHandler::eError, text);
}

// Tints whose tone value is unknown (-1 or below, or no number) are refused naming the tint's
// row, before anything of the measurement changes, where leaving them out would lose a measured
// patch in silence:
// - a tint lighter than its paper (isLighterThanPaper) whose value is unknown: lighter than the
//   paper by more than the paper is from the solid;
// - any other tint whose value is unknown while a tint of the same channel has one: its
//   measurement gives no value in the channel's formula (a spectrum whose bands give no
//   density in the solid's channel).
// A channel none of whose tints has a value (a solid no denser than its paper: a white ink, a
// varnish) is imported as before: its channel stays without records.
int refuseTintsWithoutToneValue(const CVCALC_CCgats_i& loader, const CVCALC_CSetup_i& setup,
                                CErrorHandler* handler)
{
    const double paperY = loader.mPaper.getXYZ()[1];
    for (std::size_t k = 0; k < loader.mInks.size(); ++k) {
        const CVCALC_CInk& ink = loader.mInks[k];
        const CVCALC_CToneSetupChannel_i* channel = setup.GetToneSetupChannel_i(ink.GetID());
        if (!channel || loader.mInkIndex[k] < 0 || !measured(loader.mSolids[k]) || !measured(loader.mPaper))
            continue;
        const std::map<double, CVCALC_CColorSample> tints(loader.mTones[k].begin(), loader.mTones[k].end());
        double paperValue = 0.0, solidValue = 0.0, maxValue = 0.0, maxTone = 1.0;
        std::vector<SarnithPoint> records;
        CErrorHandler quiet;
        if (CMSWrapper::CreateDotGainCurve(ink, loader.mPaper, loader.mSolids[k], channel->GetMetric(), tints,
                                           paperValue, solidValue, maxValue, maxTone, records, &quiet) != 0)
            continue;
        const auto isTint = [](const SarnithPoint& record) { return record.x > 0.0 && record.x < 1.0; };
        const auto known = [](const SarnithPoint& record) {
            return std::isfinite(record.y) && isKnownValue(record.y);
        };
        const bool anyKnown = std::any_of(records.begin(), records.end(),
                                          [&](const SarnithPoint& r) { return isTint(r) && known(r); });
        for (const SarnithPoint& record : records) {
            if (!isTint(record) || known(record))
                continue;
            const auto tint = loader.mTones[k].find(record.x);
            if (tint == loader.mTones[k].end())
                continue;
            const bool lighter = isLighterThanPaper(tint->second, loader.mPaper);
            if (!lighter && !anyKnown)
                continue;
            const auto row = loader.mToneRows[k].find(record.x);
            const char* where = row != loader.mToneRows[k].end() ? row->second.c_str() : "the measured files";
            if (lighter)
                return handler->SetFormattedEvent(kImport, -1001, CErrorHandler::eError,
                                                  "Tint %.4g %% of ink %s in %s is lighter than its paper (Y "
                                                  "%.2f, paper %.2f) and gives no "
                                                  "tone value in %s",
                                                  record.x * 100.0, ink.toString().c_str(), where,
                                                  tint->second.getXYZ()[1], paperY,
                                                  channel->GetMetricName().c_str());
            return handler->SetFormattedEvent(kImport, -1001, CErrorHandler::eError,
                                              "Tint %.4g %% of ink %s in %s gives no tone value in %s, while "
                                              "the ink's other tints do",
                                              record.x * 100.0, ink.toString().c_str(), where,
                                              channel->GetMetricName().c_str());
        }
    }
    return 0;
}

// The import steps after loading, stopped by the first failure; the caller completes the report.
class Importer {
public:
    Importer(CVCALC_CMeasurement_i& measurement, CVCALC_CSetup_i& setup, CVCALC_CCgats_i& loader,
             CErrorHandler* handler)
        : m(measurement), setup(setup), loader(loader), handler(handler)
    {
    }

    void run()
    {
        const CVCALC_CGraySetup_i& graySetup = setup.GetGraySetup_i();
        grayInks = graySetup.GetGrayInks();
        graySetup.GetSolidsGreyInks(graySolids);
        CVCALC_InkSamples solids;
        m.GetInkToneSamples().clear();
        if (!measured(loader.mPaper)) {
            handler->SetEvent(kImport, -1007, CErrorHandler::eError, "No paper measured");
            m.SetInkSolidsMeasurements(solids);
            return;
        }
        paper = loader.mPaper;
        solids[CVCALC_CInk::SubstrateInk()] = paper;
        const CVCALC_CInk* composed[3] = {&CVCALC_CInk::RedComposedInk(), &CVCALC_CInk::GreenComposedInk(),
                                          &CVCALC_CInk::BlueComposedInk()};
        for (int i = 0; i < 3; ++i)
            if (measured(loader.mOverprints[i]))
                solids[*composed[i]] = loader.mOverprints[i];
        const bool ok = inks(solids) && grays(solids);
        (void)ok;
        m.SetInkSolidsMeasurements(solids);
    }

private:
    bool inks(CVCALC_InkSamples& solids)
    {
        for (std::size_t k = 0; k < loader.mInks.size(); ++k) {
            if (k >= loader.mInkIndex.size() || loader.mInkIndex[k] < 0)
                continue;
            const CVCALC_CInk& ink = loader.mInks[k];
            const std::string id = ink.GetID();
            const CVCALC_CColorSample& solid = loader.mSolids[k];
            CVCALC_ToneSamples& tones = m.GetInkToneSamples()[ink];
            for (const auto& entry : loader.mTones[k])
                tones.emplace(entry.first, entry.second);
            tones.emplace(0.0, paper);
            if (measured(solid))
                tones.emplace(1.0, solid);
            const bool hasChannel = setup.HasToneSetupChannel(id);
            if (!measured(solid)) {
                if (hasChannel)
                    handler->SetFormattedEvent(
                        kImport, 1, CErrorHandler::eWarning,
                        "A solid patch for ink %s was not measured.\nIt will not be possible "
                        "to calculate a curve based on tone measurements for this ink.",
                        ink.toString().c_str());
                continue;
            }
            solids[ink] = solid;
            if (ink.isProcessInk()) {
                for (std::size_t j = 0; j < grayInks.size() && j < graySolids.size(); ++j)
                    if (grayInks[j] == ink)
                        graySolids[j] = solid;
                if (!hasChannel)
                    continue;
            }
            if (!hasChannel) {
                handler->SetFormattedEvent(
                    kImport, 1, CErrorHandler::eWarning,
                    "Ink %s that is used in one of the measurements is not setup.\nIt will "
                    "not be possible to calculate curves for this ink.",
                    ink.toString().c_str());
                continue;
            }
            const CVCALC_CToneSetupChannel* channel = setup.GetToneSetupChannel(id);
            const std::map<double, CVCALC_CColorSample> tints(loader.mTones[k].begin(),
                                                              loader.mTones[k].end());
            double paperValue = 0.0;
            double solidValue = 0.0;
            double maxValue = 0.0;
            double maxTone = 1.0;
            std::vector<SarnithPoint> records;
            const int r =
                CMSWrapper::CreateDotGainCurve(ink, paper, solid, channel->GetMetric(), tints, paperValue,
                                               solidValue, maxValue, maxTone, records, handler);
            if (r != 0) {
                calleeFailed(handler, "Error in  CMSWrapper::CreateDotGainCurve()", r);
                return false;
            }
            if (solidValue - paperValue < 0.01)
                channel->GetPaperAndSolidValues(paperValue, solidValue);
            m.SetToneMeasuredPaperAndSolidValue(id, paperValue, solidValue, maxValue, maxTone);
            const int set = m.SetToneMeasuredValues(id, records);
            if (set < 0) {
                const std::string text = "Could not set tone measurement for channel " + id;
                calleeFailed(handler, text.c_str(), set);
                return false;
            }
        }
        return true;
    }

    // The CMY solid interpolated from the lightness of paper and grays; false after an Error.
    bool interpolateSolid(const std::map<CVCALC_CColorComposition, CVCALC_CColorSample>& grays)
    {
        std::vector<CorvaneLib_Calibration::WeightedPoint> points;
        std::set<double, CVCALC_TintLess> tints;
        points.emplace_back(0.0, paper.getLab().L, 1.0);
        tints.insert(0.0);
        for (const auto& entry : grays) {
            points.emplace_back(entry.first[0], entry.second.getLab().L, 1.0);
            tints.insert(entry.first[0]);
        }
        // A parabola needs three distinct tints; with two the lightness runs along a line.
        const int count = tints.size() >= 3 ? 3 : 2;
        const std::vector<double> c = CorvaneLib_Calibration::FitPolynomial(points, count);
        if (c.empty()) {
            handler->SetEvent(kImport, -1005, CErrorHandler::eError,
                              "A CMY solid patch was not measured and cannot be interpolated from the grays");
            return false;
        }
        const CVCALC_CLab lab(Calibration::Polynomial(c).Evaluate(1.0), 0.0, 0.0);
        cmySolid.setSampleWithNoPaperInfo(lab, lab.toXYZ(), 3, nullptr, false, 1);
        handler->SetFormattedEvent(
            kImport, 10, CErrorHandler::eWarning,
            "A CMY solid patch was not measured.\nA CMY solid Lab value of %s is calculated "
            "by interpolation.",
            cmySolid.toStringLabel(0x200).c_str());
        return true;
    }

    // The values of the composed CMY channel of a "3C_K" setup; false after an Error.
    bool cmyChannel(const std::map<CVCALC_CColorComposition, CVCALC_CColorSample>& grays)
    {
        const CVCALC_CToneSetupChannel* channel = setup.GetToneSetupChannel(kComposedChannelCMY);
        if (!channel)
            return true;
        const int metric = channel->GetMetric();
        std::vector<SarnithPoint> records;
        auto add = [&](double tint, double absolute, double relative) {
            records.emplace_back(tint, isAbsoluteMetric(metric) ? absolute : relative, 0.0);
        };
        if (metric == eMetricDensity || metric == eMetricDotArea) {
            const double dP = paper.getDensity(3);
            const double dS = cmySolid.getDensity(3);
            if (dP >= 0.0 && dS >= 0.0 && dS - dP > 0.01) {
                const double r = dS - dP;
                m.SetToneMeasuredPaperAndSolidValue(kComposedChannelCMY, dP, dS, dS, 1.0);
                for (const auto& [composition, sample] : grays) {
                    const double a = sample.getDotArea();
                    if (a > -1.0) {
                        add(composition[0], -std::log10(1.0 - (1.0 - std::pow(10.0, -r)) * a), a);
                    } else {
                        const double absolute = sample.getDensity(3) - dP;
                        add(composition[0], absolute,
                            (1.0 - std::pow(10.0, -absolute)) / (1.0 - std::pow(10.0, -r)));
                    }
                }
            } else {
                const double Yp = paper.getXYZ()[1];
                const double Ys = cmySolid.getXYZ()[1];
                if (std::fabs(Ys) < 0.001 || std::fabs(Ys - Yp) < 0.001) {
                    handler->SetFormattedEvent(kImport, -1005, CErrorHandler::eError,
                                               "Invalid CMY Solid measurement. Y_paper=%.2f, Y_CMYSolid=%.2f",
                                               Yp, Ys);
                    return false;
                }
                const double D = std::log10(Yp / Ys);
                m.SetToneMeasuredPaperAndSolidValue(kComposedChannelCMY, 0.0, D, D, 1.0);
                for (const auto& [composition, sample] : grays) {
                    const double y = sample.getXYZ()[1];
                    add(composition[0], std::fabs(y) > 0.001 ? std::log10(Yp / y) : 0.0,
                        (y - Yp) / (Ys - Yp));
                }
            }
        } else {
            const double E = cmySolid.getLab().CalcDeltaE(
                static_cast<CVCALC_CLab::DeltaEDifferenceFunction>(0), paper.getLab());
            if (E < 0.1) {
                handler->SetFormattedEvent(kImport, -1005, CErrorHandler::eError,
                                           "invalid CMY Solid measurement. DeltaE_SolidPaper+%.2f", E);
                return false;
            }
            m.SetToneMeasuredPaperAndSolidValue(kComposedChannelCMY, 0.0, E, E, 1.0);
            for (const auto& [composition, sample] : grays) {
                const double tint = composition[0];
                if (!(tint > 0.0 && tint < 1.0))
                    continue;
                const double q = sample.getDeltaE_PS();
                if (q > -1.0) {
                    add(tint, E * q, q);
                } else {
                    const double absolute = sample.getLab().CalcDeltaE(
                        static_cast<CVCALC_CLab::DeltaEDifferenceFunction>(0), paper.getLab());
                    add(tint, absolute, absolute / E);
                }
            }
        }
        const int r = m.SetToneMeasuredValues(kComposedChannelCMY, records);
        if (r < 0) {
            calleeFailed(handler, "Error in SetToneMeasuredValues()", r);
            return false;
        }
        return true;
    }

    bool grays(CVCALC_InkSamples& solids)
    {
        const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
        std::map<CVCALC_CColorComposition, CVCALC_CColorSample> grays;
        for (const auto& entry : loader.mG7Grays)
            if (finder->IsGrayComposition(entry.first))
                grays.insert(entry);
        if (grays.size() < 2) {
            handler->SetEvent(
                kImport, 9, CErrorHandler::eWarning,
                "No valid CMY compositions are measured.\nIt will not be possible to calculate curves "
                "based on Gray Balance.");
            return false;
        }
        if (measured(loader.mCMYSolid)) {
            cmySolid = loader.mCMYSolid;
            solids[CVCALC_CInk::CMYSolidComposedInk()] = cmySolid;
        } else if (!interpolateSolid(grays)) {
            return false;
        }
        if (setup.GetLogic() == eLogic3C_K && !cmyChannel(grays))
            return false;
        int r = m.SetGrayMeasuredPaperAndSolidValue(paper, cmySolid);
        if (r < 0) {
            calleeFailed(handler, "Error in SetGrayMeasuredPaperAndSolidValue()", r);
            return false;
        }
        r = m.SetMeasuredSolids(graySolids);
        if (r < 0) {
            calleeFailed(handler, "Error in SetMeasuredSolids()", r);
            return false;
        }
        std::vector<double> tints;
        std::vector<CVCALC_CColorSample> samples;
        // Test charts and control strips measure the gray tints of their setup; the paper and the
        // CMY solid among the grays are the measurement's paper and solid, not tints of the setup.
        const bool setupTintsOnly = m.GetMeasurementType() != eMeasurementFromCGATS;
        for (const auto& [composition, sample] : grays) {
            if (setupTintsOnly && !(composition[0] > 0.0 && composition[0] < 1.0))
                continue;
            tints.push_back(composition[0]);
            samples.push_back(sample);
        }
        r = m.SetGrayMeasuredValues(tints, samples);
        if (r < 0) {
            calleeFailed(handler, "Error in SetGrayMeasuredValues()", r);
            return false;
        }
        CVCALC_GrayFinderPatches patches;
        for (const auto& [composition, sample] : loader.mGrayFinderSamples)
            patches.emplace(composition, sample.getLab());
        m.setGrayFinderMeasurements(patches);
        return true;
    }

    CVCALC_CMeasurement_i& m;
    CVCALC_CSetup_i& setup;
    CVCALC_CCgats_i& loader;
    CErrorHandler* handler;
    std::vector<CVCALC_CInk> grayInks;
    std::vector<CVCALC_CColorSample> graySolids;
    CVCALC_CColorSample paper;
    CVCALC_CColorSample cmySolid;
};

} // namespace

int CVCALC_CMeasurement_i::ImportMeasuredDataFiles(const std::vector<std::string>& files,
                                                   const std::vector<int>& kinds,
                                                   const std::vector<CVCALC_CInk>* inks, std::string& report,
                                                   std::vector<std::string>& fileTexts)
{
    fileTexts.assign(files.size(), std::string());
    report.clear();
    mErrorHandler->ClearEvent();
    if (!mSetup)
        return mErrorHandler->SetEvent(kImport, -512, CErrorHandler::eError, "No setup connected");
    std::vector<CVCALC_CInk> setupInks;
    if (!inks) {
        setupInks = mSetup->GetInks(false);
        inks = &setupInks;
    }

    CVCALC_CCgats_i loader(mErrorHandler);
    loader.Init(inks, kTitle);
    // A target print profile of colours alone makes tones of colours: measured spectra then
    // give their tones by the same rule.
    const CVCALC_CProfile_i& target = mSetup->GetTargetProfile();
    loader.mColourOnly = !target.mProfilePatches.empty() && !target.mHasSpectralData;
    std::set<CVCALC_CInk> found;
    loader.loadCGATSFiles(files, kinds, inks, kPatchSetGrayOrEitherSet, found, fileTexts);
    if (mErrorHandler->hasError())
        return mErrorHandler->AppendEvent(kImport, 0, CErrorHandler::eInfo, false,
                                          "Error in theCGATSWrapper.loadCGATSFile()");
    const int profiles =
        loader.loadProfileFiles(files, kinds, inks, kPatchSetGrayOrEitherSet, found, fileTexts);
    if (mErrorHandler->hasError())
        return mErrorHandler->AppendEvent(kImport, 0, CErrorHandler::eInfo, false,
                                          "Error in theCGATSWrapper.loadProfileFiles()");
    const bool incomplete = profiles == 21;
    if (refuseTintsWithoutToneValue(loader, *mSetup, mErrorHandler) < 0)
        return mErrorHandler->GetEventNr();
    loader.toString(found);
    // The channels are reset only now: files that the loader refuses leave what the measurement
    // held before. What the resets record (a setup channel without paper and solid) is no event
    // of the import: the loader's pending event is kept as it was.
    const CErrorHandler loaded(*mErrorHandler);
    for (auto& entry : mToneChannelMeasurements)
        entry.second.Reset();
    mGrayMeasurement.Reset();
    *mErrorHandler = loaded;

    Importer(*this, *mSetup, loader, mErrorHandler).run();

    if (mErrorHandler->hasError()) {
        report = mErrorHandler->GetEventString();
    } else {
        report = loader.mReport + loader.mTables;
        if (incomplete) {
            if (mErrorHandler->hasWarning())
                mErrorHandler->AppendEvent(kImport, 21, CErrorHandler::eWarning, false,
                                           "Not all files could be loaded");
            else
                mErrorHandler->SetEvent(kImport, 21, CErrorHandler::eWarning,
                                        "Not all files could be loaded");
        }
    }
    return mErrorHandler->GetEventNr();
}

} // namespace CorvaneCalculator
