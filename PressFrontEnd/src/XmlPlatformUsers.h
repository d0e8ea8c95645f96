// The users of the XML library in the process: the first initialises it, the last terminates it.
#pragma once

namespace Quentic {

class XmlPlatformUsers {
public:
    // 0 when the library is usable; 1 when it could not be initialised (logged under logHandle).
    static int Acquire(int logHandle);
    static void Release();
    static int Count();
    // Registers the termination at unload now: a static object whose destructor must run while
    // the XML library is still usable calls this from its constructor.
    static void Prepare();
};

} // namespace Quentic
