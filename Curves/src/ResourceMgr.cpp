// The library handle: root folders, whole-file access inside the curve root, resource lists.
#include <Sarnith/ResourceMgr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include <Cadrillo/Cadrillo.h>
#include <Fylgrin/Fylgrin.h>
#include <Sarnith/SarnithTypes.h>
#include <Tollomir/StaleTempFiles.h>

#include "AtomicFile.h"
#include "FileStatus.h"
#include "Log.h"
#include "NaturalOrder.h"
#include "PressCurveNames.h"

namespace Sarnith {

namespace {

const char* const kRefDirName = "refdgc";

std::string WithSlash(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The reference folder beneath the root: "refdgc" as spelled, else a case-blind match.
std::string FindRefDir(const std::string& root)
{
    std::string exact = root + kRefDirName;
    if (IsDirectory(exact.c_str()) == 0)
        return exact;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        std::string leaf = entry.path().filename().string();
        if (EqualsIgnoringAsciiCase(leaf, kRefDirName) && IsDirectory((root + leaf).c_str()) == 0)
            return root + leaf;
    }
    return std::string();
}

// The extension searched for by a list type, or null for types without files.
const char* ListExtension(int type)
{
    switch (type) {
    case SARNITH_TYPE_DGC_FILES:
    case SARNITH_TYPE_REFDGC:
        return ".dgc";
    case SARNITH_TYPE_SCRDGC:
        return ".scrdgc";
    case SARNITH_TYPE_VELMORA:
        return ".velmora";
    case SARNITH_TYPE_CORVANE:
        return ".corvx";
    default:
        return nullptr;
    }
}

char* HeapCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

Sarnith_TResourceMgr::Sarnith_TResourceMgr()
{
    char value[CDL_PATH_MAX] = {0};
    if (!lognam_n("XJ_DATA_DGC", value, sizeof value)) {
        LogError("Could not initialize DGC directory, no XJ_DATA_DGC env var found");
        lastError = -10;
        return;
    }
    LogMessage(LOG_RETRIEVAL, SARNITH_SEVERITY_INFO,
               std::string("DGC directory retrieved via XJ_DATA_DGC: ") + value);
    lastError = SetRootDir(value);
    corvaneSupport = true;
}

Sarnith_TResourceMgr::Sarnith_TResourceMgr(const char* root)
{
    lastError = SetRootDir(root);
    corvaneSupport = true;
}

Sarnith_TResourceMgr::~Sarnith_TResourceMgr() = default;

int Sarnith_TResourceMgr::SetRootDir(const char* path)
{
    std::string text = path ? path : "";
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    if (IsDirectory(text.c_str()) != 0) {
        LogError("The directory \"" + text + "\" is not a valid DGC directory");
        return -11;
    }
    rootDir = WithSlash(text);
    // A stale folder of an earlier root must not stay behind.
    refDir.clear();
    std::string ref = FindRefDir(rootDir);
    if (ref.empty()) {
        LogMessage(LOG_FAILURE, SARNITH_SEVERITY_WARNING,
                   "The directory \"" + rootDir + kRefDirName + "\" is not a valid Reference DGC directory");
        lastError = -12;
        return -12;
    }
    refDir = WithSlash(ref);
    return 0;
}

unsigned int Sarnith_TResourceMgr::GetRootDir(char* buffer, unsigned int size) const
{
    size_t needed = rootDir.size() + 1;
    if (!buffer || size < needed)
        return static_cast<unsigned int>(needed);
    std::memcpy(buffer, rootDir.c_str(), needed);
    return 0;
}

int Sarnith_TResourceMgr::SetCorvaneSupport(int flag)
{
    corvaneSupport = flag != 0;
    return flag;
}

std::string Sarnith_TResourceMgr::GetDirectory(int type) const
{
    if (type == SARNITH_TYPE_REFDGC)
        return refDir;
    if (type == SARNITH_TYPE_ROOT_FILES)
        return rootDir;
    return std::string();
}

std::string Sarnith_TResourceMgr::GetFilePath(const char* name, int type) const
{
    if (!name || !*name)
        return std::string();
    std::string spec(name);
    std::replace(spec.begin(), spec.end(), '\\', '/');
    std::string directory = GetDirectory(type);
    if (directory.empty())
        return spec;
    std::vector<char> out(CDL_PATH_MAX, '\0');
    if (!fparse_n(out.data(), out.size(), spec.c_str(), directory.c_str(), ""))
        return std::string();
    return out.data();
}

char* Sarnith_TResourceMgr::LoadFile(const char* name, int type, size_t* size)
{
    lastError = 0;
    if (size)
        *size = 0;
    std::string text = name ? name : "";
    if (type == SARNITH_TYPE_CVDGC) {
        if (!corvaneSupport) {
            LogError("Corvane workflow is currently not supported, or not enabled");
            lastError = -100;
            return nullptr;
        }
        std::string canonical;
        int result = ParsePressCurveName(text, canonical);
        if (result == PRESS_CURVE_UNAVAILABLE) {
            LogError("Press curves are not part of this build: cannot read \"" + text + "\"");
            lastError = -1;
            return nullptr;
        }
        if (result == PRESS_CURVE_INVALID_NAME) {
            LogError("Invalid Corvane curve name \"" + text + "\"");
            lastError = -1;
            return nullptr;
        }
        char* copy = HeapCopy(canonical);
        if (!copy) {
            LogError("Memory allocation failed");
            lastError = -3;
            return nullptr;
        }
        if (size)
            *size = canonical.size();
        return copy;
    }
    if (text == "Identity")
        return nullptr;

    // The caller's name is used as the file-spec completion makes it (an absolute name as it
    // stands); names read from files are checked where they are read.
    std::string path = GetFilePath(text.c_str(), type);
    FILE* file = fopen_regular_utf8(path.c_str());
    if (!file) {
        // Names were case-blind where the curve files come from: try a case-blind match.
        std::vector<char> found(CDL_PATH_MAX, '\0');
        if (ffspec_n(found.data(), found.size(), path.c_str(), nullptr))
            file = fopen_regular_utf8(found.data());
    }
    if (!file) {
        // A name the folder cannot complete (a folder of that name, say) is shown as given.
        const std::string shown = path.empty() ? text : path;
        LogError("Could not open \"" + shown + "\" for reading");
        LogError(Fylgrin::openFailureText(shown));
        lastError = -1;
        return nullptr;
    }
    long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    // Resources are read whole: no larger than any whole-file read may be.
    if (end < 0 || static_cast<unsigned long long>(end) > Fylgrin::kMaxWholeFileBytes ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        LogError("Could not properly read \"" + path + "\"");
        lastError = -2;
        std::fclose(file);
        return nullptr;
    }
    size_t count = static_cast<size_t>(end);
    char* bytes = static_cast<char*>(std::malloc(count + 1));
    if (!bytes) {
        LogError("Memory allocation failed");
        lastError = -3;
        std::fclose(file);
        return nullptr;
    }
    size_t read = count ? std::fread(bytes, 1, count, file) : 0;
    std::fclose(file);
    if (read != count) {
        LogError("Could not properly read \"" + path + "\"");
        lastError = -2;
        std::free(bytes);
        return nullptr;
    }
    bytes[count] = '\0';
    if (size)
        *size = count;
    return bytes;
}

int Sarnith_TResourceMgr::SaveFile(const char* name, int type, const char* bytes, size_t size)
{
    lastError = 0;
    if (!bytes || size == 0)
        return -1;
    std::string path = GetFilePath(name, type);
    if (path.empty())
        return -1;
    // Curve folders are shared: what killed saves of any curve or curve set left there goes
    // first, by the shared folders' rules (a writer gone from this host, or older than a day).
    Tollomir::RemoveStaleTemporaryFiles(std::filesystem::path(path).parent_path().string());
    // Written beside the target and renamed over it, so a failed save leaves the old file.
    return WriteFileAtomically(path, bytes, size);
}

char** Sarnith_TResourceMgr::ListResources(int type)
{
    lastError = 0;
    std::vector<std::string> names;
    if (type == SARNITH_TYPE_CVDGC) {
        for (char letter = 'A'; letter <= 'H'; ++letter)
            for (int number = 20; number <= 70; ++number) {
                char name[8];
                name[0] = '<';
                name[1] = letter;
                name[2] = static_cast<char>('0' + number / 10);
                name[3] = static_cast<char>('0' + number % 10);
                name[4] = '>';
                name[5] = '\0';
                names.emplace_back(name);
            }
    } else if (const char* extension = ListExtension(type)) {
        std::string folder = rootDir;
        if (type == SARNITH_TYPE_REFDGC)
            folder = refDir.empty() ? rootDir + kRefDirName + "/" : refDir;
        std::string pattern = folder + "*" + extension;
        if (cdl_search* search = fsinit(0, pattern.c_str(), "")) {
            std::vector<char> hit(CDL_PATH_MAX, '\0');
            std::vector<char> leaf(CDL_PATH_MAX, '\0');
            while (fsearch(search, hit.data()) > 0)
                if (fparse_n(leaf.data(), leaf.size(), hit.data(), nullptr, "nam,type"))
                    names.emplace_back(leaf.data());
            fsfree(search);
        }
        std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return NaturalLess(a.c_str(), b.c_str());
        });
    }
    if (names.empty())
        return nullptr;
    char** list = static_cast<char**>(std::calloc(names.size() + 1, sizeof(char*)));
    if (!list) {
        lastError = -7;
        return nullptr;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        list[i] = HeapCopy(names[i]);
        if (!list[i]) {
            lastError = -6;
            break;
        }
    }
    return list;
}

} // namespace Sarnith
