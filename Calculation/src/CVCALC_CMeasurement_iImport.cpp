// Importing measured CGATS files and profiles into a measurement: ink samples, tone values per
// channel, the CMY gray channel, the measured paper and CMY solid and the gray values.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <NumberText/NumberText.h>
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
#include "ToneReadings.h"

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

bool isDensityMetric(int metric)
{
    return metric == eMetricDensity || metric == eMetricDotArea;
}

// The readings of a patch that fault picks out, joined with " and "; all of them when it picks
// none (the fault then lies in their mean).
template <class Fault> std::string readingsAtFault(const CVCALC_Readings& readings, Fault fault)
{
    std::string named;
    for (const bool all : {false, true}) {
        for (const CVCALC_Reading& reading : readings)
            if (all || fault(reading.sample))
                named += (named.empty() ? "" : " and ") + reading.where();
        if (!named.empty())
            return named;
    }
    return "the measured files";
}

// The readings the tone formulas cannot take (ToneReadings.h), each refused naming its own row,
// SAMPLE_ID and file before anything of the measurement changes.
class ReadingRefusals {
public:
    ReadingRefusals(const CVCALC_CCgats_i& loader, const CVCALC_CSetup_i& setup, CErrorHandler* handler)
        : loader(loader), setup(setup), handler(handler),
          kind(loader.HasSpectralDensities() ? DensityKind::Spectral : DensityKind::Tristimulus)
    {
    }

    // 0, or the number of the refusal recorded.
    int run()
    {
        if (!measured(loader.mPaper))
            return 0;
        for (std::size_t k = 0; k < loader.mInks.size(); ++k)
            if (const int r = inkChannel(k); r < 0)
                return r;
        return cmyChannel();
    }

private:
    int inkChannel(std::size_t k)
    {
        const CVCALC_CInk& ink = loader.mInks[k];
        const CVCALC_CToneSetupChannel_i* channel = setup.GetToneSetupChannel_i(ink.GetID());
        if (!channel || loader.mInkIndex[k] < 0 || !measured(loader.mSolids[k]))
            return 0;
        const CVCALC_CollectionReadings& readings = loader.mReadings;
        const std::string metric = channel->GetMetricName();
        const std::string of = "ink " + ink.toString();
        if (isDensityMetric(channel->GetMetric())) {
            const int i = loader.mSolids[k].getDensityFilterIndex();
            if (const int r = givesDensities(readings.solids[k], "The solid of " + of, "", metric, i); r < 0)
                return r;
            if (const int r = givesDensities(readings.paper, "The paper", " of " + of, metric, i); r < 0)
                return r;
            for (const auto& [tone, tint] : readings.tones[k])
                if (const int r = givesDensities(tint, tintName(tone, of), "", metric, i); r < 0)
                    return r;
        }
        return tonesWithoutValue(k, *channel);
    }

    // A reading that gives no density of the measurement's kind in channel, under a density
    // formula.
    int givesDensities(const CVCALC_Readings& readings, const std::string& subject, const std::string& of,
                       const std::string& metric, int channel)
    {
        for (const CVCALC_Reading& reading : readings) {
            const bool sameKind = densityKind(reading.sample) == kind;
            if (sameKind && givesDensity(reading.sample, channel))
                continue;
            const std::string density = kind == DensityKind::Spectral
                                            ? CMSWrapper::getCMSWrapper()->getDensityFilterStandardName()
                                            : std::string("XYZ (tristimulus)");
            const std::string reason =
                sameKind ? NumberText::format("it gives no %s density in channel %c", density.c_str(),
                                              channel >= 0 && channel <= 3
                                                  ? (kind == DensityKind::Spectral ? "RGBK" : "XYZY")[channel]
                                                  : '-')
                         : "it gives no " + density + " density, the kind of the measurement's densities";
            return handler->SetFormattedEvent(
                kImport, -1001, CErrorHandler::eError, "%s in %s gives no tone value in %s%s: %s",
                subject.c_str(), reading.where().c_str(), metric.c_str(), of.c_str(), reason.c_str());
        }
        return 0;
    }

    static std::string tintName(double tone, const std::string& of)
    {
        return NumberText::format("Tint %.4g %% of ", tone * 100.0) + of;
    }

    // Tints whose tone value is unknown (-1 or below, or no number), where leaving them out
    // would lose a measured patch in silence: a tint lighter than its paper whose value is
    // unknown, and any other tint whose value is unknown while a tint of the same channel has
    // one.
    int tonesWithoutValue(std::size_t k, const CVCALC_CToneSetupChannel_i& channel)
    {
        const CVCALC_CInk& ink = loader.mInks[k];
        const CVCALC_CColorSample& paper = loader.mPaper;
        const CVCALC_CColorSample& solid = loader.mSolids[k];
        const std::map<double, CVCALC_CColorSample> tints(loader.mTones[k].begin(), loader.mTones[k].end());
        double paperValue = 0.0, solidValue = 0.0, maxValue = 0.0, maxTone = 1.0;
        std::vector<SarnithPoint> records;
        CErrorHandler quiet;
        if (CMSWrapper::CreateDotGainCurve(ink, paper, solid, channel.GetMetric(), tints, paperValue,
                                           solidValue, maxValue, maxTone, records, &quiet) != 0)
            return 0;
        const auto isTint = [](const SarnithPoint& record) { return record.x > 0.0 && record.x < 1.0; };
        const auto known = [](const SarnithPoint& record) {
            return std::isfinite(record.y) && isKnownValue(record.y);
        };
        const bool anyKnown = std::any_of(records.begin(), records.end(),
                                          [&](const SarnithPoint& r) { return isTint(r) && known(r); });
        const int densityChannel = solid.getDensityFilterIndex();
        const bool density = isDensityMetric(channel.GetMetric());
        for (const SarnithPoint& record : records) {
            if (!isTint(record) || known(record))
                continue;
            const auto tint = loader.mTones[k].find(record.x);
            if (tint == loader.mTones[k].end())
                continue;
            const bool lighter = isLighterThanPaper(tint->second, paper);
            if (!lighter && !anyKnown)
                continue;
            const auto found = loader.mReadings.tones[k].find(record.x);
            const CVCALC_Readings none;
            const CVCALC_Readings& readings = found != loader.mReadings.tones[k].end() ? found->second : none;
            const std::string of = "ink " + ink.toString();
            if (lighter) {
                const std::string where = readingsAtFault(
                    readings, [&](const CVCALC_CColorSample& s) { return isLighterThanPaper(s, paper); });
                return handler->SetFormattedEvent(
                    kImport, -1001, CErrorHandler::eError,
                    "%s in %s is lighter than its paper (Y %.2f, paper %.2f) and "
                    "gives no tone value in %s",
                    tintName(record.x, of).c_str(), where.c_str(), tint->second.getXYZ()[1],
                    paper.getXYZ()[1], channel.GetMetricName().c_str());
            }
            // Under the density formulas, the readings whose density in the solid's channel is unknown.
            const std::string where = readingsAtFault(readings, [&](const CVCALC_CColorSample& s) {
                const double d = s.getDensity(densityChannel);
                return density && !(std::isfinite(d) && isKnownValue(d));
            });
            return handler->SetFormattedEvent(
                kImport, -1001, CErrorHandler::eError,
                "%s in %s gives no tone value in %s, while the ink's other tints do",
                tintName(record.x, of).c_str(), where.c_str(), channel.GetMetricName().c_str());
        }
        return 0;
    }

    // The composed CMY channel of a "3C_K" setup under a density formula takes the densities of
    // the paper, the measured CMY solid and the grays.
    int cmyChannel()
    {
        const CVCALC_CToneSetupChannel_i* channel = setup.GetToneSetupChannel_i(kComposedChannelCMY);
        if (setup.GetLogic() != eLogic3C_K || !channel || !isDensityMetric(channel->GetMetric()) ||
            !measured(loader.mCMYSolid))
            return 0;
        const CVCALC_CollectionReadings& readings = loader.mReadings;
        const std::string metric = channel->GetMetricName();
        const std::string of = " of the CMY channel";
        if (const int r = givesDensities(readings.cmySolid, "The CMY solid", of, metric, 3); r < 0)
            return r;
        if (const int r = givesDensities(readings.paper, "The paper", of, metric, 3); r < 0)
            return r;
        const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
        for (const auto& [composition, gray] : readings.g7Grays)
            if (finder->IsGrayComposition(composition))
                if (const int r = givesDensities(
                        gray,
                        NumberText::format("Gray C %.4g %% M %.4g %% Y %.4g %%", composition[0] * 100.0,
                                           composition[1] * 100.0, composition[2] * 100.0),
                        of, metric, 3);
                    r < 0)
                    return r;
        return 0;
    }

    const CVCALC_CCgats_i& loader;
    const CVCALC_CSetup_i& setup;
    CErrorHandler* handler;
    const DensityKind kind;
};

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
    int profiles = 0;
    const int failed =
        loader.loadMeasurementFiles(files, kinds, inks, kPatchSetGrayOrEitherSet, found, fileTexts, profiles);
    if (failed == 1)
        return mErrorHandler->AppendEvent(kImport, 0, CErrorHandler::eInfo, false,
                                          "Error in theCGATSWrapper.loadCGATSFile()");
    if (failed == 2)
        return mErrorHandler->AppendEvent(kImport, 0, CErrorHandler::eInfo, false,
                                          "Error in theCGATSWrapper.loadProfileFiles()");
    const bool incomplete = profiles == 21;
    if (ReadingRefusals(loader, *mSetup, mErrorHandler).run() < 0)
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
