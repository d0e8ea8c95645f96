#include "SessionLog/SessionLog.h"

#include <Fylgrin/Fylgrin.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

namespace SessionLog {

namespace {

std::string ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string TimeStamp(bool withDate) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    if (withDate)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d on %02d-%02d-%04d", local.tm_hour,
                      local.tm_min, local.tm_sec, local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                      local.tm_sec);
    return buffer;
}

std::string FormatMessage(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < sizeof small) return std::string(small, length);
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<std::size_t>(length));
}

TSessionLog::TSessionLog(const TSessionLogConfig& config) : m_config(config) {}

TSessionLog::~TSessionLog() {
    for (auto& session : m_sessions) std::fclose(session.second);
}

int TSessionLog::DebugLevel() {
    if (m_debugLevel < 0) {
        std::string value = m_config.readSwitch ? m_config.readSwitch(m_config.debugSwitch)
                                                : ReadEnvironment(m_config.debugSwitch);
        int level = value.empty() ? 0 : std::atoi(value.c_str());
        m_debugLevel = level < 0 ? 0 : level;
    }
    return m_debugLevel;
}

int TSessionLog::OpenSession(const std::string& path) {
    DebugLevel();
    // Session logs lie beside the shared files they tell of: never appended through a link out
    // of their folder, never made through a dangling link.
    std::FILE* file = fopen_shared_write_utf8(path.c_str(), "a");
    if (!file) return -1;
    std::string line = TimeStamp(true) + ": Opened session.\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
    int key = 0;
    if (m_sessions.count(0)) {
        // A free positive key; random so that keys of closed sessions are not reused at once.
        static std::minstd_rand generator(static_cast<unsigned>(std::time(nullptr)));
        std::uniform_int_distribution<int> pick(1, 0x7fffffff);
        do key = pick(generator);
        while (m_sessions.count(key));
    }
    m_sessions[key] = file;
    return key;
}

void TSessionLog::CloseSession(int key) {
    auto found = m_sessions.find(key);
    if (found == m_sessions.end()) return;
    std::string line = TimeStamp(true) + ": Closed session.\n";
    std::fwrite(line.data(), 1, line.size(), found->second);
    std::fclose(found->second);
    m_sessions.erase(found);
}

bool TSessionLog::IsOpen(int key) const { return m_sessions.count(key) != 0; }

void TSessionLog::WriteLine(int key, bool error, const char* category, const std::string& message) {
    auto found = m_sessions.find(key);
    if (found != m_sessions.end()) {
        std::string line = TimeStamp(false) + (error ? ": ERROR - " : ":  LOG  - ");
        if (category && *category) line += std::string(category) + " - ";
        line += message;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), found->second);
        std::fflush(found->second);
    }
    if (DebugLevel() > 0 || (error && m_config.errorsAlwaysEchoed)) {
        // The message is printed as it is: it is never used as a format a second time.
        std::string echo = std::string(m_config.consolePrefix) + (error ? " - ERROR - " : " - LOG - ");
        echo += message;
        echo += '\n';
        std::fwrite(echo.data(), 1, echo.size(), stdout);
        std::fflush(stdout);
    }
}

void TSessionLog::LogLineV(int key, int level, const char* category, const char* format, va_list args) {
    if (!format || !*format) return;
    if (level > 0 && DebugLevel() < level) return;
    WriteLine(key, false, category, FormatMessage(format, args));
}

void TSessionLog::ErrorLineV(int key, const char* category, const char* format, va_list args) {
    if (!format || !*format) return;
    WriteLine(key, true, category, FormatMessage(format, args));
}

void TSessionLog::LogLine(int key, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogLineV(key, 0, nullptr, format, args);
    va_end(args);
}

void TSessionLog::ErrorLine(int key, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ErrorLineV(key, nullptr, format, args);
    va_end(args);
}

}  // namespace SessionLog
