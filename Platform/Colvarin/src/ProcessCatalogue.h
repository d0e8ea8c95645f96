// The catalogue of processes: their descriptions as read from the data folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <Colvarin/Processes.h>
#include <Colvarin/Types.h>

namespace Colvarin {

struct ProcessDescription {
    std::string name;
    int kind = kTCMS_ProcICC;
    std::filesystem::path profile; // ICC processes: the profile file (resolved)
    std::string procClass;         // "print", "monitor", ...
    std::string subType;
    std::vector<TCMS::InkInfo> inks;
    int inkSet = TCMS::kInkSetNone;
    int black = -1; // ink processes: channel of the black ink
    std::string illuminant;
    // Descriptive texts; empty when not known.
    std::string date, type, geometry, user, chart, spectrophotometer, proofer, epl;
    bool writable = false;                 // it lies in the writable area
    std::filesystem::path descriptionFile; // empty for a profile without description
    std::filesystem::path data;            // characterisation data ("data" item), beside the description
};

struct ProcessCatalogue {
    std::vector<ProcessDescription> processes;
    const ProcessDescription* find(const std::string& name) const; // exact, then ignoring case
};

// Reads "processes/*.res" and the profiles of "profiles/" that no description names, below each
// root (the later root's entries replace earlier ones of the same name). 0 or a status.
int readProcessCatalogue(const std::vector<std::filesystem::path>& roots, ProcessCatalogue& catalogue,
                         std::string& error);

// The profile file a description or the configuration names, looked up in "profiles/" of the
// roots (the later root first; exact name, then ignoring case). Empty when not found.
std::filesystem::path findProfile(const std::vector<std::filesystem::path>& roots, const std::string& file);

} // namespace Colvarin
