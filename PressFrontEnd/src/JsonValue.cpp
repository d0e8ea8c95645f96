#include "JsonValue.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Quentic {

namespace {

const char* KindName(JsonValue::Kind kind)
{
    static const char* const names[] = {"null", "bool", "integer", "real", "string", "array", "object"};
    return names[int(kind)];
}

template <typename T, typename Variant>
auto& Get(Variant& value, JsonValue::Kind actual, const char* wanted)
{
    if (auto* found = std::get_if<T>(&value))
        return *found;
    throw std::runtime_error(std::string("JSON value is ") + KindName(actual) + ", not " + wanted);
}

// Builds the tree from nlohmann-json's SAX events; the stack holds the open arrays and objects.
class TreeBuilder {
public:
    explicit TreeBuilder(const JsonLimits& limits) : m_limits(limits) {}

    JsonValue& result() { return m_root; }
    const std::string& failure() const { return m_failure; }

    bool null() { return add(JsonValue()); }
    bool boolean(bool value) { return add(JsonValue(value)); }
    bool number_integer(std::int64_t value) { return add(JsonValue(value)); }
    bool number_unsigned(std::uint64_t value)
    {
        if (value <= std::uint64_t(INT64_MAX))
            return add(JsonValue(std::int64_t(value)));
        return add(JsonValue(double(value)));
    }
    bool number_float(double value, const std::string&) { return add(JsonValue(value)); }
    bool string(std::string& value) { return add(JsonValue(std::move(value))); }
    bool binary(nlohmann::json::binary_t&) { return fail("binary value"); }
    bool start_object(std::size_t) { return open(JsonValue(JsonObject())); }
    bool key(std::string& name)
    {
        m_key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonValue(JsonArray())); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error)
    {
        return fail(error.what());
    }

private:
    bool fail(const std::string& why)
    {
        if (m_failure.empty())
            m_failure = why;
        return false;
    }

    // Places value in the innermost open container (or as the root); the new value's address.
    JsonValue* place(JsonValue value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        JsonValue& parent = *m_stack.back();
        if (parent.kind() == JsonValue::Kind::Array) {
            JsonArray& array = parent.getArray();
            if (array.size() >= m_limits.maxElements)
                return nullptr;
            array.push_back(std::move(value));
            return &array.back();
        }
        JsonObject& object = parent.getObject();
        if (object.size() >= m_limits.maxElements)
            return nullptr;
        object.emplace_back(std::move(m_key), std::move(value));
        return &object.back().second;
    }

    bool add(JsonValue value) { return place(std::move(value)) != nullptr || fail("too many elements"); }

    bool open(JsonValue container)
    {
        if (m_stack.size() >= m_limits.maxDepth)
            return fail("nested too deeply");
        JsonValue* placed = place(std::move(container));
        if (placed == nullptr)
            return fail("too many elements");
        m_stack.push_back(placed);
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    const JsonLimits& m_limits;
    JsonValue m_root;
    std::vector<JsonValue*> m_stack;
    std::string m_key;
    std::string m_failure;
};

} // namespace

bool JsonValue::getBool() const { return Get<bool>(m_value, kind(), "bool"); }
std::int64_t JsonValue::getInt64() const { return Get<std::int64_t>(m_value, kind(), "integer"); }
double JsonValue::getReal() const
{
    if (kind() == Kind::Integer)
        return double(std::get<std::int64_t>(m_value));
    return Get<double>(m_value, kind(), "real");
}
const std::string& JsonValue::getString() const { return Get<std::string>(m_value, kind(), "string"); }
const JsonArray& JsonValue::getArray() const { return Get<JsonArray>(m_value, kind(), "array"); }
JsonArray& JsonValue::getArray() { return Get<JsonArray>(m_value, kind(), "array"); }
const JsonObject& JsonValue::getObject() const { return Get<JsonObject>(m_value, kind(), "object"); }
JsonObject& JsonValue::getObject() { return Get<JsonObject>(m_value, kind(), "object"); }

JsonValue ReadJson(const std::string& text, const JsonLimits& limits)
{
    if (text.size() > limits.maxBytes)
        throw JsonError("JSON text larger than " + std::to_string(limits.maxBytes) + " bytes");
    TreeBuilder builder(limits);
    bool complete = false;
    try {
        complete = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& error) {
        throw JsonError(error.what());
    }
    if (!complete)
        throw JsonError(builder.failure().empty() ? "invalid JSON" : builder.failure());
    return std::move(builder.result());
}

} // namespace Quentic
