// Complete screens: every customised tile and resource file of a screen for all optics types and
// resolutions of its original dot, the same for a screen of the screen generation database, and
// the PostScript export of a screen with its screen list.
//
// The tiles and resource files are built in staging folders inside the output folders; the dot's
// old screens are replaced only when the run ends, so an interruption or a set-up failure leaves
// them in place. Runs for one dot into one folder, from any process, take their turns on the
// dot's lock file there; each has staging folders of its own, and those a killed run left are
// cleared at the next run (Tollomir's rule for shared folders).
#include "ScrResMgr_Priv.h"

#include "OperationSupport.h"
#include "Optics.h"
#include "Paths.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ScreenGenDB.h>
#include <Dottavel/ScreensContainer.h>
#include <Nestovar/Nestovar.h>
#include <NumberText/NumberText.h>
#include <Tollomir/StaleTempFiles.h>
#include <Tollomir/Tollomir.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace Kovaterm;

namespace {

// The information folder of an original dot: the given one, or the templates folder for the
// "con" and "cw" dots.
std::string OriginalInfoFolder(const std::string& original, const char* given)
{
    if (StartsWithNoCase(original, "con") || StartsWithNoCase(original, "cw"))
        return NormaliseFolder(Screening::SCRScreensContainer::getScreensTemplatesPath().c_str());
    return NormaliseFolder(given);
}

// The name the staging folders of a dot in folder are temporary entries of.
std::string StagingTarget(const std::string& folder, const std::string& dot)
{
    return folder + ".kovaterm-staging-" + dot;
}

// The turn of one run on the screens of a dot in an output folder: the lock of the folder's
// ".kovaterm-<dot>.lock", waited for while another run has it; it ends with the run or with its
// process. A lock file that is refused ends the wait at once, its path and cause kept.
class DotTurn {
public:
    DotTurn(const std::string& folder, const std::string& dot)
        : m_path(folder + ".kovaterm-" + dot + ".lock"), m_lock(flock_wait(m_path.c_str()))
    {
        const char* refusal = m_lock ? nullptr : flock_refusal();
        m_refusal = refusal ? refusal : "cannot lock " + m_path;
    }
    ~DotTurn() { flock_free(m_lock); }
    DotTurn(const DotTurn&) = delete;
    DotTurn& operator=(const DotTurn&) = delete;
    bool held() const { return m_lock != 0; }
    // Why the turn was not taken: the lock file's path and the cause.
    const std::string& refusal() const { return m_refusal; }

private:
    std::string m_path;
    flock_handle m_lock;
    std::string m_refusal;
};

// A folder for the new files of one run inside an output folder, named for this process.
class Staging {
public:
    Staging(const std::string& folder, const std::string& dot) : m_target(folder), m_path(StagingTarget(folder, dot))
    {
    }
    ~Staging() { Discard(); }
    // Made by the temporary creator, exclusively, and held as a running writer's until discarded;
    // Path() names the folder, or what it was to be made for when it could not be made.
    bool Create()
    {
        m_entry = Tollomir::CreateTemporaryFolder(m_path);
        if (!m_entry)
            return false;
        m_path = m_entry.Path() + "/";
        return true;
    }
    const std::string& Path() const { return m_path; }
    // Moves every staged file into the output folder; false at the first that cannot be moved.
    bool Commit(std::string& failedName)
    {
        std::error_code ec;
        for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file())
                continue;
            fs::rename(it->path(), fs::path(m_target) / it->path().filename(), ec);
            if (ec) {
                failedName = it->path().string();
                return false;
            }
        }
        if (ec)
            failedName = m_path;
        return !ec;
    }
    void Discard() { m_entry.Remove(); }

private:
    std::string m_target;
    std::string m_path;
    Tollomir::TemporaryEntry m_entry;
};

} // namespace

int ScrResMgr::Write_CompleteScreen(const char* name, const char* dot, const char* originalDot, int resolution,
                                    const char* optics, const char* tileExtension, const unsigned char* data,
                                    bool& failed, bool& warned, const char* originalInfoFolder,
                                    const char* /*unusedFolder*/, const char* outputDatabaseFolder,
                                    const char* outputScreenFolder, ProgressCallback progress)
{
    static const char* const where = "ScrResMgr::Write_CompleteScreen";
    ScrResMgr_Priv& p = *m_priv;
    p.progress = progress;
    failed = false;
    warned = false;
    const std::string code = Text(dot), original = Text(originalDot), displayName = Text(name);
    const std::string wantedOptics = Text(optics), extension = Text(tileExtension);
    const std::string outDb = NormaliseFolder(outputDatabaseFolder);
    const std::string outScr = NormaliseFolder(outputScreenFolder);
    if (!IsSingleName(code)) {
        failed = true;
        return m_errorHandler.SetError(where, -1, "Invalid dot code [%s]", code.c_str());
    }
    if (IsMorvilex()) {
        // One tile from the dynamic cell; the old screens go only once the cell has been built.
        p.resolution = 4000;
        screntry entry;
        ResetScrEntry(entry);
        Vindral tile(&m_errorHandler);
        tile.setResolution(4000.0);
        if (p.morvilex.GetCSBFileName()[0] != '\0') {
            if (GetOriginalScreen_CreateOriginalDotFromMorvilex_Static(&entry, &tile, &p.morvilex) != 0)
                return m_errorHandler.AppendError(where, 0,
                                                  "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Static()");
        } else if (GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic(&entry, &tile, &p.morvilex) != 0) {
            return m_errorHandler.AppendError(where, 0,
                                              "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic()");
        }
        {
            ScrResMgr cleaner(&m_errorHandler);
            cleaner.Delete_AllScreensFromDot(code.c_str(), false, outDb.c_str(), outScr.c_str());
        }
        p.state = kStateFileChosen;
        const std::string title = "Screens To Generate";
        ShowProgress(0, 1, &title);
        GetPatternParams(&entry, 4000);
        if (WriteCustomizedScreen(code, &entry, 4000, extension, &outScr, data) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in WriteCustomizedScreen()");
        return 0;
    }

    const std::string infoFolder = OriginalInfoFolder(original, originalInfoFolder);
    std::vector<_scrinfo_list> types;
    std::vector<int> resolutions;
    int typeCount = 0;
    {
        auto setupFailure = [&](const std::string& message) {
            failed = true;
            return m_errorHandler.AppendError(where, 0, message.c_str());
        };
        try {
            types.resize(256);
        } catch (const std::bad_alloc&) {
            return setupFailure("malloc error for optics_list");
        }
        resolutions.resize(16);
        InfoHandle info(scrinfo_open(infoFolder.c_str()));
        if (!info)
            return setupFailure(NumberText::format("Error in scrinfo_open(%s)", infoFolder.c_str()));
        char dotName[201] = {0};
        if (!scrinfo_dotname(info.get(), original.c_str(), dotName, 200)) {
            const int status = scrinfo_get_error(info.get());
            if (status == 3) {
                setupFailure(NumberText::format("The original dot %s is not found or removed for screen %s [%s]",
                                                original.c_str(), code.c_str(), displayName.c_str()));
                const std::string why = DotFileFailure(infoFolder, original);
                return why.empty() ? m_errorHandler.GetErrorNr()
                                   : m_errorHandler.AppendError(where, 0, why.c_str(), true);
            }
            return setupFailure(
                NumberText::format("Error in retreiving the original dot name %s (err=%d)", original.c_str(), status));
        }
        if (!scrinfo_list_types(info.get(), original.c_str(), types.data(), 256, &typeCount))
            return setupFailure("Could not retreive optical list for original dot");
        typeCount = std::min(typeCount, 256);
        std::vector<std::vector<int>> perType(static_cast<std::size_t>(typeCount));
        for (int t = 0; t < typeCount; ++t) {
            int count = 0;
            if (scrinfo_list_resolutions(info.get(), original.c_str(), types[t].name, resolutions.data(), 16, &count))
                perType[t].assign(resolutions.begin(), resolutions.begin() + std::min(count, 16));
        }
        // The resolutions per type, kept in the order listed.
        resolutions.clear();
        for (int t = 0; t < typeCount; ++t) {
            resolutions.push_back(static_cast<int>(perType[t].size()));
            resolutions.insert(resolutions.end(), perType[t].begin(), perType[t].end());
        }
    }

    const DotTurn turn(outDb, code);
    if (!turn.held()) {
        failed = true;
        return m_errorHandler.SetError(where, -1, "Cannot lock: %s", turn.refusal().c_str());
    }
    Tollomir::RemoveStaleTemporaryFilesOf(StagingTarget(outDb, code));
    if (!SameFolder(outDb, outScr))
        Tollomir::RemoveStaleTemporaryFilesOf(StagingTarget(outScr, code));
    Staging stagingDb(outDb, code);
    std::unique_ptr<Staging> ownScreenStaging;
    if (!SameFolder(outDb, outScr))
        ownScreenStaging.reset(new Staging(outScr, code));
    Staging& stagingScr = ownScreenStaging ? *ownScreenStaging : stagingDb;
    if (!stagingDb.Create() || (ownScreenStaging && !ownScreenStaging->Create())) {
        failed = true;
        return m_errorHandler.SetError(where, -1, "Cannot create the staging folder %s",
                                       (ownScreenStaging && fs::exists(stagingDb.Path()) ? ownScreenStaging->Path()
                                                                                         : stagingDb.Path())
                                           .c_str());
    }
    const std::string stagedScreens = stagingScr.Path();

    // An error of a step: logged, cleared and kept in the failed flag; a warning likewise.
    auto failedStep = [&](const std::string& message) {
        m_errorHandler.AppendError(where, 0, message.c_str(), true);
        m_errorHandler.ClearErrors();
        failed = true;
    };
    auto warnedStep = [&](const std::string& message) {
        m_errorHandler.AppendWarning(where, 0, message.c_str(), true);
        m_errorHandler.ClearWarnings();
        warned = true;
    };
    // false when the step failed; a warning is recorded and the work goes on.
    auto checked = [&](const char* errorFormat, const char* warningFormat, int r, const char* type) {
        if (m_errorHandler.InError()) {
            failedStep(NumberText::format(errorFormat, r, type));
            return false;
        }
        if (m_errorHandler.InWarning())
            warnedStep(NumberText::format(warningFormat, r, type));
        return true;
    };
    const std::string progressTitle = "Screens To Generate";
    bool hasDef = false;
    for (int t = 0; t < typeCount; ++t)
        hasDef |= EqualsNoCase(types[t].name, "def");
    bool interrupted = false;
    std::size_t at = 0;
    for (int t = 0; t < typeCount && !interrupted; ++t) {
        const int count = resolutions[at++];
        const std::vector<int> list(resolutions.begin() + at, resolutions.begin() + at + count);
        at += count;
        const char* type = types[t].name;
        if (!OpticsSelected(wantedOptics, type, hasDef))
            continue;
        for (int r : list) {
            if (resolution >= 1 && r != resolution)
                continue;
            Load_ClassicScreenSpecs_FromDatabase(original.c_str(), r, type, infoFolder.c_str(), infoFolder.c_str(), 0);
            if (!checked("An error occured while loading the original dot for resolution %d and optics %s.",
                         "A warning occured while loading the original dot for resolution %d and optics %s.", r, type))
                continue;
            p.MakeFilteredIndexList(m_errorHandler);
            if (!checked("An error occured while applying the angle or ruling filter for resolution %d and optics %s.",
                         "A warning occured while applying the angle or ruling filter for resolution %d and optics %s.",
                         r, type))
                continue;
            ShowProgress(0, p.filteredScreenCount, &progressTitle);
            if (GetNumFilteredAngles() == 0 && (EqualsNoCase(type, "inkjet") || EqualsNoCase(type, "sis"))) {
                std::printf("WARNING: all screen angle/rulings filtered out for Dot:%s, Resolution:%d, Optics:%s\n",
                            original.c_str(), r, type);
                continue;
            }
            CalculateAllPatternParams(r);
            if (!checked("An error occured while applying the angle or ruling filter for resolution %d and optics %s.",
                         "A warning occured while applying the angle or ruling filter for resolution %d and optics %s.",
                         r, type))
                continue;
            for (int f = 0; f < GetNumFilteredAngles(); ++f) {
                WriteAllCustomizedScreens(code, extension, r, f, &stagedScreens, data);
                if (m_errorHandler.GetErrorNr() == 999) {
                    m_errorHandler.AppendError(where, 0, "Operation Interrupted By User");
                    interrupted = true;
                    break;
                }
                const double angle = GetFilteredAngle(f, nullptr);
                if (m_errorHandler.InError())
                    failedStep(NumberText::format("An error occured while saving the screen. Do not use this screen "
                                                  "for angle %.0f\u00b0 , resolution %d and optics %s",
                                                  angle, r, type));
                else if (m_errorHandler.InWarning())
                    warnedStep(NumberText::format(
                        "A warning occured while saving the screen for angle %.0f\u00b0 , resolution %d and optics %s",
                        angle, r, type));
            }
            if (interrupted)
                break;
            Write_Resfile(code.c_str(), extension.c_str(), stagingDb.Path().c_str(), stagedScreens.c_str());
            checked("An error occured while saving the screen for resolution %d and optics %s.",
                    "A warning occured while saving the screen for resolution %d and optics %s.", r, type);
        }
    }
    p.writtenFiles.clear();
    p.writtenChecksums.clear();
    if (interrupted) {
        SetTaskInterruptedByUserStatus(0);
        std::printf("Operation Interrupted By User\n");
        return m_errorHandler.GetErrorNr();
    }
    // The old screens of the dot go, the new ones take their place.
    {
        ScrResMgr cleaner(&m_errorHandler);
        cleaner.ErrorHandler().SetDebugLevel(m_errorHandler.GetDebugLevel(), 3);
        cleaner.Delete_AllScreensFromDot(code.c_str(), false, outDb.c_str(), outScr.c_str());
    }
    std::string failedName;
    if (!stagingDb.Commit(failedName) || (ownScreenStaging && !ownScreenStaging->Commit(failedName))) {
        failed = true;
        return m_errorHandler.SetError(where, -1, "Cannot move the new screen file %s into its folder",
                                       failedName.c_str());
    }
    return m_errorHandler.GetErrorNr();
}

int ScrResMgr::Write_CompleteScreen_FromScreenDB(const char* templateDat, const screengendatakey& key,
                                                 const screengendatarecord& record, const char* outputFolder,
                                                 ProgressCallback progress)
{
    static const char* const where = "ScrResMgr::Write_CompleteScreen_FromScreenDB";
    ScrResMgr_Priv& p = *m_priv;
    auto field = [](const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); };
    const std::string screenCode = field(record.screenCode, sizeof record.screenCode);
    const std::string displayName = field(record.longName, sizeof record.longName);
    const std::string basicDot = field(record.basicDotCode, sizeof record.basicDotCode);
    InvalidateMorvilex();
    if (Load_ClassicScreenSpecs_FromDatabase(basicDot.c_str(), 4000, "def", nullptr, nullptr, 0) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in Load_ClassicScreenSpecs_FromDatabase()");
    int loaded = 0;
    {
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        loaded = p.effectGroup.LoadEffectParametersFromDBRecord(&GBL_ScreenGenDB(), key, record, p.outputFilter);
    }
    if (loaded != 0) {
        m_errorHandler.SetError(where, p.effectGroup, 0);
        return m_errorHandler.AppendError(where, 0, "Error in m_EffectGroup.LoadEffectParametersFromDBRecord()");
    }
    if (p.MakeFilteredIndexList(m_errorHandler) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in MakeFilteredIndexList()");
    const bool writeFlagged = p.writeFlaggedScreens;
    p.writeFlaggedScreens = false;
    bool failed = false, warned = false;
    const int rc = Write_CompleteScreen(displayName.c_str(), screenCode.c_str(), basicDot.c_str(), 4000, "def", "CSB",
                                        nullptr, failed, warned, nullptr, nullptr, outputFolder, outputFolder,
                                        progress);
    p.writeFlaggedScreens = writeFlagged;
    if (rc != 0)
        return m_errorHandler.AppendError(where, 0, "Error in Write_CompleteScreen()");
    if (failed)
        return m_errorHandler.AppendError(where, 0, "Failed to generate some screen angles/rulings");
    if (Write_DatFile(displayName.c_str(), screenCode.c_str(), basicDot.c_str(), 4000, "def", outputFolder,
                      templateDat) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in Write_DatFile()");
    p.modifiedDot = screenCode;
    p.modifiedDotName = displayName;
    return 0;
}

int ScrResMgr::Export_CompleteScreen(const char* name, const char* dot, const char* originalDot, bool& failed,
                                     bool& warned, const char* originalInfoFolder, const char* /*unusedFolder1*/,
                                     const char* /*unusedFolder2*/, const char* outputFolder)
{
    static const char* const where = "ScrResMgr::Export_CompleteScreen";
    ScrResMgr_Priv& p = *m_priv;
    failed = false;
    warned = false;
    const std::string code = Text(dot), original = Text(originalDot), displayName = Text(name);
    // Nothing is deleted for a dot code that could name other files.
    if (!IsSingleName(code)) {
        failed = true;
        m_errorHandler.SetError(where, -1, "Invalid dot code [%s]", code.c_str());
        return 0;
    }
    const std::string out = NormaliseFolder(outputFolder);
    const std::string listPath = out + "ScreenList_" + code + ".dat";
    const std::string infoFolder = OriginalInfoFolder(original, originalInfoFolder);
    fdbtyp* list = nullptr;
    std::string stop;
    InfoHandle info(scrinfo_open(infoFolder.c_str()));
    [&]() {
        if (!info) {
            m_errorHandler.SetError(where, -1, "Error in scrinfo_open(%s): Handle=nullptr", infoFolder.c_str());
            stop = "Error in scrinfo_open()";
            return;
        }
        char dotName[201] = {0};
        if (!scrinfo_dotname(info.get(), original.c_str(), dotName, 200)) {
            const int status = scrinfo_get_error(info.get());
            if (status == 3) {
                m_errorHandler.SetError(where, -1, "The original dot %s is not found or removed for screen %s [%s]",
                                        original.c_str(), code.c_str(), displayName.c_str());
                const std::string why = DotFileFailure(infoFolder, original);
                if (!why.empty())
                    m_errorHandler.AppendError(where, 0, why.c_str(), true);
            } else
                m_errorHandler.SetError(where, -1, "Error in retreiving the original dot name %s (err=%d)",
                                        original.c_str(), status);
            stop = "Error in scrinfo_dotname()";
            return;
        }
        // Old exports: regular files of the output folder whose names end in <dot>.psc.
        const std::string suffix = LowerCase(code + ".psc");
        std::error_code ec;
        std::vector<fs::path> old;
        for (const fs::directory_entry& item : fs::directory_iterator(out.empty() ? "." : out, ec)) {
            const std::string file = LowerCase(item.path().filename().string());
            if (item.is_regular_file(ec) && file.size() >= suffix.size() &&
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
                old.push_back(item.path());
        }
        for (const fs::path& file : old) {
            if (!fs::remove(file, ec))
                break;
        }
        fdelete(listPath.c_str());
        list = fdbset(0, "s");
        if (list != nullptr)
            fopenw(list, listPath.c_str(), ".dat", 0);
        if (list == nullptr || cdl_error != 0) {
            m_errorHandler.SetError(where, -1, "fopenw err %d: Cannot open file <%s> for write", cdl_error,
                                    listPath.c_str());
            stop = "Error in fopenw()";
            return;
        }
        const std::string heading = NumberText::format("PS Screen Tiles List for screen %s\n", code.c_str()) +
                                    NumberText::format("Screen Name: %s\n", displayName.c_str()) +
                                    NumberText::format("Original dot=%s\n", original.c_str());
        fputm(list, heading.data(), static_cast<long>(heading.size()));
        auto failedOrWarned = [&](const char* error, const char* warning) {
            if (m_errorHandler.InError())
                stop = error;
            else if (m_errorHandler.InWarning())
                stop = warning;
            return !stop.empty();
        };
        Load_ClassicScreenSpecs_FromDatabase(original.c_str(), 4000, "def", infoFolder.c_str(), infoFolder.c_str(), 0);
        if (failedOrWarned("An error occured while loading the original dot",
                           "A warning occured while loading the original dot"))
            return;
        p.MakeFilteredIndexList(m_errorHandler);
        if (failedOrWarned("An error occured while applying the angle or ruling filter.",
                           "A warning occured while applying the angle or ruling filter."))
            return;
        CalculateAllPatternParams(4000);
        if (failedOrWarned("An error occured while applying the angle or ruling filter.",
                           "A warning occured while applying the angle or ruling filter."))
            return;
        ExportAllCustomizedScreens(list, code, 4000, &out);
        failedOrWarned("An error occured while exporting the screen.", "A warning occured while exporting the screen.");
    }();
    if (!stop.empty()) {
        if (m_errorHandler.InError()) {
            failed = true;
            m_errorHandler.AppendError(where, 0, stop.c_str());
        } else {
            warned = true;
            m_errorHandler.AppendWarning(where, 0, stop.c_str(), true);
        }
    }
    if (list != nullptr) {
        fclosx(list);
        fdbfree(list);
    }
    return 0;
}
