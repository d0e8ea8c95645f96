// The process log: its folder, its dated file name and the one logger of the process.
#pragma once

#include <string>

namespace Scribbon {
class ErrorLogger;
}

namespace Halvic {

// "<root>/logging/" (created), the root from xj_data_mondavel, else XJ_DATA_MONDAVEL_V160.
// Without a root: the error box "hvn.automeasure_error" / "hvn.mondavel_path_not_set", no
// folder, empty text.
std::string getLogFolder();
// "Vasterlin_<dd-mm-YYYY>.log" for today's local date.
std::string makeLogFileName();
// The process logger, created on the first call with getLogFolder and makeLogFileName and
// installed as the logger of the process; later calls return the same logger.
Scribbon::ErrorLogger* getProcessLogger();
// One information line (printf style, numbers in the "C" locale) on the process log.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Halvic
