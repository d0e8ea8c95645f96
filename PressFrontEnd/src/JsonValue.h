// The value tree of the measurement JSON files: objects keep their members in file order, a
// name may occur more than once, and integers and real numbers stay apart. The typed accessors
// throw std::runtime_error when the value has another kind (an integer is taken where a real
// number is asked).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Quentic {

class JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonMember = std::pair<std::string, JsonValue>;
using JsonObject = std::vector<JsonMember>;

class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };

    JsonValue() = default;
    JsonValue(bool value) : m_value(value) {}
    JsonValue(int value) : m_value(std::int64_t(value)) {}
    JsonValue(std::int64_t value) : m_value(value) {}
    JsonValue(double value) : m_value(value) {}
    JsonValue(const char* value) : m_value(std::string(value)) {}
    JsonValue(std::string value) : m_value(std::move(value)) {}
    JsonValue(JsonArray value) : m_value(std::move(value)) {}
    JsonValue(JsonObject value) : m_value(std::move(value)) {}

    Kind kind() const { return Kind(m_value.index()); }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }

    bool getBool() const;
    std::int64_t getInt64() const;
    double getReal() const;
    const std::string& getString() const;
    const JsonArray& getArray() const;
    JsonArray& getArray();
    const JsonObject& getObject() const;
    JsonObject& getObject();

private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject> m_value;
};

// Limits on what the reader takes: the whole text, the nesting of arrays and objects, and the
// elements of one array or members of one object.
struct JsonLimits {
    std::size_t maxBytes = 64u << 20;
    std::size_t maxDepth = 64;
    std::size_t maxElements = 1u << 20;
};

// Reads text as one JSON document. Throws JsonError on a syntax error, on trailing text and when
// a limit is passed. Integers beyond 64 bits are read as real numbers.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
JsonValue ReadJson(const std::string& text, const JsonLimits& limits = JsonLimits());

} // namespace Quentic
