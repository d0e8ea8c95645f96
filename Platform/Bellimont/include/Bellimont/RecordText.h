// The texts of the embedded server: a record body as the store keeps it (JSON) and the field
// catalogue. Both readers take untrusted text and report every fault as an
// HVN_ServerProxyException.
#pragma once

#include <Bellimont/Bellimont_export.h>
#include <Bellimont/PrintingConditionRecord.h>

#include <string>

namespace Halvic {

// The body of a record: every field, the print units and the minimum-dot measurement files;
// the key is not part of it. A number that is not finite throws.
BELLIMONT_EXPORT std::string printingConditionRecordToText(const PrintingConditionRecord& record);
// Reads a complete body; a text that is not JSON, a missing member or a mistyped value throws.
BELLIMONT_EXPORT PrintingConditionRecord printingConditionRecordFromText(const std::string& text);
// Checks a field catalogue text ("fields.json"); a fault throws naming the field.
BELLIMONT_EXPORT void checkFieldCatalogueText(const std::string& text);

} // namespace Halvic
