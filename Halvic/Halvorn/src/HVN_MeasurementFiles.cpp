// The measurement folders of the printing conditions, the names of their files, and listing and
// deleting files.
#include <HalvornCore/HVN_MeasurementFiles.h>

#include <HalvornCore/HVN_Clock.h>
#include <HalvornCore/HVN_Localization.h>

#include "HVN_Environment.h"

#include <Scribbon/ErrorLogger.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>
#include <tuple>

namespace fs = boost::filesystem;

namespace Halvic {
namespace {

const char kUnsafeCharacters[] = {'"', '\\', '/', ' ', '*', ':', '>', '<', '?', '|'};

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The time part "_MM-DD-YY_HH-MM-SS", formatted in the "C" locale whatever the process locale.
std::string timePart(std::time_t moment)
{
    std::tm local{};
    if (moment == static_cast<std::time_t>(-1) || !localtime_r(&moment, &local))
        return std::string();
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, "_%x_%X");
    std::string text = out.str();
    std::replace(text.begin(), text.end(), ':', '-');
    std::replace(text.begin(), text.end(), '/', '-');
    return text;
}

// Whether the folder holds a file or folder of this base: the base itself, or the base followed
// by "." or "_" (the endings the measuring frame appends).
bool baseIsTaken(const fs::path& folder, const std::string& base)
{
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, base.size(), base) != 0)
            continue;
        if (name.size() == base.size() || name[base.size()] == '.' || name[base.size()] == '_')
            return true;
    }
    return false;
}

}  // namespace

std::string sanitizeFileName(const std::string& text)
{
    std::string result = text;
    for (char unsafe : kUnsafeCharacters)
        std::replace(result.begin(), result.end(), unsafe, '_');
    return result;
}

std::string getMondavelRoot()
{
    const auto root = environmentValue("xj_data_mondavel");
    return withSlash(root ? *root : std::string());
}

std::string getMeasurementsFolder(const std::string& printingConditionName)
{
    const std::string root = getMondavelRoot();
    if (root.empty()) {
        showErrorMessage("hvn.automeasure_error", "hvn.mondavel_path_not_set", true);
        return std::string();
    }
    std::string folder = root + "measurements/";
    fs::create_directories(fs::path(folder));
    folder += sanitizeFileName(printingConditionName) + "/";
    fs::create_directories(fs::path(folder));
    return folder;
}

std::string getMeasurementsSubfolder(const std::string& printingConditionName, int n)
{
    std::string folder = getMeasurementsFolder(printingConditionName);
    if (folder.empty())
        return folder;
    folder += std::to_string(n) + "/";
    fs::create_directories(fs::path(folder));
    return folder;
}

std::string makeMeasurementFileName(const std::string& printingConditionName, const std::string& kind, int n)
{
    std::string folder = getMeasurementsSubfolder(printingConditionName, n);
    if (folder.empty())
        return folder;
    folder += kind + "/";
    fs::create_directories(fs::path(folder));
    const std::string stem = sanitizeFileName(printingConditionName) + timePart(currentTime());
    std::string base = stem;
    for (int count = 2; baseIsTaken(fs::path(folder), base); ++count)
        base = stem + "-" + std::to_string(count);
    return folder + base;
}

std::string makeCurveSetName(const std::string& printingConditionName)
{
    if (printingConditionName.empty())
        return std::string();
    return "TQZ_" + sanitizeFileName(printingConditionName);
}

void listFilesInFolder(const std::string& folder, std::vector<std::string>& files)
{
    const fs::path path(folder);
    if (!fs::is_directory(path))
        return;
    std::vector<std::tuple<std::time_t, std::string>> entries;
    for (fs::directory_iterator it(path), end; it != end; ++it) {
        boost::system::error_code error;
        // Files and the folders of a run; never a pipe, a device, a dangling link or a loop.
        const fs::file_status status = fs::status(it->path(), error);
        if (error || !(fs::is_regular_file(status) || fs::is_directory(status)))
            continue;
        std::time_t modified = fs::last_write_time(it->path(), error);
        if (error)
            modified = 0;
        entries.emplace_back(modified, (path / it->path().filename()).string());
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries)
        files.push_back(std::get<1>(entry));
}

void deleteFile(const std::vector<std::string>& paths)
{
    for (const std::string& text : paths) {
        const fs::path path(text);
        boost::system::error_code error;
        if (!fs::exists(fs::symlink_status(path, error)))
            continue;
        fs::remove(path, error);
        if (error) {
            Scribbon::ErrorLogger::instance()->infoStream() << "Error deleting files\n";
            return;
        }
    }
}

}  // namespace Halvic
