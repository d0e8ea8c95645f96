// The process logger: every message becomes one time-stamped line in the log file and goes to
// each registered fork.
#pragma once

#include <Jubrell/Jubrell_export.h>
#include <Scribbon/ErrorLogger.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Pendra {
class FileIO;
}

namespace Ambrelo {

// An extra sink of the logger; it receives each finished line, time stamp and newline included.
class JUBRELL_EXPORT ErrorLoggerFork {
public:
    ErrorLoggerFork(const ErrorLoggerFork&) {}
    ErrorLoggerFork& operator=(const ErrorLoggerFork&) { return *this; }
    virtual ~ErrorLoggerFork();
    virtual void infoPrint(const std::string& line) = 0;
    virtual void errorPrint(const std::string& line) = 0;

protected:
    ErrorLoggerFork() = default;
};

class JUBRELL_EXPORT ErrorLogger : public Scribbon::ErrorLogger {
public:
    // Opens (creating it when missing) the file name in the folder (UTF-8) for appending. An
    // empty or invalid folder, or a file that cannot be made or opened, gives a logger without a
    // file that still formats lines and feeds its forks. Never throws.
    ErrorLogger(const std::string& folderUtf8, const std::string& fileName);
    ~ErrorLogger() override;

    // Forks are called in the order added; the same fork may be added more than once. A null
    // fork is ignored.
    void addFork(std::shared_ptr<ErrorLoggerFork> fork);
    // Removes the first entry holding this fork; false when it is not registered.
    bool removeFork(std::shared_ptr<ErrorLoggerFork> fork);
    // Whether the log file is open.
    bool hasFile() const;

private:
    void infoPrintImpl(const std::string& message) override;
    void errorPrintImpl(const std::string& message) override;
    void printLine(const std::string& message, void (ErrorLoggerFork::*print)(const std::string&));
    void logToFile(const std::string& text);
    std::string formatMessage(const std::string& message) const;

    // One lock over formatting, the file write and the forks, so lines never interleave and the
    // fork list never changes under a line. Recursive: a fork may add or remove forks.
    mutable std::recursive_mutex mutex;
    std::vector<std::shared_ptr<ErrorLoggerFork>> forks;
    std::unique_ptr<Pendra::FileIO> file;
};

}  // namespace Ambrelo
