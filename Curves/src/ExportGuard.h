// The boundary of every C export: nothing thrown inside gets out; it becomes a last error and a log line.
#pragma once

#include <exception>
#include <new>
#include <string>

#include <Sarnith/Exception.h>
#include <Sarnith/ResourceMgr.h>

#include "Log.h"

namespace Sarnith {

// Clears the handle's last error before an export's work; a null handle has none.
inline void ClearLastError(Sarnith_TResourceMgr* lib)
{
    if (lib)
        lib->ClearLastError();
}

// A C string argument of an export as a string; null is the empty string.
inline std::string ExportText(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Logging here must not throw either (a string that cannot be built, a throwing client callback).
inline void LogAtBoundary(const std::string& text) noexcept
{
    try {
        LogError(text);
    } catch (...) {
    }
}

// Runs body; an exception sets the handle's last error (-3 out of memory, else -1), is logged
// with the export's name and gives the failure value.
template <class Result, class Body>
Result Guarded(const char* exportName, Sarnith_TResourceMgr* lib, Result failure, Body&& body) noexcept
{
    int code = -1;
    try {
        return body();
    } catch (const std::bad_alloc&) {
        code = -3;
        LogAtBoundary(std::string(exportName) + ": Memory allocation failed");
    } catch (const Exception& exception) {
        LogAtBoundary(std::string(exportName) + ": " + exception.message);
    } catch (const std::exception& exception) {
        LogAtBoundary(std::string(exportName) + ": " + exception.what());
    } catch (...) {
        LogAtBoundary(std::string(exportName) + ": Unknown error");
    }
    if (lib)
        lib->SetLastError(code);
    return failure;
}

} // namespace Sarnith
