#include "Catalogue.h"

#include <Fylgrin/Fylgrin.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Halvic {

using nlohmann::json;

namespace {

FieldType parseType(const json& value, const std::string& field)
{
    if (value == "String") return FieldType::String;
    if (value == "Float") return FieldType::Float;
    if (value == "Integer") return FieldType::Integer;
    throw std::invalid_argument("catalogue field \"" + field + "\" has an unknown type");
}

bool typeMatches(FieldType type, const json& value)
{
    switch (type) {
    case FieldType::String: return value.is_string();
    // Numbers must also fit the record's float and 32-bit integer members.
    case FieldType::Float: return value.is_number() && std::fabs(value.get<double>()) <= 3.4e38;
    case FieldType::Integer:
        return value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
               value.get<long long>() <= INT32_MAX && (!value.is_number_unsigned() || value.get<unsigned long long>() <= INT32_MAX);
    }
    return false;
}

bool flag(const json& entry, const char* name, const std::string& field)
{
    const auto it = entry.find(name);
    if (it == entry.end())
        return false;
    if (!it->is_boolean())
        throw std::invalid_argument("catalogue field \"" + field + "\": \"" + name + "\" is not true or false");
    return it->get<bool>();
}

} // namespace

Catalogue Catalogue::parse(const std::string& text)
{
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::invalid_argument("the field catalogue is not a JSON object");
    const auto fields = document.find("fields");
    if (fields == document.end() || !fields->is_object())
        throw std::invalid_argument("the field catalogue has no \"fields\" object");
    Catalogue catalogue;
    for (const auto& [name, entry] : fields->items()) {
        const FieldInfo* info = findField(name);
        if (!info)
            throw std::invalid_argument("the field catalogue names an unknown field \"" + name + "\"");
        if (!entry.is_object() || !entry.contains("Type"))
            throw std::invalid_argument("catalogue field \"" + name + "\" has no \"Type\"");
        CatalogueField field;
        field.type = parseType(entry.at("Type"), name);
        if (field.type != info->type)
            throw std::invalid_argument("catalogue field \"" + name + "\" has the wrong type");
        field.mandatory = flag(entry, "Mandatory", name);
        field.fixed = flag(entry, "Fixed", name);
        if (const auto values = entry.find("Values"); values != entry.end()) {
            if (!values->is_array())
                throw std::invalid_argument("catalogue field \"" + name + "\": \"Values\" is not a list");
            for (const auto& value : *values) {
                if (!value.is_string())
                    throw std::invalid_argument("catalogue field \"" + name + "\": a value is not a text");
                field.values.push_back(value.get<std::string>());
            }
        }
        if (const auto value = entry.find("Default"); value != entry.end()) {
            if (!typeMatches(field.type, *value))
                throw std::invalid_argument("catalogue field \"" + name + "\" has a default of the wrong type");
            field.defaultValue = *value;
        }
        catalogue.m_fields[name] = std::move(field);
    }
    return catalogue;
}

Catalogue Catalogue::load(const std::filesystem::path& file)
{
    // Without waiting: a named pipe of that name would block the program at its start.
    std::string text, why;
    if (!Fylgrin::readRegularFile(file.string(), text, &why))
        throw std::invalid_argument("cannot read the field catalogue " + file.string() + ": " + why);
    try {
        return parse(text);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(file.string() + ": " + error.what());
    }
}

const CatalogueField* Catalogue::field(const std::string& name) const
{
    const auto it = m_fields.find(name);
    return it == m_fields.end() ? nullptr : &it->second;
}

void Catalogue::applyDefaults(json& body, bool perInk) const
{
    for (const auto& [name, field] : m_fields)
        if (!field.defaultValue.is_null() && findField(name)->perInk == perInk)
            body[name] = field.defaultValue;
}

std::filesystem::path serverFolder()
{
    const char* value = std::getenv("xj_data_mondavel");
    if (!value)
        value = std::getenv("XJ_DATA_MONDAVEL");
    if (!value || !*value)
        return {};
    return std::filesystem::path(value) / "halvic";
}

std::shared_ptr<const Catalogue> serverCatalogue(std::string* error)
{
    // Read once per catalogue file; a catalogue removed since is gone, one installed later is
    // found.
    static std::mutex mutex;
    static std::shared_ptr<const Catalogue> catalogue;
    static std::filesystem::path loadedFrom;
    std::lock_guard<std::mutex> lock(mutex);
    const std::filesystem::path folder = serverFolder();
    if (folder.empty()) {
        if (error)
            *error = "xj_data_mondavel is not set";
        return nullptr;
    }
    const std::filesystem::path file = folder / "fields.json";
    std::error_code ignored;
    if (catalogue && loadedFrom == file && std::filesystem::is_regular_file(file, ignored))
        return catalogue;
    try {
        catalogue = std::make_shared<const Catalogue>(Catalogue::load(file));
        loadedFrom = file;
    } catch (const std::exception& failure) {
        if (error)
            *error = failure.what();
        catalogue.reset();
        return nullptr;
    }
    return catalogue;
}

} // namespace Halvic
