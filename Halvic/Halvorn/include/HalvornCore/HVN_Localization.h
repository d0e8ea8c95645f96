// The application package, the resources folder, texts by key and the program's error box.
#pragma once

#include <string>

namespace Halvic {

// Registers the program's package with the system library's registry: the folder of the
// executable, or its parent when it has no "Localized" child. Call once, after the Qt
// application object exists and before any translation.
void registerApplicationPackage();

// The localised UTF-8 text of a key ("hvn.<name>"); a key without a text comes back unchanged.
std::string translateKey(const char* key);
inline std::string translateKey(const std::string& key) { return translateKey(key.c_str()); }

// "<package>/Localized/Contents/Resources/" when the executable's folder has "Localized",
// else "<parent>/dat/Resources/"; empty text when that is no existing folder.
std::string getResourcesFolder();
// The full path of a file in the resources folder; empty text when there is no such file.
std::string getResourceFilePath(const std::string& fileName);

// The modal error box: title "hvn.error", the translated message key and the detail, translated
// when translateDetail is true and shown as it stands otherwise (null counts as empty).
void showErrorMessage(const char* messageKey, const char* detail, bool translateDetail);
inline void showErrorMessage(const std::string& messageKey, const std::string& detail, bool translateDetail)
{
    showErrorMessage(messageKey.c_str(), detail.c_str(), translateDetail);
}

}  // namespace Halvic
