#include "XmlPlatformUsers.h"

#include "Session.h"

#include <Marbolin/XmlLibrary.h>

#include <atomic>
#include <string>

namespace Quentic {

namespace {

std::atomic<int> g_users{0};

} // namespace

int XmlPlatformUsers::Acquire(int logHandle)
{
    std::string message;
    if (!Marbolin::StartXmlLibrary(&message)) {
        ErrorLine(logHandle, "XMLPlatformUtils", "Error initializing XML: %s\n", message.c_str());
        return 1;
    }
    g_users.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void XmlPlatformUsers::Release()
{
    int users = g_users.load(std::memory_order_relaxed);
    while (users > 0 && !g_users.compare_exchange_weak(users, users - 1, std::memory_order_relaxed)) {
    }
}

int XmlPlatformUsers::Count() { return g_users.load(std::memory_order_relaxed); }

} // namespace Quentic
