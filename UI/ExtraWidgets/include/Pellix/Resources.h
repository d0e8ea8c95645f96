// The library's start-up call and the application style sheet.
#pragma once

#include <Pellix/Pellix_export.h>

#include <string>

namespace Tessary {

// Registers the image package ":/Tessary/" once more; loading the library already did.
PELLIX_EXPORT void Initialize();

// Sets the application's style sheet to the text of the resource file "Tessary.qss",
// replacing whatever was appended.
PELLIX_EXPORT void SetDefaultStyleSheet();

// Appends a newline and the text to the application's style sheet, loading the default
// style sheet first when it was not yet applied.
PELLIX_EXPORT void AppendStyleSheet(const std::string& inStyleSheet);

}  // namespace Tessary
