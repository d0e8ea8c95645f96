// The process-wide log state: level read from SARNITH_DEBUG at load, the client callback.
#include "Log.h"

#include <Cadrillo/Cadrillo.h>

#include <atomic>

namespace Sarnith {

namespace {

int LevelAtLoad()
{
    char value[CDL_NAME_MAX] = {0};
    return lognam("SARNITH_DEBUG", value) ? LogLevelFromText(value) : 0;
}

// Shared by every handle and thread. Atomic, so that a host that sets them on one thread while
// another logs (or two threads that set the same callback) reads whole values; no lock.
std::atomic<int> g_logLevel{LevelAtLoad()};
std::atomic<SarnithLogFunction> g_logFunction{&WriteLogLine};

} // namespace

void LogMessage(int level, int severity, const std::string& text)
{
    if (level > g_logLevel.load(std::memory_order_relaxed))
        return;
    if (const SarnithLogFunction function = g_logFunction.load(std::memory_order_relaxed))
        function(severity, text.c_str());
}

int SetLogLevel(int level)
{
    return g_logLevel.exchange(level, std::memory_order_relaxed);
}

int GetLogLevel()
{
    return g_logLevel.load(std::memory_order_relaxed);
}

bool IsLogWanted(int level)
{
    return level <= GetLogLevel() && g_logFunction.load(std::memory_order_relaxed) != nullptr;
}

void SetLogFunction(SarnithLogFunction function)
{
    g_logFunction.store(function, std::memory_order_relaxed);
}

} // namespace Sarnith
