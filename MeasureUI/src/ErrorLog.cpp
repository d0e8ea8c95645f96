// Error lines of the library go to the process error log's error stream.
#include "ErrorLog.h"

#include <Scribbon/ErrorLogger.h>

namespace Measure {

namespace {
thread_local int tQuiet = 0;
} // namespace

void logError(const std::string& line)
{
    if (tQuiet > 0)
        return;
    Scribbon::LineStream stream = Scribbon::ErrorLogger::instance()->errorStream();
    stream << line << '\n';
}

QuietErrors::QuietErrors() { ++tQuiet; }
QuietErrors::~QuietErrors() { --tQuiet; }

} // namespace Measure
