// The process's one start of the XML library.
#include <Marbolin/XmlLibrary.h>

#include <Fylgrin/Fylgrin.h>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <atomic>
#include <mutex>

namespace Marbolin {

namespace {

std::mutex g_starting;
std::atomic<bool> g_started{false};

} // namespace

bool StartXmlLibrary(std::string* error)
{
    if (g_started.load(std::memory_order_acquire))
        return true;
    const std::lock_guard<std::mutex> lock(g_starting);
    if (g_started.load(std::memory_order_relaxed))
        return true;
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& exception) {
        if (error)
            // Not through the XML library's transcoders: it did not start.
            *error = Fylgrin::toUtf8(exception.getMessage() ? exception.getMessage() : u"");
        return false;
    } catch (...) {
        if (error)
            error->clear();
        return false;
    }
    g_started.store(true, std::memory_order_release);
    return true;
}

} // namespace Marbolin
