#include "XmlPlatformUsers.h"

#include "Session.h"

#include <Marbolin/XmlString.h>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace Quentic {

namespace {

// One thread at a time uses the library, as for every other front-end object.
int g_users = 0;

// When the library unloads with users left, the XML library is still terminated once. Made on
// first use, so that static objects made before it (the instance table) are destroyed after it.
struct ReleaseAtUnload {
    ~ReleaseAtUnload()
    {
        while (g_users > 0)
            XmlPlatformUsers::Release();
    }
};

void RegisterReleaseAtUnload() { static ReleaseAtUnload release; }

} // namespace

void XmlPlatformUsers::Prepare() { RegisterReleaseAtUnload(); }

int XmlPlatformUsers::Acquire(int logHandle)
{
    RegisterReleaseAtUnload();
    if (g_users > 0) {
        ++g_users;
        return 0;
    }
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& e) {
        ErrorLine(logHandle, "XMLPlatformUtils", "Error initializing XML: %s\n", XMLToUtf8String(e.getMessage()).c_str());
        return 1;
    }
    g_users = 1;
    return 0;
}

void XmlPlatformUsers::Release()
{
    if (g_users > 1) {
        --g_users;
    } else if (g_users == 1) {
        xercesc::XMLPlatformUtils::Terminate();
        g_users = 0;
    }
}

int XmlPlatformUsers::Count() { return g_users; }

} // namespace Quentic
