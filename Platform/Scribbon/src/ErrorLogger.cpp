// The installed process logger, its dispatch lock and the standard-error fallback.
#include "Scribbon/ErrorLogger.h"

#include <NumberText/NumberText.h>

#include <iostream>
#include <mutex>

namespace Scribbon {
namespace {

// One lock around install and dispatch: an installed logger is never replaced in the middle of
// a line, and lines of several threads reach it one at a time. Recursive so that a logger may
// itself report through the process log.
std::recursive_mutex& dispatchMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::unique_ptr<ErrorLogger>& installed()
{
    static std::unique_ptr<ErrorLogger> logger;
    return logger;
}

ErrorLogger& cerrLogger()
{
    // Never destroyed, so that lines sent from static destructors still find it.
    static CerrErrorLogger* logger = new CerrErrorLogger;
    return *logger;
}

}  // namespace

ErrorLogger::ErrorLogger() = default;
ErrorLogger::~ErrorLogger() = default;

void ErrorLogger::install(ErrorLogger* logger)
{
    std::unique_ptr<ErrorLogger> previous;
    std::lock_guard<std::recursive_mutex> lock(dispatchMutex());
    previous = std::move(installed());
    installed().reset(logger);
}

bool ErrorLogger::isInstalled()
{
    std::lock_guard<std::recursive_mutex> lock(dispatchMutex());
    return installed() != nullptr;
}

ErrorLogger* ErrorLogger::instance()
{
    std::lock_guard<std::recursive_mutex> lock(dispatchMutex());
    if (ErrorLogger* logger = installed().get())
        return logger;
    return &cerrLogger();
}

void ErrorLogger::infoPrint(const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(dispatchMutex());
    infoPrintImpl(message);
}

void ErrorLogger::errorPrint(const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(dispatchMutex());
    errorPrintImpl(message);
}

void ErrorLogger::infoPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    infoPrintV(format, args);
    va_end(args);
}

void ErrorLogger::errorPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    errorPrintV(format, args);
    va_end(args);
}

void ErrorLogger::infoPrintV(const char* format, va_list args)
{
    infoPrint(format ? NumberText::vformat(format, args) : std::string());
}

void ErrorLogger::errorPrintV(const char* format, va_list args)
{
    errorPrint(format ? NumberText::vformat(format, args) : std::string());
}

CerrErrorLogger::CerrErrorLogger() = default;
CerrErrorLogger::~CerrErrorLogger() = default;

namespace {
void writeLine(const std::string& message)
{
    std::string line = message;
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cerr.flush();
}
}  // namespace

void CerrErrorLogger::infoPrintImpl(const std::string& message) { writeLine(message); }
void CerrErrorLogger::errorPrintImpl(const std::string& message) { writeLine(message); }

}  // namespace Scribbon
