// The process-wide screen catalogue of the screening library and the folders that hold screens.
#pragma once

#include <Dottavel/Dottavel_export.h>
#include <Dottavel/ScreenGenDB.h>

#include <mutex>
#include <string>

// The one catalogue of the process, made on first use with an empty folder (so XJ_DATA_SCREENS
// decides its folder until it is initialised again). Callers sharing it between threads
// take GBL_ScreenGenDBMutex() around each use.
DOTTAVEL_EXPORT std::mutex& GBL_ScreenGenDBMutex();
DOTTAVEL_EXPORT CScreenGenDB& GBL_ScreenGenDB();

namespace Screening {

class DOTTAVEL_EXPORT SCRScreensContainer {
public:
    SCRScreensContainer() = delete;

    // The screens folder: folder when not empty, else XJ_DATA_SCREENS when set and not empty,
    // else the empty text; the catalogue is initialised with it and the default file name.
    static void initScreensContainer(const char* folder);
    static CScreenGenDB& getScreenGenDatabase();
    // The catalogue's folder text, unexpanded.
    static const std::string& getScreensPath();
    // "<screens folder>/crossscreening/" when that folder exists, else the same under
    // XJ_DATA_TAMBLOR, else under XJ_DATA_VELBRANTSCREENS, else the first candidate.
    static std::string getScreensTemplatesPath();
};

} // namespace Screening
