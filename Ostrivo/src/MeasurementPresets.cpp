#include <Ostrivo/MeasurementPresets.h>

#include <cstring>
#include <strings.h>

#include <Cadrillo/Cadrillo.h>
#include <Colvarin/Paths.h>
#include <Rodaven/Rodaven.h>

#include "FileNameRules.h"
#include "LayoutState.h"

namespace {

const char* const kPresetFolder = "reference\\presets";
constexpr std::size_t kPathSize = 4096;

const char* const kToleranceNames[] = {"AverageAll", "MaxAll", "OuterGamut", "Peak95Pro", "PaperWhite",
                                       "AverageCMYK", "Cyan", "Magenta", "Yellow", "Black",
                                       "HueAverageAll", "HueAverageCMYRGBK", "HueAverageGray", "DeltaT",
                                       "DeltaEc"};

// Closes an open preset when it goes out of scope.
struct PresetFile {
    rdb_db* db = nullptr;
    ~PresetFile()
    {
        if (db)
            rdb_close(db);
    }
};

// Finds the preset by name (the name reaches the disk only in its encoded file-name form) and
// opens it. 0 with the handle, -1 without a library, file or readable file.
int OpenPreset(const std::string& name, int* status, PresetFile* file)
{
    const TCMSLibraryPtr library = Ostrivo::LayoutStateLibrary();
    if (!library)
        return -1;
    char path[kPathSize] = {};
    if (TCMS_SearchFile(library, path, kPathSize, kPresetFolder, name.c_str(), "txt", false,
                        Ostrivo::kFileNameForbidden) != 0)
        return -1;
    file->db = rdb_open_push(path, status);
    return file->db ? 0 : -1;
}

bool PresetIsValid(const std::string& name)
{
    int status = 0;
    PresetFile file;
    if (OpenPreset(name, &status, &file) != 0)
        return false;
    double version = 0.0;
    return rdb_search_double(file.db, "General", "Version", &version) == 1 && version <= 1.0;
}

int ReadGeneralInt(const std::string& name, const char* item, int fallback)
{
    if (!PresetIsValid(name))
        return fallback;
    int status = 0;
    PresetFile file;
    if (OpenPreset(name, &status, &file) != 0)
        return fallback;
    int value = fallback;
    if (rdb_search_int(file.db, "General", item, &value) != 1)
        return fallback;
    return value;
}

void ListFolder(const TCMSLibraryPtr& library, const char* mode, std::vector<std::string>* names)
{
    char folder[kPathSize] = {};
    char pattern[kPathSize] = {};
    if (TCMS_GetPath(library, folder, kPathSize, kPresetFolder, "", "", mode, false,
                     Ostrivo::kFileNameForbidden) != 0 ||
        TCMS_GetPath(library, pattern, kPathSize, kPresetFolder, "*", "txt", mode, false,
                     Ostrivo::kFileNameForbidden) != 0)
        return;
    cdl_search* search = fsinit(0, pattern, "");
    if (!search)
        return;
    const std::size_t folderLength = std::strlen(folder);
    char hit[kPathSize] = {};
    while (fsearch(search, hit) > 0) {
        const std::string file(hit);
        if (file.size() < folderLength + 4 || file.compare(0, folderLength, folder) != 0)
            continue;
        std::string presetName = file.substr(folderLength, file.size() - folderLength - 4);
        presetName = TCMS_DecodeName(presetName.c_str());
        if (strcasecmp(presetName.c_str(), "template") != 0 && PresetIsValid(presetName))
            names->push_back(presetName);
    }
    fsfree(search);
}

} // namespace

std::vector<std::string> TCMS_GetPresetList()
{
    std::vector<std::string> names;
    const TCMSLibraryPtr library = Ostrivo::LayoutStateLibrary();
    if (!library)
        return names;
    ListFolder(library, "r", &names);
    ListFolder(library, "w", &names);
    return names;
}

std::map<Ostrivo::Tolerance, double> TCMS_GetPresetTolerances(std::string name)
{
    std::map<Ostrivo::Tolerance, double> tolerances;
    if (!PresetIsValid(name))
        return tolerances;
    int status = 0;
    PresetFile file;
    if (OpenPreset(name, &status, &file) != 0 || rdb_search_topic(file.db, "Tolerances") != 1)
        return tolerances;
    char* item = nullptr;
    char* text = nullptr;
    for (int index = 0; rdb_list_item(file.db, "Tolerances", index, &item, &text) == 1; ++index) {
        for (int t = 0; t <= Ostrivo::DeltaEc; ++t) {
            if (std::strcmp(item, kToleranceNames[t]) != 0)
                continue;
            double value = 0.0;
            const std::string itemName(item); // the look-up may move the listed texts
            if (rdb_search_double(file.db, "Tolerances", itemName.c_str(), &value) == 1)
                tolerances.emplace(static_cast<Ostrivo::Tolerance>(t), value);
            break;
        }
    }
    return tolerances;
}

Ostrivo::DifferenceFunction TCMS_GetPresetDifferenceFunction(std::string name)
{
    return static_cast<Ostrivo::DifferenceFunction>(ReadGeneralInt(name, "dE Formula", 0));
}

Ostrivo::CheckStrip TCMS_GetPresetCheckStrip(std::string name)
{
    return static_cast<Ostrivo::CheckStrip>(ReadGeneralInt(name, "CheckStrip", -1));
}

int TCMS_GetPresetApplyCMS(std::string name) { return ReadGeneralInt(name, "ApplyCMS", -1); }

std::string TCMS_GetPresetReference(std::string name)
{
    if (!PresetIsValid(name) || TCMS_GetPresetCheckStrip(name) == -1)
        return {};
    int status = 0;
    PresetFile file;
    if (OpenPreset(name, &status, &file) != 0)
        return {};
    char buffer[2048] = {};
    if (rdb_search_string(file.db, "General", "Reference", buffer, sizeof buffer) != 1)
        return {};
    return buffer;
}
