// The measurement folders of the printing conditions, the names of their files, and listing and
// deleting files. Paths use "/"; folder texts end with "/".
#pragma once

#include <string>
#include <vector>

namespace Halvic {

// The descriptor of a minimum-dot control strip chart, as written and as measured files carry it.
constexpr const char* kMindotStripDescriptor = "Mindot control strip";

// A copy with each of the characters " \ / blank * : > < ? | replaced by "_".
std::string sanitizeFileName(const std::string& text);

// The curve data root: xj_data_mondavel (as spelled, then upper case), ending with "/"; empty
// text when it is not set.
std::string getMondavelRoot();

// "<root>/measurements/<sanitised name>/", both folders created. Without a root: the error box
// "hvn.automeasure_error" / "hvn.mondavel_path_not_set", no folder, empty text. A folder that
// cannot be made throws boost::filesystem::filesystem_error.
std::string getMeasurementsFolder(const std::string& printingConditionName);
// getMeasurementsFolder, then its subfolder "<n>/" (created); empty text without a root.
std::string getMeasurementsSubfolder(const std::string& printingConditionName, int n);
// The base path (no extension) of a new measurement file in "<subfolder n>/<kind>/" (created):
// the sanitised name, "_MM-DD-YY_HH-MM-SS" of the local time in the "C" locale (no time part
// when there is none), and "-2", "-3", ... when files of that base are there already. Empty
// text without a root.
std::string makeMeasurementFileName(const std::string& printingConditionName, const std::string& kind, int n);

// "TQZ_" and the sanitised name; empty text for an empty name.
std::string makeCurveSetName(const std::string& printingConditionName);

// Appends the full path of every entry of the folder (files and folders; no pipes, devices,
// dangling links or loops of links), ordered by modification time, then by name, so the latest
// comes last. A file or a missing folder appends nothing; other file-system errors throw
// boost::filesystem::filesystem_error.
void listFilesInFolder(const std::string& folder, std::vector<std::string>& files);

// Removes each existing path in turn (a file or an empty folder). The first failure logs
// "Error deleting files" on the process log and leaves the remaining paths alone.
void deleteFile(const std::vector<std::string>& paths);

}  // namespace Halvic
