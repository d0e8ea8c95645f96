// The front end's users of the XML library. The library itself is the process's one start,
// shared with the device manager and the curve library and never ended (Marbolin/XmlLibrary.h):
// ending it at the front end's last user would pull it from under another library's parse.
#pragma once

namespace Quentic {

class XmlPlatformUsers {
public:
    // Starts the XML library unless it is started and counts one user: 0 when the library is
    // usable; 1 when it could not be started (logged under logHandle, no user counted).
    static int Acquire(int logHandle);
    // Ends one user's count; the library stays started.
    static void Release();
    // The users counted now (a user left over is an object that was never ended).
    static int Count();
};

} // namespace Quentic
