// The process logger's file, line format and forks.
#include "Jubrell/ErrorLogger.h"

#include <Fylgrin/Fylgrin.h>
#include <Pendra/FileIO.h>
#include <Pendra/FileSpec.h>
#include <Pendra/ISO8601Support.h>

#include <algorithm>

namespace Ambrelo {

namespace {
constexpr std::uint32_t kTextFileType = 0x54455854;  // "TEXT"
constexpr int kLogFilePermissions = 0666;
}  // namespace

ErrorLoggerFork::~ErrorLoggerFork() = default;

ErrorLogger::ErrorLogger(const std::string& folderUtf8, const std::string& fileName)
{
    if (folderUtf8.empty())
        return;
    try {
        bool converted = false;
        const std::u16string folder = Fylgrin::toUtf16(folderUtf8, &converted);
        if (!converted)
            return;
        Pendra::FileSpec fileSpec(folder);
        fileSpec.ToFile(fileName);
        if (!fileSpec.IsValid())
            return;
        Pendra::FileSpecFunctions functions;
        if (!functions.DoesExist(fileSpec))
            functions.CreateFile(fileSpec, kTextFileType);
        if (!functions.DoesExist(fileSpec))
            return;
        functions.SetFilePermissions(fileSpec, kLogFilePermissions);
        file = std::make_unique<Pendra::FileIO>(fileSpec);
        file->Open(Pendra::FileIOBase::kAppendAccess, 17, 0, Pendra::FileIOBase::kDefaultThreadMode);
    } catch (...) {
        file.reset();
    }
}

ErrorLogger::~ErrorLogger()
{
    file.reset();
    forks.clear();
}

void ErrorLogger::addFork(std::shared_ptr<ErrorLoggerFork> fork)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (fork)
        forks.push_back(std::move(fork));
}

bool ErrorLogger::removeFork(std::shared_ptr<ErrorLoggerFork> fork)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto found = std::find(forks.begin(), forks.end(), fork);
    if (found == forks.end())
        return false;
    forks.erase(found);
    return true;
}

bool ErrorLogger::hasFile() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return file && file->IsOpened();
}

std::string ErrorLogger::formatMessage(const std::string& message) const
{
    char time[2048];
    if (!Pendra::ISO8601Support::CurrentTime(time, sizeof time))
        time[0] = '\0';
    std::string line = time;
    line += " : ";
    line += message;
    if (line.back() != '\n')
        line += '\n';
    return line;
}

void ErrorLogger::logToFile(const std::string& text)
{
    if (file && file->IsOpened())
        file->Write(text.data(), text.size());
}

void ErrorLogger::printLine(const std::string& message, void (ErrorLoggerFork::*print)(const std::string&))
{
    // A log call never throws: a failing write or fork loses its line, the other forks still hear it.
    std::lock_guard<std::recursive_mutex> lock(mutex);
    std::string line;
    try {
        line = formatMessage(message);
    } catch (...) {
        return;
    }
    try {
        logToFile(line);
    } catch (...) {
    }
    for (std::size_t i = 0; i < forks.size(); ++i) {
        const std::shared_ptr<ErrorLoggerFork> fork = forks[i];
        try {
            ((*fork).*print)(line);
        } catch (...) {
        }
    }
}

void ErrorLogger::infoPrintImpl(const std::string& message)
{
    printLine(message, &ErrorLoggerFork::infoPrint);
}

void ErrorLogger::errorPrintImpl(const std::string& message)
{
    printLine(message, &ErrorLoggerFork::errorPrint);
}

}  // namespace Ambrelo
