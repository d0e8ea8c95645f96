// The process log: its folder, its dated file name and the one logger of the process.
#include <HalvornCore/HVN_ProcessLog.h>

#include <HalvornCore/HVN_Clock.h>
#include <HalvornCore/HVN_Localization.h>

#include "HVN_Environment.h"

#include <Jubrell/ErrorLogger.h>
#include <Scribbon/ErrorLogger.h>

#include <boost/filesystem.hpp>

#include <cstdarg>
#include <cstdio>

namespace Halvic {

std::string getLogFolder()
{
    auto root = environmentValue("xj_data_mondavel");
    if (!root)
        root = environmentValue("XJ_DATA_MONDAVEL_V160");
    std::string folder = root ? *root : std::string();
    if (folder.empty()) {
        showErrorMessage("hvn.automeasure_error", "hvn.mondavel_path_not_set", true);
        return folder;
    }
    if (folder.back() != '/')
        folder += '/';
    folder += "logging/";
    boost::filesystem::create_directories(boost::filesystem::path(folder));
    return folder;
}

std::string makeLogFileName()
{
    const std::time_t now = currentTime();
    std::tm local{};
    char date[48] = "";
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local))
        std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return std::string("Vasterlin_") + date + ".log";
}

Scribbon::ErrorLogger* getProcessLogger()
{
    static Scribbon::ErrorLogger* logger = [] {
        auto* created = new Ambrelo::ErrorLogger(getLogFolder(), makeLogFileName());
        Scribbon::ErrorLogger::install(created);
        return created;
    }();
    return logger;
}

void logInfo(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Scribbon::ErrorLogger::instance()->infoPrintV(format, args);
    va_end(args);
}

}  // namespace Halvic
