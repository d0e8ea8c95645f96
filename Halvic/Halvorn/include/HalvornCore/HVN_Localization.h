// The application package, the resources folder, texts by key and the program's error box.
#pragma once

#include <memory>
#include <string>

class QTranslator;

namespace Halvic {

// Registers the program's package with the system library's registry: the folder of the
// executable, or its parent when it has no "Localized" child. Call once, after the Qt
// application object exists and before any translation.
void registerApplicationPackage();

// Qt's own texts (standard buttons, the file dialog) in the language of the program's texts, to
// be installed on the application object and kept while it runs; null when the language is
// English, when the program ships no table of its own in that language (a screen never mixes two
// languages) or when Qt's translation is not installed.
std::unique_ptr<QTranslator> loadQtTranslations();

// The localised UTF-8 text of a key ("hvn.<name>"); a key without a text comes back unchanged.
// Texts are resolved once per state of the installation and language (Pendra's
// InstallationGeneration), so repeated look-ups touch no file.
std::string translateKey(const char* key);
inline std::string translateKey(const std::string& key) { return translateKey(key.c_str()); }
// The localised text of a key, or fallback when the localisation has no text for it.
std::string translateKeyOr(const std::string& key, const std::string& fallback);

// "<package>/Localized/Contents/Resources/" when the executable's folder has "Localized",
// else "<parent>/dat/Resources/"; empty text when that is no existing folder. A folder found is
// kept until the installation changes.
std::string getResourcesFolder();
// The full path of a file in the resources folder; empty text when there is no such file.
std::string getResourceFilePath(const std::string& fileName);

// The modal error box: title "hvn.error", the translated message key and the detail, translated
// when translateDetail is true and shown as it stands otherwise (null counts as empty). A message
// key without a text shows as it stands, without a leading "hvn.".
void showErrorMessage(const char* messageKey, const char* detail, bool translateDetail);
inline void showErrorMessage(const std::string& messageKey, const std::string& detail, bool translateDetail)
{
    showErrorMessage(messageKey.c_str(), detail.c_str(), translateDetail);
}

}  // namespace Halvic
