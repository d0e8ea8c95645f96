// The print profile: life cycle, copying, loading from a colour process, the list of usable
// processes and the texts of the profile.
#include "CVCALC_CProfile_i.h"

#include <Colvarin/Illuminants.h>
#include <Colvarin/Processes.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Brimtal/CVCALC_TuningSettings.h>

namespace CorvaneCalculator {

namespace {

const char* const kLoadProfile = "CorvaneCalculator::CVCALC_CProfile_i::LoadProfile";
const unsigned int kLabel = CVCALC_CColorSample::kFormatMaskAbsolute;

bool hasText(const char* text)
{
    return text && *text;
}

void row(std::string& html, const char* format, const char* value)
{
    if (hasText(value))
        CErrorHandler::AppendFormat(html, format, value);
}

} // namespace

CVCALC_CProfile_i::CVCALC_CProfile_i(CErrorHandler* errorHandler)
    : mErrorHandler(errorHandler), mIlluminant(nullptr), mObserver(nullptr), mGeometry(nullptr),
      mNumProcessChannels(0), mHasSpectralData(false), mOwnSamples(false)
{
}

CVCALC_CProfile_i::CVCALC_CProfile_i(const CVCALC_CProfile_i& other)
    : mErrorHandler(other.mErrorHandler), mIlluminant(other.mIlluminant), mObserver(other.mObserver),
      mGeometry(other.mGeometry), mCMSLibrary(other.mCMSLibrary), mNumProcessChannels(other.mNumProcessChannels),
      mInkIndexes(other.mInkIndexes),
      mHasSpectralData(false), mOwnSamples(false)
{
    CopyFrom(other);
}

CVCALC_CProfile_i::~CVCALC_CProfile_i() = default;

CVCALC_CProfile_i& CVCALC_CProfile_i::operator=(const CVCALC_CProfile_i& other)
{
    if (&other == this)
        return *this;
    mIlluminant = other.mIlluminant;
    mObserver = other.mObserver;
    mGeometry = other.mGeometry;
    mCMSLibrary = other.mCMSLibrary;
    mNumProcessChannels = other.mNumProcessChannels;
    mInkIndexes = other.mInkIndexes;
    CopyFrom(other);
    return *this;
}

void CVCALC_CProfile_i::CopyFrom(const CVCALC_CProfile_i& other)
{
    if (&other == this)
        return;
    mErrorHandler = other.mErrorHandler;
    Reset(&other.mInks);
    if (other.isExternal() && other.GetExternalProc()) {
        setExternalProfile(other.mProfileName, other.mInkIndexes);
    } else {
        mProfileName = other.mProfileName;
        mInkIndexes = other.mInkIndexes;
        mNumProcessChannels = other.mNumProcessChannels;
        mIlluminant = other.mIlluminant;
        mObserver = other.mObserver;
        mGeometry = other.mGeometry;
        mCMSLibrary = other.mCMSLibrary;
    }
    mProfilePatches = other.mProfilePatches;
    mGrayFinderPatches = other.mGrayFinderPatches;
    mHasSpectralData = other.mHasSpectralData;
    mProfileInfoHtml = other.mProfileInfoHtml;
    mInkInfoHtml = other.mInkInfoHtml;
    mLoaderReportHtml = other.mLoaderReportHtml;
    mOwnSamples = other.mOwnSamples;
    mOverprintMY = other.mOverprintMY;
    mOverprintCY = other.mOverprintCY;
    mOverprintCM = other.mOverprintCM;
}

void CVCALC_CProfile_i::Reset(const std::vector<CVCALC_CInk>* inks)
{
    mOwnSamples = false;
    mProfileName.clear();
    mExternalProc.reset();
    mExternalProcName.clear();
    mIlluminant = nullptr;
    mObserver = nullptr;
    mGeometry = nullptr;
    mCMSLibrary.reset();
    mNumProcessChannels = 0;
    mHasSpectralData = false;
    mInkIndexes.clear();
    mProfilePatches.clear();
    mGrayFinderPatches.clear();
    mOverprintMY.resetSample();
    mOverprintCY.resetSample();
    mOverprintCM.resetSample();
    if (inks)
        mInks = *inks;
    else
        mInks.clear();
    mProfileInfoHtml.clear();
    mInkInfoHtml.clear();
    mLoaderReportHtml.clear();
}

int CVCALC_CProfile_i::LoadProfile(const std::string& name, const std::vector<CVCALC_CInk>& inks, int patchSetMode,
                                   CVCALC_CColorSample& paper, std::vector<CVCALC_CColorSample>& solids,
                                   std::vector<CVCALC_ToneRamp>& ramps, CVCALC_CColorSample& cmySolid,
                                   CVCALC_ProfilePatches& grays, std::string* conditions, std::string* source,
                                   std::string* sourceDetail)
{
    Reset(nullptr);
    // Overprints, the CMY solid and the grays address components 0 to 2.
    if (inks.size() < 3)
        return mErrorHandler->SetFormattedEvent(kLoadProfile, -907, CErrorHandler::eError,
                                                "Profile <%s> needs at least three inks (%d given).", name.c_str(),
                                                static_cast<int>(inks.size()));

    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetCharsetTarget_Spec(folder, extension);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.compare(dot, std::string::npos, extension) == 0)
        return LoadProfile_FromCGATS(name, folder, inks, patchSetMode, paper, solids, ramps, cmySolid, grays,
                                     conditions, source, sourceDetail);

    std::vector<CVCALC_CInk> processInks;
    std::vector<int> channels;
    if (GetProfileColorants(name, inks, processInks, channels, mErrorHandler) < 0)
        return mErrorHandler->AppendFormattedEvent(kLoadProfile, 0, CErrorHandler::eInfo, false,
                                                   "Error in GetProfileColorants() for Profile <%s>", name.c_str());
    if (channels.size() != inks.size())
        return mErrorHandler->SetFormattedEvent(kLoadProfile, -1, CErrorHandler::eError,
                                                "Ink indexes size mismatch (%d,%d)", static_cast<int>(channels.size()),
                                                static_cast<int>(inks.size()));
    for (std::size_t i = 0; i < inks.size() && i < 4; ++i)
        if (channels[i] < 0)
            return mErrorHandler->SetFormattedEvent(kLoadProfile, -907, CErrorHandler::eError,
                                                    "Profile <%s> does not contain all process inks.", name.c_str());
    mInks = inks;
    if (setExternalProfile(name, channels) < 0)
        return mErrorHandler->AppendEvent(kLoadProfile, 0, CErrorHandler::eInfo, false, "Error in setExternalProfile)");

    {
        const TProcPtr process = GetExternalProc();
        CErrorHandler::Format(mProfileInfoHtml, "<pa><b>%s</b></pa>\n", name.c_str());
        std::string typeRows;
        if (TCMS_ProcIsICCProc(process))
            GetICCProfileHeaderInfoHtml(process, typeRows);
        else
            GetZandorProfileInfoHtml(process, typeRows);
        mProfileInfoHtml += "<table class='lbl'>";
        mProfileInfoHtml += typeRows;
        const char* illuminant = mIlluminant ? TCMS_IllumGetName(mIlluminant) : nullptr;
        row(mProfileInfoHtml, "<tr><td class='lbl'>Date:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetDate(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>Profile Type:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetType(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>Illuminant:</td><td class='val'>%s</td></tr>\n", illuminant);
        row(mProfileInfoHtml, "<tr><td class='lbl'>Geometry:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetGeometryName(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>Username:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetUserName(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>Chart Name:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetChartName(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>Spectrophotometer Name:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetSpectrophotometerName(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>Proofer Name:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetProoferName(process));
        row(mProfileInfoHtml, "<tr><td class='lbl'>EPL Name:</td><td class='val'>%s</td></tr>\n",
            TCMS_ProcGetEPLName(process));
        if (conditions) {
            const char* geometry = TCMS_ProcGetGeometryName(process);
            CErrorHandler::Format(*conditions, "%s, Geometry: %s", illuminant ? illuminant : "",
                                  geometry ? geometry : "");
        }
        if (source)
            *source = TCMS_ProcIsICCProc(process) > 0 ? "From ICC Profile" : "From Zandor Profile";
        if (sourceDetail)
            sourceDetail->clear();
    }

    const int result = loadFromProcess(name, patchSetMode, paper, solids, ramps, cmySolid, grays);
    if (result < 0) {
        Reset(nullptr);
        return result;
    }
    CErrorHandler::AppendFormat(mProfileInfoHtml,
                                "<tr><td class='lbl'>Has Spectral Data:</td><td class='val'>%s</td></tr>\n",
                                mHasSpectralData ? "YES" : "NO");
    mProfileInfoHtml += "</table></p>";
    return result;
}

int CVCALC_CProfile_i::loadFromProcess(const std::string& name, int patchSetMode, CVCALC_CColorSample& paper,
                                       std::vector<CVCALC_CColorSample>& solids, std::vector<CVCALC_ToneRamp>& ramps,
                                       CVCALC_CColorSample& cmySolid, CVCALC_ProfilePatches& grays)
{
    const unsigned int n = static_cast<unsigned int>(mInks.size());
    const int s = cvcalc_getDefaultNumberOfSamples();
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    std::set<CVCALC_CColorComposition> compositions;
    // A count of 0 has no step: it asks for no ramps, like a negative one.
    for (unsigned int i = 0; i < n && s > 0; ++i)
        if (mInkIndexes[i] >= 0)
            for (int k = 0; k <= s; ++k)
                compositions.insert(CVCALC_CColorComposition(n, i, static_cast<double>(k) / s));
    for (int k = 0; k <= s && s > 0; ++k)
        compositions.insert(finder->GetGrayComposition(static_cast<double>(k) / s, n));
    for (const auto& pair : {std::pair<unsigned, unsigned>{1, 2}, {0, 2}, {0, 1}}) {
        CVCALC_CColorComposition overprint(n);
        overprint[pair.first] = overprint[pair.second] = 1.0;
        compositions.insert(overprint);
    }

    paper.resetSample();
    cmySolid.resetSample();
    solids.assign(n, CVCALC_CColorSample());
    ramps.assign(n, CVCALC_ToneRamp());
    grays.clear();

    CVCALC_ProfilePatches computed;
    const int result = LoadSamplesFromProc(compositions, cvcalc_getToneResolution(), mHasSpectralData, computed);
    if (result < 0)
        return mErrorHandler->AppendFormattedEvent(kLoadProfile, 0, CErrorHandler::eInfo, false,
                                                   "Error in LoadSamplesFromProc() for Profile <%s>", name.c_str());
    for (const auto& [composition, sample] : computed)
        AddProfilePatch(composition, sample);

    if (!GetSample(CVCALC_CColorComposition(n), paper))
        return mErrorHandler->SetFormattedEvent(kLoadProfile, -107, CErrorHandler::eError,
                                                "No patch for paper found in Profile <%s>.", name.c_str());
    for (unsigned int i = 0; i < n; ++i) {
        if (mInkIndexes[i] < 0)
            continue;
        if (!GetSample(CVCALC_CColorComposition(n, i, 1.0), solids[i])) {
            if (mInks[i].isProcessInk())
                return mErrorHandler->SetFormattedEvent(kLoadProfile, -108, CErrorHandler::eError,
                                                        "No patch for solid ink %s found in Profile <%s>",
                                                        mInks[i].toString().c_str(), name.c_str());
            continue;
        }
        solids[i].calculateRelativeToPaperAndSolid(mInks[i], &paper, nullptr);
    }
    CVCALC_CColorComposition cmy(n);
    cmy[0] = cmy[1] = cmy[2] = 1.0;
    const bool hasCMYSolid = GetSample(cmy, cmySolid);
    if (hasCMYSolid)
        cmySolid.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &paper, nullptr);

    for (const auto& [composition, stored] : mProfilePatches) {
        CVCALC_CColorSample sample = stored;
        int single = -1;
        if (composition.IsSingleInkComposition(single)) {
            const double v = composition[static_cast<unsigned int>(single)];
            if (v > 0.0 && v < 1.0) {
                sample.calculateRelativeToPaperAndSolid(mInks[static_cast<std::size_t>(single)], &paper,
                                                        &solids[static_cast<std::size_t>(single)]);
                ramps[static_cast<std::size_t>(single)].emplace(SarnithPoint(v, 0.0, 0.0), sample);
            }
            continue;
        }
        if (!hasCMYSolid)
            continue;
        bool others = false;
        for (unsigned int c = 3; c < composition.GetNumComponents(); ++c)
            others = others || composition[c] > 0.0;
        if (others)
            continue;
        const double c = composition[0], m = composition[1], y = composition[2];
        if (!(c > 0.0) && m >= 1.0 && y >= 1.0)
            mOverprintMY.addSample(sample);
        else if (!(m > 0.0) && c >= 1.0 && y >= 1.0)
            mOverprintCY.addSample(sample);
        else if (!(y > 0.0) && c >= 1.0 && m >= 1.0)
            mOverprintCM.addSample(sample);
        else if (c > 0.0 && c < 1.0 && m > 0.0 && y > 0.0) {
            const CVCALC_CColorComposition gray(std::vector<double>{c, m, y});
            if (finder->IsGrayComposition(gray)) {
                sample.calculateRelativeToPaperAndSolid(CVCALC_CInk::BlackInk(), &paper, &cmySolid);
                grays.emplace(gray, sample);
            }
        }
    }

    mInkInfoHtml = "<p>Ink Info:<ul>";
    CErrorHandler::AppendFormat(mInkInfoHtml, "<li><b>Paper:</b><br/>%s</li>", paper.toStringLabel(kLabel).c_str());
    for (unsigned int i = 0; i < n; ++i) {
        if (mInkIndexes[i] < 0)
            continue;
        CErrorHandler::AppendFormat(mInkInfoHtml, "<li><b>%s [%s]</b><br/>", mInks[i].GetInkName(),
                                    mInks[i].GetInkBookName());
        mInkInfoHtml += solids[i].toStringLabel(kLabel);
        mInkInfoHtml += "</li>";
    }
    mInkInfoHtml += "</ul></p>";
    if (patchSetMode == 3 || patchSetMode == 4)
        LoadGrayFinderPatches(15);
    paper.calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);
    return result;
}

void CVCALC_CProfile_i::GetZandorProfileInfoHtml(TProcPtr process, std::string& out) const
{
    CErrorHandler::Format(out, "<tr><td class='lbl'>Type:</td><td class='val'>%s</td></tr>\n", "Zandor Profile");
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Solvane:</td><td class='val'>%s</td></tr>\n",
                                TCMS_ProcIsSolvaneProc(process) ? "Yes" : "No");
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Multi Channel:</td><td class='val'>%s</td></tr>\n",
                                TCMS_ProcIsMCProc(process) ? "Yes" : "No");
}

void CVCALC_CProfile_i::GetICCProfileHeaderInfoHtml(TProcPtr process, std::string& out) const
{
    out.clear();
    char creator[8] = {}, version[8] = {}, profileClass[8] = {}, colorSpace[8] = {}, connection[8] = {}, cmm[8] = {};
    unsigned int date[6] = {};
    if (TCMS_ProcICCGetHeaderData(process, creator, version, profileClass, colorSpace, connection, cmm, date) != 0) {
        const char* processName = TCMS_ProcGetName(process);
        CErrorHandler::Format(out, "<b>Warning:</b> Profile %s : could not read header info<br/>",
                              processName ? processName : "");
        return;
    }
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Is Zandor ICC Profile:</td><td class='val'>%s</td></tr>\n",
                                TCMS_ProcIsZandorICCProc(process) ? "Yes" : "No");
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Creator:</td><td class='val'>%s</td></tr>\n", creator);
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Version:</td><td class='val'>%s</td></tr>\n", version);
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Profile Class:</td><td class='val'>%s</td></tr>\n",
                                profileClass);
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Device Color Space:</td><td class='val'>%s</td></tr>\n",
                                colorSpace);
    CErrorHandler::AppendFormat(out,
                                "<tr><td class='lbl'>Profile Connection Space:</td><td class='val'>%s</td></tr>\n",
                                connection);
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>CMM Signature:</td><td class='val'>%s</td></tr>\n", cmm);
    CErrorHandler::AppendFormat(out, "<tr><td class='lbl'>Creation date:</td><td class='val'>%d-%d-%d %d:%d:%d</td></tr>\n",
                                static_cast<int>(date[0]), static_cast<int>(date[1]), static_cast<int>(date[2]),
                                static_cast<int>(date[3]), static_cast<int>(date[4]), static_cast<int>(date[5]));
}

int CVCALC_CProfile_i::GetListOfProfiles(std::vector<std::string>& names)
{
    names.clear();
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    wrapper->GetCMSLib(true);
    static const char* const books[4] = {"process", "process", "process", "process"};
    static const char* const inks[4] = {"cyan", "magenta", "yellow", "black"};
    int state = 0;
    while (const char* name =
               wrapper->WRAP_TCMSDB_ProcScanExt(&state, "print", "print", 4, 0, 0, books, inks, 1, 1, 0, nullptr))
        names.emplace_back(name);
    return 0;
}

std::string CVCALC_CProfile_i::toString(int level, const char* title, const char* prefix) const
{
    if (level <= 0)
        return std::string();
    const std::string p = prefix ? prefix : "";
    std::string text = p + (title ? std::string(title) + "\n" : std::string("Profile:\n"));
    for (const auto& [composition, sample] : mProfilePatches)
        text += p + "\tComposition " + composition.toString(0) + ",Lab " + sample.toStringLabel(kLabel) + "\n";
    return text;
}

} // namespace CorvaneCalculator
