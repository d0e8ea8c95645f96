// The process error log: one installed logger receives every information and error line of the
// process; until one is installed, lines go to the standard error stream.
#pragma once

#include <Scribbon/Scribbon_export.h>

#include <cstdarg>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace Scribbon {

class ErrorLogger;

// A stream that hands its text to a logger in whole lines: each "\n" sends the line (with its
// newline) as one message; text after the last newline is sent when the stream is destroyed.
// Each call of infoStream or errorStream makes its own stream, so threads never share a buffer.
class SCRIBBON_EXPORT LineStream : public std::ostream {
public:
    enum Kind { Info, Error };
    LineStream(ErrorLogger& logger, Kind kind);
    LineStream(LineStream&& other) noexcept;
    ~LineStream() override;

private:
    // Without a put area every character reaches overflow or xsputn, so each newline is seen.
    class Buffer : public std::streambuf {
    public:
        Buffer(ErrorLogger& logger, Kind kind) : logger(&logger), kind(kind) {}
        Buffer(Buffer&& other) noexcept;
        // Sends what is pending as one more message, if anything is.
        void sendRest();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        void send(const std::string& line);
        ErrorLogger* logger;
        Kind kind;
        std::string pending;
    };
    Buffer buffer;
};

class SCRIBBON_EXPORT ErrorLogger {
public:
    virtual ~ErrorLogger();
    ErrorLogger(const ErrorLogger&) = delete;
    ErrorLogger& operator=(const ErrorLogger&) = delete;

    // Makes the logger the process logger and takes ownership; the one installed before is
    // deleted. Null returns to the standard-error logger. Meant for start-up: a pointer that
    // another thread took from instance() before does not outlive the replacement.
    static void install(ErrorLogger* logger);
    // True while a logger is installed (instance() is then not the standard-error fallback).
    static bool isInstalled();
    // The installed logger, else the process-wide standard-error logger; never null.
    static ErrorLogger* instance();

    // One message each; the logger decides the line form. Calls from several threads are
    // dispatched one at a time.
    void infoPrint(const std::string& message);
    void errorPrint(const std::string& message);
    // printf-style forms; numbers are formatted in the "C" locale, whatever the process locale.
    void infoPrint(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void errorPrint(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void infoPrintV(const char* format, va_list args);
    void errorPrintV(const char* format, va_list args);

    LineStream infoStream() { return LineStream(*this, LineStream::Info); }
    LineStream errorStream() { return LineStream(*this, LineStream::Error); }

protected:
    ErrorLogger();

private:
    virtual void infoPrintImpl(const std::string& message) = 0;
    virtual void errorPrintImpl(const std::string& message) = 0;
};

// Writes each message as it comes to std::cerr, a newline added when it has none.
class SCRIBBON_EXPORT CerrErrorLogger : public ErrorLogger {
public:
    CerrErrorLogger();
    ~CerrErrorLogger() override;

private:
    void infoPrintImpl(const std::string& message) override;
    void errorPrintImpl(const std::string& message) override;
};

}  // namespace Scribbon
