// Localised texts from the JSON text files and resource files of the resource folder.
#include "Babblor/Texts.h"

#include <Fylgrin/Fylgrin.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace Babblor {
namespace {

using TextTable = std::map<std::string, std::string>;

struct TextState {
    std::mutex mutex;
    bool folderSet = false;
    std::string folder;
    std::map<std::string, std::shared_ptr<const TextTable>> tables;  // by text file name
};

TextState& state()
{
    static TextState s;
    return s;
}

std::string folderLocked(const TextState& s)
{
    if (s.folderSet)
        return s.folder;
    const char* env = std::getenv("BABBLOR_RESOURCES");
    return env ? std::string(env) : std::string();
}

// Without waiting, regular files only: a named pipe in the resource folder would block the caller.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    return Fylgrin::readRegularFile(path.string(), bytes);
}

// A name that stays inside the resource folder: relative, without "..".
bool staysInFolder(const std::string& name)
{
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_directory())
        return false;
    for (const std::filesystem::path& part : path)
        if (part == "..")
            return false;
    return true;
}

// The texts of one file; an unreadable or malformed file holds none.
std::shared_ptr<const TextTable> loadTable(const std::filesystem::path& path)
{
    auto table = std::make_shared<TextTable>();
    std::string bytes;
    if (!readWholeFile(path, bytes))
        return table;
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_object())
        return table;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string())
            (*table)[it.key()] = it.value().get<std::string>();
    return table;
}

std::shared_ptr<const TextTable> tableLocked(TextState& s, const std::string& fileName)
{
    auto found = s.tables.find(fileName);
    if (found != s.tables.end())
        return found->second;
    const std::string folder = folderLocked(s);
    auto table = folder.empty() ? std::make_shared<const TextTable>()
                                : loadTable(std::filesystem::path(folder) / fileName);
    s.tables[fileName] = table;
    return table;
}

}  // namespace

void SetResourceFolder(const std::string& folder)
{
    TextState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folderSet = true;
    s.folder = folder;
    s.tables.clear();
}

std::string GetResourceFolder()
{
    TextState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return folderLocked(s);
}

std::string GetString(const std::string& key, const std::string& domain, const std::string& language)
{
    TextState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!language.empty()) {
        auto table = tableLocked(s, domain + "." + language + ".json");
        auto found = table->find(key);
        if (found != table->end())
            return found->second;
    }
    auto table = tableLocked(s, domain + ".json");
    auto found = table->find(key);
    return found != table->end() ? found->second : key;
}

std::string GetFileContents(const std::string& fileName, const std::string& subfolder)
{
    const std::string folder = GetResourceFolder();
    if (folder.empty() || fileName.empty() || !staysInFolder(fileName) || !staysInFolder(subfolder))
        return std::string();
    std::filesystem::path path(folder);
    if (!subfolder.empty())
        path /= subfolder;
    path /= fileName;
    std::string bytes;
    if (!readWholeFile(path, bytes))
        return std::string();
    return bytes;
}

}  // namespace Babblor
