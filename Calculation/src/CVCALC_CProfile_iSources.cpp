// The print profile's sources of samples: a colour process bound by name, the gray-finder
// patches computed through it, and CGATS characterisation data read through the set loader.
#include "CVCALC_CProfile_i.h"
#include "Diagnostics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <Colvarin/Cgats.h>
#include <Colvarin/Processes.h>
#include <Nucleorin/TOneMeasurement.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_TuningSettings.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CCgats_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kFromCGATS = "CorvaneCalculator::CVCALC_CProfile_i::LoadProfile_FromCGATS";

// The file of the characterisation folder that name names: the exact name, else the one entry
// whose name matches ignoring case. Empty for a name that is not a plain file name.
std::filesystem::path characterisationFile(const std::string& folder, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return {};
    const std::filesystem::path dir(folder);
    const std::filesystem::path exact = dir / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (cvcalc_isEqualIgnoreCase(it->path().filename().string(), name))
            return it->path();
    return exact;
}

} // namespace

TProcPtr CVCALC_CProfile_i::GetExternalProc() const
{
    if (!isExternal())
        return TProcPtr();
    if (!mExternalProc || mExternalProcName != mProfileName) {
        // A failed open is not kept: the next call tries again.
        mExternalProc = CMSWrapper::getCMSWrapper()->WRAP_TCMS_ProcDBNew(false, mProfileName.c_str());
        mExternalProcName = mProfileName;
    }
    return mExternalProc;
}

int CVCALC_CProfile_i::setExternalProfile(const std::string& name, std::vector<int> channels)
{
    mInkIndexes.clear();
    mNumProcessChannels = 0;
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const TProcPtr process = wrapper->WRAP_TCMS_ProcDBNew(false, name.c_str());
    if (!process)
        return mErrorHandler->SetFormattedEvent("CorvaneCalculator::CVCALC_CProfile_i::setExternalProfile", -901,
                                                CErrorHandler::eError,
                                                "CMS Error in TCMS_ProcDBNew(). Could not load profile <%s>",
                                                name.c_str());
    mProfileName = name;
    mExternalProc = process;
    mExternalProcName = name;
    mNumProcessChannels = TCMS_ProcGetNrInks(process);
    mInkIndexes = std::move(channels);
    takeDefaultKernel();
    if (const char* illuminant = TCMS_ProcGetIlluminant(process))
        if (TIlluminant* named = wrapper->WRAP_TCMS_GetIlluminant(illuminant))
            mIlluminant = named;
    return 0;
}

void CVCALC_CProfile_i::takeDefaultKernel()
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    mKernelOwner = wrapper->GetCMSLib(false);
    mIlluminant = wrapper->WRAP_TCMS_GetDefaultIlluminant();
    mObserver = wrapper->WRAP_TCMS_GetDefaultObserver();
    mGeometry = wrapper->WRAP_TCMS_GetDefaultGeometry();
}

int CVCALC_CProfile_i::sampleFromProcess(const TProcPtr& process, const CVCALC_CColorComposition& composition,
                                         int toneResolution, CVCALC_CColorSample& sample, bool& skipped) const
{
    skipped = false;
    std::vector<double> device(static_cast<std::size_t>(std::max(mNumProcessChannels, 1)), 1.0);
    int counted = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < mInks.size() && i < composition.GetNumComponents(); ++i) {
        double v = composition[static_cast<unsigned int>(i)];
        // A resolution of 1 has a single level and no step between levels: no quantisation.
        if (toneResolution > 1)
            v = std::trunc((toneResolution - 1) * v + 0.5) / (toneResolution - 1);
        const int channel = i < mInkIndexes.size() ? mInkIndexes[i] : -1;
        if (v > 0.0) {
            ++counted;
            last = i;
            if (channel < 0 || channel >= mNumProcessChannels) {
                skipped = true;
                return 0;
            }
        }
        if (channel >= 0 && channel < mNumProcessChannels && v > 0.0)
            device[static_cast<std::size_t>(channel)] = 1.0 - v;
    }
    const CVCALC_CInk& ink = counted == 1 ? mInks[last] : CVCALC_CInk::BlackInk();
    // A process knows the colours it prints, not their spectra: the sample takes the colour
    // alone, so that its densities and tone values follow the tristimulus rule of measured
    // samples that carry no spectrum. A spectrum made up for the colour would give densities
    // no measurement of that colour has.
    const std::shared_ptr<TOneMeasurement> measurement = TCMS_ProcToMeasurement(process, device.data(), true);
    return CMSWrapper::getCMSWrapper()->getMeasurementValues(ink, measurement.get(), nullptr, mIlluminant,
                                                             mObserver, mGeometry, sample);
}

int CVCALC_CProfile_i::LoadSamplesFromProc(const std::set<CVCALC_CColorComposition>& compositions,
                                           int toneResolution, bool& spectral, CVCALC_ProfilePatches& samples)
{
    spectral = false;
    samples.clear();
    const TProcPtr process = GetExternalProc();
    if (!process || mNumProcessChannels == 0)
        return mErrorHandler->SetEvent("CorvaneCalculator::CVCALC_CProfile_i::LoadSamplesFromProc", -1,
                                       CErrorHandler::eError,
                                       "Internal Error: invalid CMS profile handle or no inks in profile");
    bool allSpectral = true;
    for (const CVCALC_CColorComposition& composition : compositions) {
        CVCALC_CColorSample sample;
        bool skipped = false;
        if (sampleFromProcess(process, composition, toneResolution, sample, skipped) != 0)
            return mErrorHandler->SetFormattedEvent("CorvaneCalculator::CVCALC_CProfile_i::LoadSamplesFromProc", -1,
                                                    CErrorHandler::eError, "Could not read profile sample %s",
                                                    composition.toString(0).c_str());
        if (skipped)
            continue;
        if (!sample.hasSpectralData())
            allSpectral = false;
        samples.emplace(composition, sample);
    }
    spectral = allSpectral;
    return mErrorHandler->GetEventNr();
}

int CVCALC_CProfile_i::LoadGrayFinderPatches(int grayTints)
{
    mGrayFinderPatches.clear();
    if (grayTints < 1)
        return 0;
    const double step = 1.0 / (grayTints + 1);
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    const unsigned int n = static_cast<unsigned int>(mInks.size());
    std::set<CVCALC_CColorComposition> compositions;
    for (int k = 1; k <= grayTints; ++k)
        for (const CVCALC_CColorComposition& c : finder->GetCompositionsAroundGray(k * step, 2, n))
            compositions.insert(c);
    bool spectral = false;
    CVCALC_ProfilePatches samples;
    if (LoadSamplesFromProc(compositions, cvcalc_getToneResolution(), spectral, samples) < 0) {
        brimtalLogLine(mErrorHandler, "Warning: no GrayFinder patches in profile\n");
        mErrorHandler->ClearEvent();
    }
    // The gray finder needs at least 175 patches (seven levels of 25) to solve anything.
    if (samples.size() < 175)
        return 0;
    for (const auto& [composition, sample] : samples)
        mGrayFinderPatches.emplace(
            CVCALC_CColorComposition(std::vector<double>{composition[0], composition[1], composition[2]}), sample);
    return static_cast<int>(mGrayFinderPatches.size());
}

int CVCALC_CProfile_i::LoadProfile_FromCGATS(const std::string& name, const std::string& folder,
                                             const std::vector<CVCALC_CInk>& inks, int patchSetMode,
                                             CVCALC_CColorSample& paper, std::vector<CVCALC_CColorSample>& solids,
                                             std::vector<CVCALC_ToneRamp>& ramps, CVCALC_CColorSample& cmySolid,
                                             CVCALC_ProfilePatches& grays, std::string* conditions,
                                             std::string* source, std::string* sourceDetail)
{
    // The CMY solid and the grays address components 0 to 2.
    if (inks.size() < 3)
        return mErrorHandler->SetFormattedEvent(kFromCGATS, -907, CErrorHandler::eError,
                                                "Profile <%s> needs at least three inks (%d given).", name.c_str(),
                                                static_cast<int>(inks.size()));
    CVCALC_CCgats_i loader(mErrorHandler);
    loader.Init(&inks, std::string());
    const std::filesystem::path file = characterisationFile(folder, name);
    const std::string path = file.empty() ? (std::filesystem::path(folder) / "-").string() : file.string();
    std::set<CVCALC_CInk> found;
    std::vector<std::string> status(1);
    int result = 0;
    if (file.empty()) {
        // A name with a folder part leaves the characterisation folder: it is not there.
        result = mErrorHandler->SetFormattedEvent("CorvaneCalculator::CVCALC_CCgats_i::loadCGATSFiles", -1,
                                                  CErrorHandler::eError, "[ERROR]No characterisation file %s",
                                                  name.c_str());
    } else {
        result = loader.loadCGATSFiles({path}, {CVCALC_CCgats_i::eSourceCharacterizationData}, &inks, patchSetMode,
                                       found, status);
    }
    if (result < 0)
        return mErrorHandler->AppendFormattedEvent(kFromCGATS, 0, CErrorHandler::eInfo, false,
                                                   "Error in Loading CGATS file as profile <%s>",
                                                   file.empty() ? name.c_str() : path.c_str());
    loader.FilterGrayFinderSamples(patchSetMode);
    const std::string fileReport = loader.mReport;
    loader.toString(found);
    const std::string summary = loader.mReport.substr(fileReport.size());

    const unsigned int n = static_cast<unsigned int>(inks.size());
    mOwnSamples = true;
    mProfileName = name;
    mInks = inks;
    mInkIndexes.clear();
    for (const CVCALC_CInk& ink : inks)
        mInkIndexes.push_back(loader.GetInkIndex(ink));
    mNumProcessChannels = static_cast<int>(found.size());
    takeDefaultKernel();
    mHasSpectralData = loader.mSpectral == 1;
    if (conditions)
        *conditions = "From CGATS";
    if (source) {
        *source = "From CGATS";
        if (sourceDetail)
            *sourceDetail = "From CGATS";
    }

    paper = loader.mPaper;
    paper.calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);
    AddProfilePatch(CVCALC_CColorComposition(n), paper);

    solids.assign(n, CVCALC_CColorSample());
    ramps.assign(n, CVCALC_ToneRamp());
    for (unsigned int i = 0; i < n; ++i) {
        if (mInkIndexes[i] < 0)
            continue;
        solids[i] = loader.mSolids[i];
        solids[i].calculateRelativeToPaperAndSolid(inks[i], &paper, nullptr);
        AddProfilePatch(CVCALC_CColorComposition(n, i, 1.0), solids[i]);
        for (const auto& [tone, stored] : loader.mTones[i]) {
            if (!(tone > 0.0 && tone < 1.0))
                continue;
            CVCALC_CColorSample sample = stored;
            sample.calculateRelativeToPaperAndSolid(inks[i], &paper, &solids[i]);
            ramps[i].emplace(SarnithPoint(tone, 0.0, 0.0), sample);
            AddProfilePatch(CVCALC_CColorComposition(n, i, tone), sample);
        }
    }

    cmySolid = loader.mCMYSolid;
    cmySolid.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &paper, nullptr);
    CVCALC_CColorComposition cmy(n);
    cmy[0] = cmy[1] = cmy[2] = 1.0;
    AddProfilePatch(cmy, cmySolid);

    grays.clear();
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    for (const auto& [composition, stored] : loader.mGrayFinderSamples) {
        if (!finder->IsGrayFinderComposition(patchSetMode, composition))
            continue;
        CVCALC_CColorSample sample = stored;
        sample.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &paper, &cmySolid);
        grays.emplace(composition, sample);
        CVCALC_CColorComposition patch(n);
        for (unsigned int c = 0; c < 3; ++c)
            patch[c] = composition[c];
        AddProfilePatch(patch, sample);
    }

    mOverprintMY.addSample(loader.mOverprints[CVCALC_CCgats_i::eRed]);
    mOverprintCY.addSample(loader.mOverprints[CVCALC_CCgats_i::eGreen]);
    mOverprintCM.addSample(loader.mOverprints[CVCALC_CCgats_i::eBlue]);

    if (!mErrorHandler->hasError()) {
        mLoaderReportHtml = summary;
        mProfileInfoHtml = fileReport;
        if (mErrorHandler->hasWarning() && mErrorHandler->hasEvent()) {
            mProfileInfoHtml = std::string("<pre>WARNING: ") + mErrorHandler->GetEventString() + "</pre><br/>\n" +
                               mProfileInfoHtml;
            mErrorHandler->ClearEvent();
        }
    }
    return result;
}

void CVCALC_CProfile_i::AddProfilePatch(const CVCALC_CColorComposition& composition,
                                        const CVCALC_CColorSample& sample)
{
    mProfilePatches.emplace(composition, sample);
}

} // namespace CorvaneCalculator
