// The field catalogue of the embedded server ("fields.json"): per field its type, whether it
// is mandatory or fixed, its allowed values in display order and the default a new record
// starts from.
#pragma once

#include "RecordJson.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvic {

struct CatalogueField {
    FieldType type = FieldType::String;
    bool mandatory = false;
    bool fixed = false;
    std::vector<std::string> values;
    nlohmann::json defaultValue; // null: none
};

class Catalogue {
public:
    // Reads and checks a catalogue text; a field the record does not have, a wrong type or a
    // default of the wrong type throws std::invalid_argument.
    static Catalogue parse(const std::string& text);
    static Catalogue load(const std::filesystem::path& file);

    // The field of that name, or null.
    const CatalogueField* field(const std::string& name) const;
    // Sets the defaulted members of a record or print-unit body.
    void applyDefaults(nlohmann::json& body, bool perInk) const;

private:
    std::map<std::string, CatalogueField> m_fields;
};

// The folder of the embedded server: <xj_data_mondavel>/halvic; empty when the variable is
// not set.
std::filesystem::path serverFolder();
// The catalogue of the embedded server, read once; null when it cannot be read.
std::shared_ptr<const Catalogue> serverCatalogue(std::string* error = nullptr);

} // namespace Halvic
