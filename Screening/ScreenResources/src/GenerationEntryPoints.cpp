// The exported screen generation entry points: a complete screen with effects from a screen
// generation parameter text, and the removal of a screen.
#include <Kovaterm/ScreenGeneration.h>
#include <Kovaterm/ScrResMgr.h>

#include "Paths.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ScreenGenDB.h>
#include <Dottavel/ScreensContainer.h>
#include <NumberText/NumberText.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

using namespace Kovaterm;

namespace {

// Reads the "DB:[n;v1;...;vn;]" text into the record's values; false when it is not accepted.
bool ReadParameterText(const std::string& text, screengendatarecord& record)
{
    const std::size_t start = text.find_first_not_of("DB:[");
    if (start == std::string::npos) {
        std::printf("Parameter header not found\n");
        return false;
    }
    std::vector<std::string> pieces;
    std::size_t at = start;
    while (at <= text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(at, end - at);
        at = end + 1;
        if (piece.empty())
            continue;
        const std::size_t first = piece.find_first_not_of("[]");
        const std::size_t last = piece.find_last_not_of("[]");
        pieces.push_back(first == std::string::npos ? std::string() : piece.substr(first, last - first + 1));
    }
    if (pieces.size() < 3)
        return false;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(pieces[0].c_str(), &end, 10);
    if (errno != 0 || end == pieces[0].c_str() || *end != '\0')
        return false;
    if (n <= 2 || n >= static_cast<long>(pieces.size()) || n > screengendatarecord::kNumParameters)
        return false;
    for (long i = 0; i < n; ++i) {
        double value = 0;
        if (!NumberText::parseDouble(pieces[static_cast<std::size_t>(i + 1)], value) || !std::isfinite(value))
            return false;
        record.parameters[i] = value;
    }
    return true;
}

// Copies a text into a record field; false when it does not fit.
bool CopyField(char* field, std::size_t size, const std::string& text)
{
    if (text.size() >= size)
        return false;
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
    return true;
}

// The handler of the generation running on this thread: its progress lines go to that handler's
// debug output (from debug level 1) and log file (from level 2), not to standard output. The
// progress callback of the complete-screen writer is a plain function, so it is found here.
thread_local const CQN_ErrorHandler* t_progressHandler = nullptr;

void ProgressToLog(int /*percent*/, const char* text)
{
    if (t_progressHandler != nullptr)
        t_progressHandler->ShowInfo(1, "%s\n", text != nullptr ? text : "");
}

// Binds the progress lines of this thread to handler for the life of the object.
class ProgressLog {
public:
    explicit ProgressLog(const CQN_ErrorHandler& handler) : m_previous(t_progressHandler)
    {
        t_progressHandler = &handler;
    }
    ~ProgressLog() { t_progressHandler = m_previous; }
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

private:
    const CQN_ErrorHandler* m_previous;
};

int DebugLevelOf(int argument)
{
    const char* value = std::getenv("SCREENGEN_LOGDBGLVL");
    if (value == nullptr)
        return argument;
    errno = 0;
    const long level = std::strtol(value, nullptr, 10);
    return (errno != 0 || level < INT_MIN || level > INT_MAX) ? argument : static_cast<int>(level);
}

int Write_CompleteScreen_FromScreengendatarecord(CQN_ErrorHandler& handler, const screengendatarecord& record,
                                                 const std::string& dot, const std::string& name,
                                                 const std::string& originalDot, bool offsetAngles, bool flexoAngles,
                                                 double minimumRuling, double maximumRuling,
                                                 const std::string& templateDat, const std::string& databaseFolder,
                                                 const std::string& outputFolder, int debugLevel)
{
    static const char* const where = "`anonymous-namespace'::Write_CompleteScreen_FromScreengendatarecord";
    CScreenGenDB& database = Screening::SCRScreensContainer::getScreenGenDatabase();
    {
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        database.Init(databaseFolder.c_str(), kScreenGenDBFile);
    }
    ScrResMgr scrResMgr(&handler);
    scrResMgr.ErrorHandler().SetDebugLevel(debugLevel, 3);
    handler.ShowInfo(1, "Basic Screen Database Folder: %s\n", database.GetScreenGenDBPath().c_str());
    auto failed = [&](CQN_ErrorHandler& source, const char* message) {
        if (source.InError())
            handler.SetError(where, source, 0);
        return handler.AppendError(where, 0, message);
    };
    if (scrResMgr.Load_ClassicScreenSpecs_FromDatabase(originalDot.c_str(), 4000, "def") != 0)
        failed(scrResMgr.ErrorHandler(), "Error in scrResMgr.Load_ClassicScreenSpecs_FromDatabase()");
    CFilter filter(offsetAngles, flexoAngles, minimumRuling, maximumRuling);
    scrparams params{};
    CScreenGenDB::ScreenGenDBParameters2ScreenParams(&record, &params, filter, 0, 0);
    if (scrResMgr.ApplyScreenFilter(&filter) != 0)
        return failed(scrResMgr.ErrorHandler(), "Error in scrResMgr.ApplyScreenFilter()");
    CEffectGroup group(&handler);
    if (group.SetEffectsParameter(&params) != 0)
        return failed(group, "Error in SetEffectsParameter()");
    scrResMgr.SetEffectGroup(group);
    bool someFailed = false, someWarned = false;
    const ProgressLog progressLog(handler);
    if (scrResMgr.Write_CompleteScreen(name.c_str(), dot.c_str(), originalDot.c_str(), 4000, "def", "CSB", nullptr,
                                       someFailed, someWarned, nullptr, nullptr, outputFolder.c_str(),
                                       outputFolder.c_str(), ProgressToLog) != 0)
        return failed(scrResMgr.ErrorHandler(), "Error in Write_CompleteScreen()");
    if (someFailed)
        return handler.SetError(where, 0, "Failed to generate some screen angles/rulings");
    if (scrResMgr.Write_DatFile(name.c_str(), dot.c_str(), originalDot.c_str(), 4000, "def", outputFolder.c_str(),
                                templateDat.c_str()) != 0)
        return failed(scrResMgr.ErrorHandler(), "Error in Write_DatFile()");
    return 0;
}

} // namespace

int generateScreenWithEffects(const std::string& dot, const std::string& name, const std::string& originalDot,
                              const std::string& parameters, bool offsetAngles, bool flexoAngles,
                              double minimumRuling, double maximumRuling, const std::string& templateDat,
                              const std::string& databaseFolder, const std::string& outputFolder, int debugLevel,
                              std::string& errorText)
{
    try {
        errorText = ";";
        screengendatarecord record;
        if (!ReadParameterText(parameters, record))
            return -1;
        if (!CopyField(record.screenCode, sizeof record.screenCode, dot) ||
            !CopyField(record.longName, sizeof record.longName, name) ||
            !CopyField(record.basicDotCode, sizeof record.basicDotCode, originalDot))
            return -1;
        if (!std::isfinite(minimumRuling) || !std::isfinite(maximumRuling))
            return -1;
        CQN_ErrorHandler handler("GENERATESCREEN", nullptr);
        const int level = DebugLevelOf(debugLevel);
        if (const char* folder = std::getenv("SCREENGEN_LOGFILEPATH")) {
            handler.CreateLogname(folder, ("LOG_" + dot + ".txt").c_str());
            handler.SetLogging(1);
        }
        handler.SetDebugLevel(level, 3);
        const int result = Write_CompleteScreen_FromScreengendatarecord(
            handler, record, dot, name, originalDot, offsetAngles, flexoAngles, minimumRuling, maximumRuling,
            templateDat, databaseFolder, outputFolder, level);
        if (result != 0) {
            errorText = handler.InError() ? handler.GetErrorBuffer(true) : handler.GetWarningBuffer(true);
        } else {
            std::printf("ScreenOK.\n");
            std::fflush(stdout);
        }
        return result;
    } catch (const std::exception& e) {
        errorText = std::string("Exception in generateScreenWithEffects: ") + e.what();
    } catch (...) {
        errorText = "Unknown exception in generateScreenWithEffects";
    }
    return -1;
}

int removeScreenWithEffects(const std::string& folder, const std::string& dot, int debugLevel, std::string& errorText)
{
    try {
        errorText.clear();
        // Nothing is deleted for a dot code that could name other files.
        if (!IsSingleName(dot)) {
            errorText = "Invalid dot code [" + dot + "]";
            return -1;
        }
        CQN_ErrorHandler handler("REMOVESCREEN", nullptr);
        handler.SetDebugLevel(debugLevel, 3);
        ScrResMgr scrResMgr(&handler);
        scrResMgr.ErrorHandler().SetDebugLevel(debugLevel, 3);
        const int result = scrResMgr.Delete_AllScreensFromDot(dot.c_str(), true, folder.c_str(), folder.c_str());
        if (result != 0) {
            handler.SetError("removeScreenWithEffects", scrResMgr.ErrorHandler(), 0);
            handler.AppendError("removeScreenWithEffects", 0, "Error in scrResMgr.Delete_AllScreensFromDot()");
            errorText = handler.GetErrorBuffer(true);
        }
        return result;
    } catch (const std::exception& e) {
        errorText = std::string("Exception in removeScreenWithEffects: ") + e.what();
    } catch (...) {
        errorText = "Unknown exception in removeScreenWithEffects";
    }
    return -1;
}
