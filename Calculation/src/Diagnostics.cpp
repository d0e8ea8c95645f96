// The one-line diagnostics printed to standard output.
#include "Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <Brimtal/CErrorHandler.h>

namespace CorvaneCalculator {

void brimtalDiagnostic(const char* format, ...)
{
    std::string line;
    va_list args;
    va_start(args, format);
    CErrorHandler::vFormat(line, format, args);
    va_end(args);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace CorvaneCalculator
