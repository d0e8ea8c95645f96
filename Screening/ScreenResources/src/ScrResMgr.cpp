#include "ScrResMgr_Priv.h"

#include "Paths.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ScreensContainer.h>
#include <Dottavel/Ssb.h>
#include <Nestovar/Nestovar.h>
#include <NumberText/NumberText.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace Kovaterm;

namespace {

// The progress total and last report are one for the process.
std::mutex g_progressMutex;
int g_progressTotal = 0;
int g_progressPercent = 0;
std::string g_progressText;

// A distance truncated toward zero; NaN and huge distances never beat the starting bound.
int Truncated(double value)
{
    return value < 1e9 ? static_cast<int>(value) : INT_MAX;
}

// The nearest entry to an angle and a ruling: whole-degree angle distance first, then whole-line
// ruling distance; ties keep the earlier entry.
struct NearestEntry {
    double angle, ruling;
    int bestAngle = 1000;
    int bestRuling = 1000;
    const screntry* best = nullptr;

    // Whether the entry is nearer than the best so far (and becomes it).
    bool Take(const screntry* e)
    {
        const int da = Truncated(std::fabs(e->nominalAngle - angle));
        const int dr = Truncated(std::fabs(e->nominalRuling - ruling));
        if (da < bestAngle || (da == bestAngle && dr < bestRuling)) {
            bestAngle = da;
            bestRuling = dr;
            best = e;
            return true;
        }
        return false;
    }
};

} // namespace

void ResetScrEntry(screntry& entry)
{
    std::memset(&entry, 0, sizeof entry);
}

// ---- Private part ------------------------------------------------------------------------------

ScrResMgr_Priv::ScrResMgr_Priv()
{
    ResetScrEntry(customScreenEntry);
    for (int& s : sourceAngle)
        s = -1;
}

void ScrResMgr_Priv::FreeFiltered()
{
    filteredAngles.clear();
    filteredRulings.clear();
    filteredScreenCount = 0;
}

void ScrResMgr_Priv::FreeTable()
{
    angles.clear();
    entries.clear();
    for (int& s : sourceAngle)
        s = -1;
    angleModulo = 0;
    FreeFiltered();
    writtenFiles.clear();
    writtenChecksums.clear();
}

void ScrResMgr_Priv::ResetEffects()
{
    modifiedDot.clear();
    modifiedDotName.clear();
    templateData.clear();
    effectGroup.InvalidateAllEffects();
    outputFilter.SetFilterOff();
    cachedTile.reset();
}

void ScrResMgr_Priv::SetState(int newState)
{
    if (newState == ScrResMgr::kStateEmpty) {
        resolution = 0;
        optics.clear();
        originalDot.clear();
        originalDotName.clear();
        databasePath.clear();
        screenPath.clear();
        resFileName.clear();
        resFilePath.clear();
        progress = nullptr;
        viewMode = 0;
        viewDot = originalDot;
        viewDotName = originalDotName;
        FreeTable();
        ResetEffects();
    } else if (newState == ScrResMgr::kStateFileChosen) {
        if (state > ScrResMgr::kStateFileChosen)
            FreeTable();
    } else if (newState == ScrResMgr::kStateLoaded) {
        if (state > ScrResMgr::kStateLoaded)
            ResetEffects();
    }
    state = newState;
}

int ScrResMgr_Priv::SetAndVerifyResfile(CQN_ErrorHandler& handler, const char* dot, int res, const char* opt,
                                        const char* databaseFolder, const char* screenFolder)
{
    static const char* const where = "ScrResMgr_Priv::SetAndVerifyResfile";
    auto fail = [&](const std::string& message) {
        SetState(ScrResMgr::kStateFileChosen);
        return handler.SetError(where, -1, "%s", message.c_str());
    };
    if (dot == nullptr || dot[0] == '\0')
        return fail("No dot specified for RES file");
    std::string code = dot;
    if (!IsSingleName(code))
        return fail("Invalid dot code [" + code + "]");
    const int wantedResolution = res > 0 ? res : 4000;
    std::string wantedOptics = (opt != nullptr && opt[0] != '\0') ? opt : "def";
    std::string dbPath = NormaliseFolder(databaseFolder);
    const std::string scrPath = NormaliseFolder(screenFolder);
    if (EqualsNoCase(code, "CONCENTRIC")) {
        const char* value = std::getenv("CONCENTRIC_DEFAULT_SCREENSET");
        code = value != nullptr ? value : "conporvell";
        if (!IsSingleName(code))
            return fail("Invalid dot code [" + code + "]");
    }
    if (StartsWithNoCase(code, "con") || StartsWithNoCase(code, "cw"))
        dbPath = NormaliseFolder(Screening::SCRScreensContainer::getScreensTemplatesPath().c_str());

    resolution = wantedResolution;
    optics = wantedOptics;
    databasePath = dbPath;
    screenPath = scrPath;
    originalDot = code;

    scrinfo_handle* info = scrinfo_open(databasePath.c_str());
    if (info == nullptr)
        return fail("Error in scrinfo_open(" + databasePath + ")");
    char name[201] = {0};
    if (!scrinfo_dotname(info, code.c_str(), name, 200)) {
        const int status = scrinfo_get_error(info);
        scrinfo_close(info);
        if (status == 3) {
            fail("The original dot " + code + " is not found or removed");
            const std::string why = DotFileFailure(dbPath, code);
            return why.empty() ? handler.GetErrorNr() : handler.AppendError(where, 0, why.c_str(), true);
        }
        return fail(NumberText::format("Error in retreiving the original dot name for dot %s (err=%d)", code.c_str(),
                                       status));
    }
    originalDotName = name;
    const char* file = scrinfo_get_resfilename(info, code.c_str(), optics.c_str(), resolution);
    if (file == nullptr && resolution != 4000) {
        resolution = 4000;
        file = scrinfo_get_resfilename(info, code.c_str(), optics.c_str(), resolution);
    }
    if (file == nullptr && EqualsNoCase(optics, "def")) {
        optics = "100";
        resolution = 4000;
        file = scrinfo_get_resfilename(info, code.c_str(), optics.c_str(), resolution);
    }
    if (file == nullptr) {
        scrinfo_close(info);
        return fail(NumberText::format("RES file not found for specific Dot [%s], Optics [%s] and resolution [%d]",
                                       code.c_str(), optics.c_str(), resolution));
    }
    const std::string fileName = file;
    scrinfo_close(info);
    if (!IsSingleName(fileName))
        return fail("Invalid RES file name [" + fileName + "]");
    resFileName = fileName;
    handler.ShowInfo(2, "Static screen resource: dot=%s, optics=%s, resolution=%d\n", code.c_str(), optics.c_str(),
                     resolution);
    std::string path = FindFile(databasePath, fileName);
    if (path.empty())
        path = databasePath + fileName;
    if (state < ScrResMgr::kStateLoaded || !EqualsNoCase(path, resFilePath)) {
        SetState(ScrResMgr::kStateFileChosen);
        resFilePath = path;
    }
    return 0;
}

int ScrResMgr_Priv::LoadCSBFileParameters(CQN_ErrorHandler& handler, screntry& entry, bool& found) const
{
    found = false;
    if (entry.dynamic > 0)
        return 0;
    const std::string name = entry.tileFileName;
    const std::string path = IsSingleName(name) ? FindFile(databasePath, name) : std::string();
    if (path.empty()) {
        handler.ShowInfo(1, "CSB file [%s] not found.\n", (databasePath + name).c_str());
        return 0;
    }
    found = true;
    csbheader header;
    if (load_csbheader_from_dottavel(path.c_str(), &header, nullptr) != 0) {
        handler.SetError("ScrResMgr_Priv::LoadCSBFileParameters", -1, "Invalid CSB header in %s", path.c_str());
        return handler.AppendError("ScrResMgr_Priv::LoadCSBFileParameters", 0,
                                   "Error in tmpvnd.LoadScreenDataHeader()");
    }
    entry.A = header.A;
    entry.B = header.B;
    entry.M = header.M;
    entry.N = header.N;
    entry.levels = header.maxlevel;
    entry.realAngle = Ssb::AngleAfterTileRotation(Ssb::Calculate_ScreenAngle(entry.A, entry.B, entry.M, entry.N, 90),
                                                  entry.reverse, entry.swap, 180);
    entry.realRuling = Ssb::Calculate_Ruling(entry.A, entry.B, entry.M, entry.N, 4000.0);
    return 0;
}

int ScrResMgr_Priv::MakeFilteredIndexList(CQN_ErrorHandler& handler)
{
    static const char* const where = "ScrResMgr_Priv::MakeFilteredIndexList";
    if (state < ScrResMgr::kStateLoaded)
        return handler.SetError(where, -1, "No RES file loaded");
    FreeFiltered();
    if (angles.empty())
        return handler.SetError(where, -1, "invalid angle pointers");
    for (int slot = 0; slot < AngleCount(); ++slot) {
        if (outputFilter.IsFilteredOut(angles[slot], -1))
            continue;
        const int source = sourceAngle[slot];
        const std::vector<screntry>& list = entries[source >= 0 ? source : slot];
        std::vector<int> kept;
        for (int j = 0; j < static_cast<int>(list.size()); ++j) {
            if (!outputFilter.IsFilteredOut(list[j].nominalAngle, list[j].nominalRuling))
                kept.push_back(j);
        }
        if (kept.empty())
            continue;
        filteredAngles.push_back(slot);
        if (source >= 0) {
            filteredRulings.emplace_back();
        } else {
            filteredScreenCount += static_cast<int>(kept.size());
            filteredRulings.push_back(std::move(kept));
        }
    }
    state = ScrResMgr::kStateFiltered;
    return 0;
}

// ---- Handle ------------------------------------------------------------------------------------

ScrResMgr::ScrResMgr(CQN_ErrorHandler* parent) : m_errorHandler("KOVATERM", parent), m_priv(new ScrResMgr_Priv)
{
    m_priv->effectGroup.InitErrorHandler(nullptr, parent);
    m_priv->morvilex.InitErrorHandler(nullptr, parent);
    UnloadAllScreenSpecs();
    // The group and the cell report through the manager from now on.
    m_priv->effectGroup.InitErrorHandler(nullptr, &m_errorHandler);
    m_priv->morvilex.InitErrorHandler(nullptr, &m_errorHandler);
}

ScrResMgr::~ScrResMgr()
{
    UnloadAllScreenSpecs();
    delete m_priv;
}

void ScrResMgr::UnloadAllScreenSpecs()
{
    m_priv->SetState(kStateEmpty);
}

int ScrResMgr::GetState() const { return m_priv->state; }
bool ScrResMgr::IsResFileLoaded() const { return m_priv->state > 199; }
bool ScrResMgr::IsResFileFiltered() const { return m_priv->state > 399; }
bool ScrResMgr::IsCustomScreenCalculated() const { return m_priv->state > 499; }
void ScrResMgr::SetWriteFlaggedScreens(bool on) { m_priv->writeFlaggedScreens = on; }
bool ScrResMgr::GetWriteFlaggedScreens() const { return m_priv->writeFlaggedScreens; }

std::string ScrResMgr::GetDatabasePath(int shared) const
{
    return shared != 0 ? NormaliseFolder(nullptr) : m_priv->databasePath;
}

std::string ScrResMgr::GetScreenPath(int shared) const
{
    return shared != 0 ? NormaliseFolder(nullptr) : m_priv->screenPath;
}

int ScrResMgr::isDataBasePathEqual(const char* first, const char* second)
{
    return SameFolder(NormaliseFolder(first), NormaliseFolder(second)) ? 1 : 0;
}

const char* ScrResMgr::GetOriginalDot() const
{
    return (m_priv->viewMode != 0 ? m_priv->viewDot : m_priv->originalDot).c_str();
}

const char* ScrResMgr::GetOriginalDotName() const
{
    return (m_priv->viewMode != 0 ? m_priv->viewDotName : m_priv->originalDotName).c_str();
}

const char* ScrResMgr::GetModifiedDot() const { return m_priv->modifiedDot.c_str(); }
const char* ScrResMgr::GetModifiedDotName() const { return m_priv->modifiedDotName.c_str(); }
const char* ScrResMgr::GetTemplateData() const { return m_priv->templateData.c_str(); }

void ScrResMgr::SetCustomscreenViewMode(int mode)
{
    m_priv->viewMode = mode;
    if (mode != 0) {
        m_priv->viewDot = "c";
        m_priv->viewDotName = "Circular";
    } else {
        m_priv->viewDot = m_priv->originalDot;
        m_priv->viewDotName = m_priv->originalDotName;
    }
}

int ScrResMgr::GetCustomscreenViewMode() const { return m_priv->viewMode; }
const char* ScrResMgr::GetOptics() const { return m_priv->optics.c_str(); }
int ScrResMgr::GetResolution() const { return m_priv->resolution; }
int ScrResMgr::GetAngleModulo() const { return m_priv->angleModulo; }
const char* ScrResMgr::GetResFilePath() const { return m_priv->resFilePath.c_str(); }

std::string ScrResMgr::MakeResFileName(int resolution, const char* dot, const char* optics)
{
    const std::string opt = optics != nullptr ? optics : "";
    if (EqualsNoCase(opt, "100"))
        return NumberText::format("scr%d%s.re2", resolution, dot != nullptr ? dot : "");
    return NumberText::format("scr%d%s_%s.re2", resolution, dot != nullptr ? dot : "", opt.c_str());
}

std::string ScrResMgr::GetResFileName(const char* dot, const char* folder) const
{
    if (m_priv->state < kStateLoaded)
        return std::string();
    const std::string code = (dot != nullptr && dot[0] != '\0') ? dot : m_priv->originalDot;
    const std::string base = (folder != nullptr && folder[0] != '\0') ? NormaliseFolder(folder) : m_priv->databasePath;
    return base + MakeResFileName(m_priv->resolution, code.c_str(), m_priv->optics.c_str());
}

std::string ScrResMgr::CustomizedScreenFileName(const char* dot, const screntry& entry, const char* extension)
{
    std::string base = entry.tileFileName;
    const std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base.erase(0, slash + 1);
    const std::size_t dot_ = base.find_last_of('.');
    if (dot_ != std::string::npos && dot_ > 0)
        base.erase(dot_);
    const std::string ext = (extension != nullptr && extension[0] != '\0') ? extension : "csb";
    return base + (entry.complement != 0 ? "compl_" : "_") + (dot != nullptr ? dot : "") + "." + ext;
}

// ---- Table -------------------------------------------------------------------------------------

int ScrResMgr::GetNumAngles() const { return m_priv->AngleCount(); }

double ScrResMgr::GetAngle(int slot) const
{
    return (slot >= 0 && slot < m_priv->AngleCount()) ? m_priv->angles[slot] : -1.0;
}

int ScrResMgr::GetSourceAngle(int slot) const
{
    return (slot >= 0 && slot < m_priv->AngleCount()) ? m_priv->sourceAngle[slot] : -1;
}

int ScrResMgr::GetNumScrEntries(int slot) const
{
    return (slot >= 0 && slot < m_priv->AngleCount()) ? static_cast<int>(m_priv->entries[slot].size()) : 0;
}

const screntry* ScrResMgr::GetScrEntry(int slot, int index, bool* fromSource) const
{
    if (m_priv->state < kStateLoaded || slot < 0 || slot >= m_priv->AngleCount())
        return nullptr;
    const int source = m_priv->sourceAngle[slot];
    if (fromSource != nullptr)
        *fromSource = source >= 0;
    const std::vector<screntry>& list = m_priv->entries[source >= 0 ? source : slot];
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return &list[index];
}

const screntry* ScrResMgr::GetScrEntry(double angle, double ruling, int* slot, int* index, bool* fromSource) const
{
    if (m_priv->state < kStateLoaded)
        return nullptr;
    NearestEntry nearest{angle, ruling};
    for (int i = 0; i < m_priv->AngleCount(); ++i) {
        bool source = false;
        for (int j = 0;; ++j) {
            const screntry* e = GetScrEntry(i, j, &source);
            if (e == nullptr)
                break;
            if (nearest.Take(e)) {
                if (slot != nullptr)
                    *slot = i;
                if (index != nullptr)
                    *index = j;
                if (fromSource != nullptr)
                    *fromSource = source;
            }
        }
    }
    return nearest.best;
}

screntry* ScrResMgr::GetScrEntry(double angle, double ruling, int* slot, int* index, bool* fromSource)
{
    return const_cast<screntry*>(static_cast<const ScrResMgr*>(this)->GetScrEntry(angle, ruling, slot, index, fromSource));
}

const screntry* ScrResMgr::GetFirstInvalidScrEntry() const
{
    if (m_priv->state < kStateLoaded)
        return nullptr;
    const screntry* best = nullptr;
    double bound = 99999.9;
    for (int i = 0; i < m_priv->AngleCount(); ++i) {
        for (int j = 0;; ++j) {
            const screntry* e = GetScrEntry(i, j, nullptr);
            if (e == nullptr)
                break;
            if (e->flagged && e->nominalRuling < bound) {
                bound = e->nominalRuling;
                best = e;
            }
        }
    }
    return best;
}

// ---- Filter ------------------------------------------------------------------------------------

int ScrResMgr::ApplyScreenFilter(const CFilter* filter)
{
    if (filter != nullptr)
        m_priv->outputFilter = *filter;
    else
        m_priv->outputFilter.SetFilterOff();
    if (m_priv->MakeFilteredIndexList(m_errorHandler) != 0)
        return m_errorHandler.AppendError("ScrResMgr::ApplyScreenFilter", 0, "Error in MakeFilteredIndexList()");
    return 0;
}

const CFilter& ScrResMgr::GetOutputFilter() const { return m_priv->outputFilter; }

int ScrResMgr::GetNumFilteredAngles() const { return static_cast<int>(m_priv->filteredAngles.size()); }

double ScrResMgr::GetFilteredAngle(int filtered, double* sourceAngle) const
{
    if (sourceAngle != nullptr)
        *sourceAngle = -1;
    if (filtered < 0 || filtered >= GetNumFilteredAngles())
        return -1;
    const int slot = m_priv->filteredAngles[filtered];
    const int source = m_priv->sourceAngle[slot];
    if (source >= 0 && sourceAngle != nullptr)
        *sourceAngle = m_priv->angles[source];
    return m_priv->angles[slot];
}

namespace {

// The filtered index of a slot, or -1.
int FilteredIndexOfSlot(const ScrResMgr_Priv& priv, int slot)
{
    for (int f = 0; f < static_cast<int>(priv.filteredAngles.size()); ++f) {
        if (priv.filteredAngles[f] == slot)
            return f;
    }
    return -1;
}

} // namespace

int ScrResMgr::GetNumFilteredRulings(int filtered) const
{
    if (filtered < 0 || filtered >= GetNumFilteredAngles())
        return 0;
    const int source = m_priv->sourceAngle[m_priv->filteredAngles[filtered]];
    if (source >= 0) {
        const int f = FilteredIndexOfSlot(*m_priv, source);
        return f < 0 ? 0 : static_cast<int>(m_priv->filteredRulings[f].size());
    }
    return static_cast<int>(m_priv->filteredRulings[filtered].size());
}

const screntry* ScrResMgr::GetFilteredScrEntry(int filtered, int ruling, bool* fromSource) const
{
    if (m_priv->state < kStateFiltered || filtered < 0 || filtered >= GetNumFilteredAngles())
        return nullptr;
    if (ruling < 0)
        ruling = 0;
    const int slot = m_priv->filteredAngles[filtered];
    const int source = m_priv->sourceAngle[slot];
    int listIndex = filtered;
    if (fromSource != nullptr)
        *fromSource = source >= 0;
    if (source >= 0) {
        listIndex = FilteredIndexOfSlot(*m_priv, source);
        if (listIndex < 0)
            return nullptr;
    }
    const std::vector<int>& list = m_priv->filteredRulings[listIndex];
    if (ruling >= static_cast<int>(list.size()))
        return nullptr;
    return GetScrEntry(slot, list[ruling], nullptr);
}

screntry* ScrResMgr::GetFilteredScrEntry(int filtered, int ruling, bool* fromSource)
{
    return const_cast<screntry*>(static_cast<const ScrResMgr*>(this)->GetFilteredScrEntry(filtered, ruling, fromSource));
}

const screntry* ScrResMgr::GetFilteredScrEntry(double angle, double ruling, int* filtered, int* rulingIndex) const
{
    if (m_priv->state < kStateFiltered || GetNumFilteredAngles() == 0)
        return nullptr;
    NearestEntry nearest{angle, ruling};
    for (int f = 0; f < GetNumFilteredAngles(); ++f) {
        for (int r = 0;; ++r) {
            const screntry* e = GetFilteredScrEntry(f, r, nullptr);
            if (e == nullptr)
                break;
            if (nearest.Take(e)) {
                if (filtered != nullptr)
                    *filtered = f;
                if (rulingIndex != nullptr)
                    *rulingIndex = r;
            }
        }
    }
    return nearest.best;
}

screntry* ScrResMgr::GetFilteredScrEntry(double angle, double ruling, int* filtered, int* rulingIndex)
{
    return const_cast<screntry*>(
        static_cast<const ScrResMgr*>(this)->GetFilteredScrEntry(angle, ruling, filtered, rulingIndex));
}

bool ScrResMgr::GetFilteredIndex(int slot, int index, int* filtered, int* rulingIndex) const
{
    if (filtered != nullptr)
        *filtered = -1;
    if (rulingIndex != nullptr)
        *rulingIndex = -1;
    if (slot < 0 || slot >= m_priv->AngleCount())
        return false;
    const int source = m_priv->sourceAngle[slot];
    const int wanted = source >= 0 ? source : slot;
    for (int f = 0; f < GetNumFilteredAngles(); ++f) {
        if (m_priv->filteredAngles[f] != wanted)
            continue;
        if (filtered != nullptr)
            *filtered = f;
        if (index < 0)
            return true;
        const std::vector<int>& list = m_priv->filteredRulings[f];
        for (int r = 0; r < static_cast<int>(list.size()); ++r) {
            if (list[r] == index) {
                if (rulingIndex != nullptr)
                    *rulingIndex = r;
                return true;
            }
        }
    }
    return false;
}

// ---- Progress ----------------------------------------------------------------------------------

void ScrResMgr::SetProgressCallback(ProgressCallback callback) { m_priv->progress = callback; }

int ScrResMgr::ShowProgress(int mode, int count, const std::string* label)
{
    int percent = 0;
    std::string text;
    {
        std::lock_guard<std::mutex> lock(g_progressMutex);
        if (mode <= 0) {
            g_progressTotal = count;
            text = label != nullptr ? NumberText::format("%s: %d", label->c_str(), count)
                                    : NumberText::format("%d", count);
        } else {
            // Progress stays within its total, whatever count a caller passes.
            const int total = g_progressTotal;
            const int done = total <= 0 ? 0 : count < 0 ? total : count > total ? 0 : total - count;
            percent = total > 0 ? static_cast<int>(static_cast<long long>(done) * 100 / total) : 0;
            text = NumberText::format("Screens Generated: %d/%d", done, total);
        }
        g_progressPercent = percent;
        g_progressText = text;
    }
    if (m_priv->progress != nullptr)
        m_priv->progress(percent, text.c_str());
    return 0;
}

std::string ScrResMgr::LastProgressText(int* percent)
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    if (percent != nullptr)
        *percent = g_progressPercent;
    return g_progressText;
}
