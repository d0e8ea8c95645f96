// The process-wide screen catalogue and the screen folders.
#include <Dottavel/ScreenGenDB_Priv.h>
#include <Dottavel/ScreensContainer.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// The value of an environment variable, empty when it is unset.
std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A folder exists when its text, without trailing '/' and then trailing '\\', names something.
bool folderExists(std::string folder)
{
    if (folder.empty())
        return false;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    struct stat status;
    return !folder.empty() && stat(folder.c_str(), &status) == 0;
}

std::string templatesUnder(const std::string& folder)
{
    if (folder.empty())
        return "crossscreening/";
    return folder.back() == '/' ? folder + "crossscreening/" : folder + "/crossscreening/";
}

} // namespace

CScreenGenDB& GBL_ScreenGenDB()
{
    static CScreenGenDB database("");
    return database;
}

std::mutex& GBL_ScreenGenDBMutex()
{
    static std::mutex mutex;
    return mutex;
}

namespace Screening {

void SCRScreensContainer::initScreensContainer(const char* folder)
{
    std::string screens = folder != nullptr ? folder : "";
    if (screens.empty())
        screens = environmentText("XJ_DATA_SCREENS");
    CScreenGenDB& database = GBL_ScreenGenDB();
    if (screens.empty())
        database.Priv().folder.clear(); // bound to the empty folder, not to the previous one
    database.Init(screens.c_str(), kScreenGenDBFile);
}

CScreenGenDB& SCRScreensContainer::getScreenGenDatabase()
{
    return GBL_ScreenGenDB();
}

const std::string& SCRScreensContainer::getScreensPath()
{
    return GBL_ScreenGenDB().GetScreenGenDBPath();
}

std::string SCRScreensContainer::getScreensTemplatesPath()
{
    const std::string candidate = templatesUnder(getScreensPath());
    if (folderExists(candidate))
        return candidate;
    const std::string tamblor = environmentText("XJ_DATA_TAMBLOR");
    if (std::getenv("XJ_DATA_TAMBLOR") != nullptr)
        return templatesUnder(tamblor);
    if (std::getenv("XJ_DATA_VELBRANTSCREENS") != nullptr)
        return templatesUnder(environmentText("XJ_DATA_VELBRANTSCREENS"));
    return candidate;
}

} // namespace Screening
