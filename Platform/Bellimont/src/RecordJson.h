// The record body as JSON: one member per field name, the print units as an array. Reading
// checks every member's type; a missing member, a mistyped value or a non-finite number
// throws std::invalid_argument.
#pragma once

#include <Bellimont/PrintingConditionRecord.h>

#include <nlohmann/json.hpp>

#include <string>

namespace Halvic {

// The member that holds the print units.
extern const char* const kPrintUnitsMember;

enum class FieldType { String, Float, Integer };

struct FieldInfo {
    FieldType type;
    bool perInk; // a member of every print unit
};

// The field of that name, or null.
const FieldInfo* findField(const std::string& name);
// Every field name, record fields first.
const std::vector<std::string>& allFieldNames();

nlohmann::json recordToJson(const PrintingConditionRecord& record);
void recordFromJson(const nlohmann::json& body, PrintingConditionRecord& record);
nlohmann::json unitToJson(const PrintingConditionPrintUnit& unit);
void unitFromJson(const nlohmann::json& body, PrintingConditionPrintUnit& unit);

// The overview text of a field of a record body: a text as it stands, a number in the "C"
// locale, per-ink fields of every unit joined by ", ".
std::string overviewText(const nlohmann::json& body, const std::string& field);

} // namespace Halvic
