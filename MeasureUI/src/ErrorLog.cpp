// Error lines of the library go to the process error log's error stream.
#include "ErrorLog.h"

#include <Scribbon/ErrorLogger.h>

namespace Measure {

void logError(const std::string& line)
{
    Scribbon::LineStream stream = Scribbon::ErrorLogger::instance()->errorStream();
    stream << line << '\n';
}

} // namespace Measure
