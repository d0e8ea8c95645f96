// The CGATS set loader: measured CGATS files and profiles sorted into the worker's collections,
// repeated patches averaged, tones and grays made relative to paper and solid.
#include "CVCALC_CCgats_i.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_TCGats.h>

#include "CMSWrapper_i.h"
#include "CVCALC_CProfile_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kAddCGATSFile = "CorvaneCalculator::CVCALC_CCgats_i::addCGATSFile";
const char* const kLoadCGATSFiles = "CorvaneCalculator::CVCALC_CCgats_i::loadCGATSFiles";
const char* const kLoadCGATSFile = "CorvaneCalculator::CVCALC_CCgats_i::loadCGATSFile";
const char* const kAddProfileFile = "CorvaneCalculator::CVCALC_CCgats_i::addProfileFile";
const char* const kLoadProfileFiles = "CorvaneCalculator::CVCALC_CCgats_i::loadProfileFiles";

template <class Map, class Key>
void mergeSample(Map& map, const Key& key, const CVCALC_CColorSample& sample)
{
    const auto it = map.find(key);
    if (it != map.end())
        it->second.addSample(sample);
    else
        map.emplace(key, sample);
}

const char* sourceName(int source)
{
    return source >= 0 && source < 6 ? kMeasurementSourceNames[source] : "";
}

bool isCgatsSource(int source)
{
    return source == CVCALC_CCgats_i::eSourceAutomaticMeasurement ||
           source == CVCALC_CCgats_i::eSourceImportedMeasurement ||
           source == CVCALC_CCgats_i::eSourceCharacterizationData;
}

bool isProfileSource(int source)
{
    return source == CVCALC_CCgats_i::eSourceZandorProfile || source == CVCALC_CCgats_i::eSourceICCProfile;
}

// The samples of one file before they join the worker's, with their readings.
struct LocalCollections {
    CVCALC_CColorSample paper;
    CVCALC_CColorSample cmySolid;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneMap> tones;
    CVCALC_CompositionSamples g7Grays;
    CVCALC_CompositionSamples grayFinder;
    CVCALC_CColorSample overprints[3];
    CVCALC_CollectionReadings readings;

    explicit LocalCollections(std::size_t inks) : solids(inks), tones(inks), readings(inks) {}
};

void append(CVCALC_Readings& to, CVCALC_Readings& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

template <class Map> void appendEach(Map& to, Map& from)
{
    for (auto& [key, readings] : from)
        append(to[key], readings);
}

// The SAMPLE_IDs of a CGATS file's rows, kept for the refusals that name a reading.
std::shared_ptr<const CVCALC_ReadingSource> rowsOf(const CVCALC_TCGats& file, int rows,
                                                   const std::string& path)
{
    auto source = std::make_shared<CVCALC_ReadingSource>();
    source->name = "CGATS file " + path;
    source->sampleIDs.reserve(static_cast<std::size_t>(rows));
    for (int p = 0; p < rows; ++p) {
        const char* id = file.getSampleID(p);
        source->sampleIDs.emplace_back(id ? id : "");
    }
    return source;
}

// The kept warning of the caller, set again after the files; 21 is appended when files failed.
struct KeptWarning {
    bool kept = false;
    int number = 0;
    std::string text;
};

KeptWarning takeWarning(CErrorHandler* handler)
{
    KeptWarning warning;
    if (handler->hasWarning() && handler->hasEvent()) {
        warning.kept = true;
        warning.number = handler->GetEventNr();
        warning.text = handler->GetEventString();
        handler->ClearEvent();
    }
    return warning;
}

// The sample of a measured spectrum as a sample of its colour alone: densities from XYZ against
// the D50 white, as a measurement without spectrum gets them.
CVCALC_CColorSample colourOnly(const CVCALC_CColorSample& spectral)
{
    const double white[3] = {96.422, 100.0, 82.521};
    const double* xyz = spectral.getXYZ();
    double densities[4] = {-1.0, -1.0, -1.0, -1.0};
    int channel = -1;
    CMSWrapper_i::tristimulusDensities(white, xyz, densities, channel);
    CVCALC_CColorSample sample;
    sample.setSampleWithNoPaperInfo(spectral.getLab(), xyz, channel, densities, false,
                                    spectral.getNumMeasurements());
    return sample;
}

} // namespace

std::string CVCALC_Reading::where() const
{
    if (row < 0 || !source || static_cast<std::size_t>(row) >= source->sampleIDs.size())
        return source ? source->name : std::string("the measured files");
    const std::string& id = source->sampleIDs[static_cast<std::size_t>(row)];
    return "row " + std::to_string(row + 1) + (id.empty() ? std::string() : " (SAMPLE_ID " + id + ")") +
           " of " + source->name;
}

CVCALC_CCgats_i::CVCALC_CCgats_i(CErrorHandler* errorHandler) : mErrorHandler(errorHandler), mSpectral(-1)
{
    Reset(nullptr);
}

CVCALC_CCgats_i::~CVCALC_CCgats_i() = default;

void CVCALC_CCgats_i::Reset(const std::vector<CVCALC_CInk>* inks)
{
    mPaper.resetSample();
    mCMYSolid.resetSample();
    for (CVCALC_CColorSample& s : mOverprints)
        s.resetSample();
    mG7Grays.clear();
    mGrayFinderSamples.clear();
    if (inks)
        mInks = *inks;
    else
        mInks = {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                 CVCALC_CInk::BlackInk()};
    mInkIndex.assign(mInks.size(), -1);
    mTones.assign(mInks.size(), CVCALC_ToneMap());
    mReadings = CVCALC_CollectionReadings(mInks.size());
    mSolids.assign(mInks.size(), CVCALC_CColorSample());
}

void CVCALC_CCgats_i::Init(const std::vector<CVCALC_CInk>* inks, const std::string& title)
{
    Reset(inks);
    mReport = title;
    mTables.clear();
    mSpectral = -1;
    mSpectraLoaded = false;
}

int CVCALC_CCgats_i::GetInkIndex(const CVCALC_CInk& ink) const
{
    for (std::size_t j = 0; j < mInks.size(); ++j)
        if (mInks[j] == ink)
            return mInkIndex[j] >= 0 ? static_cast<int>(j) : -2;
    return -2;
}

int CVCALC_CCgats_i::FilterGrayFinderSamples(int patchSetKind)
{
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    for (auto it = mG7Grays.begin(); it != mG7Grays.end();)
        it = finder->IsGrayFinderComposition(patchSetKind, it->first) ? std::next(it) : mG7Grays.erase(it);
    return static_cast<int>(mG7Grays.size());
}

void CVCALC_CCgats_i::noteSpectra(bool spectral)
{
    if (!spectral) {
        mSpectral = 0;
        return;
    }
    mSpectraLoaded = true;
    if (mSpectral == -1)
        mSpectral = 1;
}

int CVCALC_CCgats_i::loadMeasurementFiles(const std::vector<std::string>& paths,
                                          const std::vector<int>& sources,
                                          const std::vector<CVCALC_CInk>* inks, int patchSetKind,
                                          std::set<CVCALC_CInk>& foundInks,
                                          std::vector<std::string>& statusTexts, int& profileResult)
{
    const std::vector<CVCALC_CInk> workerInks = mInks;
    const std::string report = mReport;
    const std::string tables = mTables;
    const int spectral = mSpectral;
    const bool spectraLoaded = mSpectraLoaded;
    const std::set<CVCALC_CInk> found = foundInks;
    const std::vector<std::string> texts = statusTexts;
    const CErrorHandler events(*mErrorHandler);
    for (;;) {
        profileResult = 0;
        loadCGATSFiles(paths, sources, inks, patchSetKind, foundInks, statusTexts);
        if (mErrorHandler->hasError())
            return 1;
        profileResult = loadProfileFiles(paths, sources, inks, patchSetKind, foundInks, statusTexts);
        if (mErrorHandler->hasError())
            return 2;
        // Spectral densities beside colours or profiles: every reading takes the tristimulus
        // kind, so that no patch mixes the two and every patch has the same kind.
        if (mColourOnly || mSpectral != 0 || !mSpectraLoaded)
            return 0;
        Reset(&workerInks);
        mReport = report;
        mTables = tables;
        mSpectral = spectral;
        mSpectraLoaded = spectraLoaded;
        foundInks = found;
        statusTexts = texts;
        *mErrorHandler = events;
        mColourOnly = true;
    }
}

int CVCALC_CCgats_i::loadCGATSFile(const std::string& path, int source, int patchSetKind, int, int,
                                   const std::vector<CVCALC_CInk>* inks)
{
    CMSWrapper::getCMSWrapper()->GetCMSLib(true);
    Reset(inks);
    CErrorHandler::AppendFormat(mReport, "<pa><u>%s</u></pa>\n", path.c_str());
    std::vector<CVCALC_CInk> fileInks;
    bool spectral = false;
    const int r = addCGATSFile(path, inks, source, patchSetKind, fileInks, spectral);
    if (r < 0)
        return mErrorHandler->AppendFormattedEvent(kLoadCGATSFile, 0, CErrorHandler::eInfo, false,
                                                   "Error in addCGATSFile( %s )", path.c_str());
    noteSpectra(spectral);
    return mErrorHandler->GetEventNr();
}

int CVCALC_CCgats_i::addCGATSFile(const std::string& path, const std::vector<CVCALC_CInk>* inks, int source,
                                  int patchSetKind, std::vector<CVCALC_CInk>& fileInks, bool& spectral)
{
    spectral = false;
    fileInks.clear();
    std::unique_ptr<CVCALC_TCGats> file(new CVCALC_TCGats(path.c_str(), mErrorHandler));
    if (mErrorHandler->hasError())
        return mErrorHandler->AppendFormattedEvent(kAddCGATSFile, -1001, CErrorHandler::eInfo, true,
                                                   "Error loading CGATS file %s", path.c_str());
    if (file->refuseUnusableRows(path, true) < 0)
        return mErrorHandler->GetEventNr();
    std::vector<std::string> names;
    std::vector<std::string> values;
    file->GetFileInfo(names, values);

    if (source != eSourceCharacterizationData && inks && inks->size() >= 4 && file->IsCMYKDefined(0)) {
        CVCALC_TCGats* mapped = nullptr;
        const int r = file->CreateCMYKMappedCgats(*inks, &mapped);
        std::unique_ptr<CVCALC_TCGats> owned(mapped);
        if (r != 0)
            return mErrorHandler->AppendFormattedEvent(kAddCGATSFile, -111, CErrorHandler::eError, true, "%s",
                                                       path.c_str());
        if (owned)
            file = std::move(owned);
    }

    const int found = file->getInksInCGATS(fileInks, nullptr, false);
    if (found <= 0 || fileInks.empty()) {
        fileInks.clear();
        // A CMYK file short of one of its four fields names the one that is missing.
        std::string missing;
        int present = 0;
        for (const char* field : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}) {
            if (file->ContainsFieldName(0, field))
                ++present;
            else if (missing.empty())
                missing = field;
        }
        const std::string where =
            present > 0 && !missing.empty() ? ": missing field " + missing + " of" : " in";
        return mErrorHandler->SetFormattedEvent(
            kAddCGATSFile, -1001, CErrorHandler::eError,
            "Inks not known (Missing INKSET or ink definitions in file)%s "
            "CGATS file %s",
            where.c_str(), path.c_str());
    }
    // Curve-set ink of each file ink (-1: not one of them).
    std::vector<int> worker(fileInks.size(), -1);
    for (std::size_t i = 0; i < fileInks.size(); ++i)
        for (std::size_t j = 0; j < mInks.size(); ++j)
            if (mInks[j] == fileInks[i]) {
                worker[i] = static_cast<int>(j);
                break;
            }

    const int samples = file->GetNrSamples(0);
    if (samples <= 0)
        return mErrorHandler->SetFormattedEvent(kAddCGATSFile, -1001, CErrorHandler::eError,
                                                "No Samples in CGATS file %s", path.c_str());

    LocalCollections local(mInks.size());
    CVCALC_CollectionReadings& readings = local.readings;
    const std::shared_ptr<const CVCALC_ReadingSource> rows = rowsOf(*file, samples, path);
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    wrapper->WRAP_TCMS_GetDefaultIlluminant();
    wrapper->WRAP_TCMS_GetDefaultObserver();
    wrapper->WRAP_TCMS_GetDefaultGeometry();
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();

    const int channels = file->getNrInkChannels();
    const std::size_t used = std::min(fileInks.size(), static_cast<std::size_t>(std::max(channels, 0)));
    std::vector<double> coordinates(static_cast<std::size_t>(std::max(channels, 1)), 0.0);
    double* buffer = coordinates.data();
    for (int p = 0; p < samples; ++p) {
        if (file->getSampleCoordinates(p, &buffer) != 0)
            continue;
        // Curve-set ink and value of every used ink of the patch.
        std::vector<std::pair<int, double>> usedInks;
        bool foreign = false;
        for (std::size_t i = 0; i < used; ++i) {
            const double v = coordinates[i] / 100.0;
            if (!(v > 0.0))
                continue;
            if (worker[i] < 0)
                foreign = true;
            usedInks.emplace_back(worker[i], v);
        }
        if (foreign)
            continue;
        CVCALC_CColorSample sample;
        if (file->getSample(p, sample) == 0 || sample.getNumMeasurements() < 1)
            continue;
        if (mColourOnly && sample.hasSpectralData())
            sample = colourOnly(sample);
        const auto reading = [&] { return CVCALC_Reading{sample, rows, p}; };

        if (usedInks.empty()) {
            local.paper.addSample(sample);
            readings.paper.push_back(reading());
        } else if (usedInks.size() == 1) {
            const std::size_t k = static_cast<std::size_t>(usedInks[0].first);
            const double v = usedInks[0].second;
            if (v >= 1.0) {
                local.solids[k].addSample(sample);
                readings.solids[k].push_back(reading());
            } else {
                mergeSample(local.tones[k], v, sample);
                readings.tones[k][v].push_back(reading());
            }
        } else if (usedInks.size() <= 3) {
            double cmy[3] = {0.0, 0.0, 0.0};
            bool isUsed[3] = {false, false, false};
            bool onlyCMY = true;
            for (const auto& [k, v] : usedInks) {
                const CVCALC_CInk& ink = mInks[static_cast<std::size_t>(k)];
                const int c = ink == CVCALC_CInk::CyanInk()      ? 0
                              : ink == CVCALC_CInk::MagentaInk() ? 1
                              : ink == CVCALC_CInk::YellowInk()  ? 2
                                                                 : -1;
                if (c < 0) {
                    onlyCMY = false;
                    break;
                }
                cmy[c] = v;
                isUsed[c] = true;
            }
            if (!onlyCMY)
                continue;
            if (cmy[1] >= 1.0 && cmy[2] >= 1.0 && !isUsed[0])
                local.overprints[eRed].addSample(sample);
            if (cmy[0] >= 1.0 && cmy[2] >= 1.0 && !isUsed[1])
                local.overprints[eGreen].addSample(sample);
            if (cmy[0] >= 1.0 && cmy[1] >= 1.0 && !isUsed[2])
                local.overprints[eBlue].addSample(sample);
            if (cmy[0] >= 1.0 && cmy[1] >= 1.0 && cmy[2] >= 1.0) {
                local.cmySolid.addSample(sample);
                readings.cmySolid.push_back(reading());
                continue;
            }
            // Gray patches always hold cyan: a two-colour overprint of magenta and yellow is
            // no gray, whatever a patch set lists.
            if (!isUsed[0])
                continue;
            const CVCALC_CColorComposition composition(std::vector<double>{cmy[0], cmy[1], cmy[2]});
            if (finder->IsGrayComposition(composition)) {
                mergeSample(local.g7Grays, composition, sample);
                readings.g7Grays[composition].push_back(reading());
            }
            const bool eightBit = finder->IsP2P25Composition8Bit(composition);
            if ((patchSetKind == 3 && eightBit) ||
                (patchSetKind == 4 && (eightBit || finder->IsP2P25Composition(composition))))
                mergeSample(local.grayFinder, composition, sample);
        }
    }

    appendFileReport(*file, source, names, values, local.paper, fileInks);
    spectral = file->ContainsWaveLengths(0);
    file.reset();

    // The file loaded: its inks now have data positions.
    for (std::size_t i = 0; i < fileInks.size(); ++i)
        if (worker[i] >= 0)
            mInkIndex[static_cast<std::size_t>(worker[i])] = static_cast<int>(i);

    static const CVCALC_CInk* const overprintInks[3] = {&CVCALC_CInk::RedInk(), &CVCALC_CInk::GreenInk(),
                                                        &CVCALC_CInk::BlueInk()};
    for (int o = 0; o < 3; ++o) {
        local.overprints[o].calculateRelativeToPaperAndSolid(*overprintInks[o], &local.paper, nullptr);
        mOverprints[o].addSample(local.overprints[o]);
    }
    for (std::size_t k = 0; k < mInks.size(); ++k) {
        if (local.tones[k].empty())
            continue;
        CVCALC_CColorSample& solid = local.solids[k];
        if (solid.getNumMeasurements() < 1) {
            mErrorHandler->SetFormattedEvent(
                kAddCGATSFile, 1, CErrorHandler::eWarning,
                "Patches for Ink %s are measured but no solid patch for this ink was found.\nIt will not be "
                "possible to calculate a curve based on tone measurements for this ink.",
                mInks[k].toString().c_str());
            continue;
        }
        solid.calculateRelativeToPaperAndSolid(mInks[k], &local.paper, nullptr);
        for (auto& [tone, sample] : local.tones[k]) {
            sample.calculateRelativeToPaperAndSolid(mInks[k], &local.paper, &solid);
            mergeSample(mTones[k], tone, sample);
        }
        appendEach(mReadings.tones[k], readings.tones[k]);
        mSolids[k].addSample(solid);
        append(mReadings.solids[k], readings.solids[k]);
    }
    local.cmySolid.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &local.paper, nullptr);
    for (auto& [composition, sample] : local.g7Grays) {
        sample.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &local.paper, &local.cmySolid);
        mergeSample(mG7Grays, composition, sample);
    }
    mCMYSolid.addSample(local.cmySolid);
    append(mReadings.cmySolid, readings.cmySolid);
    appendEach(mReadings.g7Grays, readings.g7Grays);
    for (auto& [composition, sample] : local.grayFinder) {
        sample.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &local.paper, &local.cmySolid);
        mergeSample(mGrayFinderSamples, composition, sample);
    }
    local.paper.calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);
    mPaper.addSample(local.paper);
    append(mReadings.paper, readings.paper);
    return 0;
}

int CVCALC_CCgats_i::loadCGATSFiles(const std::vector<std::string>& paths, const std::vector<int>& sources,
                                    const std::vector<CVCALC_CInk>* inks, int patchSetKind,
                                    std::set<CVCALC_CInk>& foundInks, std::vector<std::string>& statusTexts)
{
    CMSWrapper::getCMSWrapper()->GetCMSLib(true);
    if (statusTexts.size() < paths.size())
        statusTexts.resize(paths.size());
    const KeptWarning warning = takeWarning(mErrorHandler);
    std::string errors;
    int loaded = 0;
    int failed = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int source = i < sources.size() ? sources[i] : eSourceNone;
        if (!isCgatsSource(source))
            continue;
        CErrorHandler::AppendFormat(mReport, "<p><u>%s</u>: <b>%s</b></p>\n", paths[i].c_str(),
                                    sourceName(source));
        std::vector<CVCALC_CInk> fileInks;
        bool spectral = false;
        const int r = addCGATSFile(paths[i], inks, source, patchSetKind, fileInks, spectral);
        if (r < 0) {
            statusTexts[i] = std::string("[ERROR]") + mErrorHandler->GetEventString();
            mReport += "<p><u>Import file error!!</u></p>\n";
            CErrorHandler::AppendFormat(mReport, "<p><code><pre>%s</pre></code></p>\n",
                                        mErrorHandler->GetEventString());
            mErrorHandler->ClearEvent();
            errors += statusTexts[i];
            ++failed;
            continue;
        }
        statusTexts[i].clear();
        if (r > 0) {
            statusTexts[i] = std::string("[WARNING]") + mErrorHandler->GetEventString();
            mReport += "<p><u>Import file warnings!</u></p>\n";
            CErrorHandler::AppendFormat(mReport, "<p><code><pre>%s</pre></code></p>\n",
                                        mErrorHandler->GetEventString());
            mErrorHandler->ClearEvent();
        }
        ++loaded;
        noteSpectra(spectral);
        foundInks.insert(fileInks.begin(), fileInks.end());
    }
    if (loaded == 0 && failed > 0)
        return mErrorHandler->SetFormattedEvent(kLoadCGATSFiles, -1, CErrorHandler::eError, "%s", errors.c_str());
    if (warning.kept) {
        mErrorHandler->SetFormattedEvent(kLoadCGATSFiles, warning.number, CErrorHandler::eWarning, "%s",
                                         warning.text.c_str());
        if (failed > 0)
            mErrorHandler->AppendEvent(kLoadCGATSFiles, 21, CErrorHandler::eWarning, false,
                                       "Not all measurement files could be loaded");
    } else if (failed > 0) {
        mErrorHandler->SetEvent(kLoadCGATSFiles, 21, CErrorHandler::eWarning,
                                "Not all measurement files could be loaded");
    }
    if (loaded > 1)
        CErrorHandler::AppendFormat(mReport, "<p>Number of loaded CGATS files: %d</p>\n", loaded);
    return mErrorHandler->GetEventNr();
}

int CVCALC_CCgats_i::addProfileFile(const std::string& path, int patchSetKind,
                                    std::vector<CVCALC_CInk>& profileInks)
{
    CVCALC_CProfile_i profile(mErrorHandler);
    CVCALC_CColorSample paper;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<CVCALC_ToneRamp> ramps;
    CVCALC_CColorSample cmySolid;
    CVCALC_CompositionSamples grays;
    if (profile.LoadProfile(path, mInks, patchSetKind, paper, solids, ramps, cmySolid, grays, nullptr, nullptr,
                            nullptr) < 0)
        return mErrorHandler->AppendEvent(kAddProfileFile, 0, CErrorHandler::eInfo, false,
                                          "Error in theMeasuredProfile.LoadProfile()");
    profileInks = profile.mInks;
    if (profileInks.empty())
        return mErrorHandler->SetEvent(kAddProfileFile, -1010, CErrorHandler::eError, "No inks specified.");
    // Each sample the profile gives is one reading of the profile.
    auto where = std::make_shared<CVCALC_ReadingSource>();
    where->name = "profile " + path;
    const auto add = [&](CVCALC_CColorSample& to, CVCALC_Readings& readings,
                         const CVCALC_CColorSample& sample) {
        to.addSample(sample);
        if (sample.getNumMeasurements() > 0)
            readings.push_back(CVCALC_Reading{sample, where});
    };
    add(mPaper, mReadings.paper, paper);
    mOverprints[eRed].addSample(profile.mOverprintMY);
    mOverprints[eGreen].addSample(profile.mOverprintCY);
    mOverprints[eBlue].addSample(profile.mOverprintCM);
    for (std::size_t k = 0; k < mInks.size() && k < solids.size(); ++k)
        add(mSolids[k], mReadings.solids[k], solids[k]);
    for (std::size_t k = 0; k < mInks.size() && k < ramps.size(); ++k)
        for (const auto& [point, sample] : ramps[k])
            if (sample.getNumMeasurements() > 0) {
                mergeSample(mTones[k], point.x, sample);
                mReadings.tones[k][point.x].push_back(CVCALC_Reading{sample, where});
            }
    if (cmySolid.getNumMeasurements() > 0 && !grays.empty()) {
        add(mCMYSolid, mReadings.cmySolid, cmySolid);
        for (const auto& [composition, sample] : grays)
            if (sample.getNumMeasurements() > 0) {
                mergeSample(mG7Grays, composition, sample);
                mReadings.g7Grays[composition].push_back(CVCALC_Reading{sample, where});
            }
        for (const auto& [composition, sample] : *profile.GetGrayFinderPatches())
            mergeSample(mGrayFinderSamples, composition, sample);
    }
    return 0;
}

int CVCALC_CCgats_i::loadProfileFiles(const std::vector<std::string>& paths, const std::vector<int>& sources,
                                      const std::vector<CVCALC_CInk>* inks, int patchSetKind,
                                      std::set<CVCALC_CInk>& foundInks, std::vector<std::string>& statusTexts)
{
    CMSWrapper::getCMSWrapper()->GetCMSLib(true);
    (void)inks;
    if (statusTexts.size() < paths.size())
        statusTexts.resize(paths.size());
    const KeptWarning warning = takeWarning(mErrorHandler);
    int loaded = 0;
    int failed = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const int source = i < sources.size() ? sources[i] : eSourceNone;
        if (!isProfileSource(source))
            continue;
        CErrorHandler::AppendFormat(mReport, "<p><u>%s</u>: <b>%s</b></p>\n", paths[i].c_str(),
                                    sourceName(source));
        std::vector<CVCALC_CInk> profileInks;
        const int r = addProfileFile(paths[i], patchSetKind, profileInks);
        if (r < 0) {
            statusTexts[i] = std::string("[ERROR]") + mErrorHandler->GetEventString();
            mReport += "<p><u>Import Profile Error!</u></p>\n";
            CErrorHandler::AppendFormat(mReport, "<p><code><pre>%s</pre></code></p>\n",
                                        mErrorHandler->GetEventString());
            mErrorHandler->ClearEvent();
            ++failed;
            continue;
        }
        statusTexts[i].clear();
        if (r > 0) {
            statusTexts[i] = std::string("[WARNING]") + mErrorHandler->GetEventString();
            mReport += "<p><u>Import Profile warnings!</u></p>\n";
            CErrorHandler::AppendFormat(mReport, "<p><code><pre>%s</pre></code></p>\n",
                                        mErrorHandler->GetEventString());
            mErrorHandler->ClearEvent();
        }
        ++loaded;
        mSpectral = 0;
        for (std::size_t p = 0; p < profileInks.size(); ++p)
            for (std::size_t j = 0; j < mInks.size(); ++j)
                if (mInks[j] == profileInks[p])
                    mInkIndex[j] = static_cast<int>(p);
        foundInks.insert(profileInks.begin(), profileInks.end());
    }
    if (warning.kept) {
        mErrorHandler->SetFormattedEvent(kLoadProfileFiles, warning.number, CErrorHandler::eWarning, "%s",
                                         warning.text.c_str());
        if (failed > 0)
            mErrorHandler->AppendEvent(kLoadProfileFiles, 21, CErrorHandler::eWarning, false,
                                       "Not all profiles could be loaded");
    } else if (failed > 0) {
        mErrorHandler->SetEvent(kLoadProfileFiles, 21, CErrorHandler::eWarning, "Not all profiles could be loaded");
    }
    if (loaded > 1)
        CErrorHandler::AppendFormat(mReport, "<p>Number of loaded Profiles: %d</p>\n", loaded);
    return mErrorHandler->GetEventNr();
}

} // namespace CorvaneCalculator
