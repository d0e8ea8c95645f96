#include "JSONTicket.h"

#include "Session.h"

#include <Fylgrin/Fylgrin.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

namespace Quentic {

namespace {

const char* const kError = "ZandorSessionError";
const char* const kCancellation = "ZandorSessionCancellation";

const JsonValue* FirstMember(const JsonValue& object, const std::string& name)
{
    for (const JsonMember& member : object.getObject()) {
        if (member.first == name)
            return &member.second;
    }
    return nullptr;
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes)
{
    // Only a regular file: a FIFO or device of that name would block or never end.
    FILE* file = fopen_regular_utf8(path.c_str());
    if (!file)
        throw std::runtime_error("cannot open");
    std::string text;
    char buffer[16384];
    bool ok = true;
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        if (text.size() + got > maxBytes) {
            ok = false;
            break;
        }
        text.append(buffer, got);
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (!ok)
        throw std::runtime_error("file too large");
    if (readError)
        throw std::runtime_error("cannot read");
    return text;
}

// Lines of the layout: tabs, text, line end; numbers in the classic locale's default form.
class LayoutWriter {
public:
    LayoutWriter() { m_out.imbue(std::locale::classic()); }
    std::string text() const { return m_out.str(); }

    void line(int tabs, const std::string& text) { m_out << std::string(std::size_t(tabs), '\t') << text << '\n'; }
    static std::string memberLine(const std::string& name, const std::string& value)
    {
        return JsonQuoted(name) + " : " + value;
    }
    static std::string nameLine(const std::string& name) { return JsonQuoted(name) + " :"; }
    std::string numberList(const JsonArray& numbers)
    {
        std::ostringstream list;
        list.imbue(std::locale::classic());
        list << '[';
        for (std::size_t i = 0; i < numbers.size(); ++i)
            list << (i ? "," : "") << numbers[i].getReal();
        list << ']';
        return list.str();
    }
    // One line per entry: "{", the first member with its number list, "}", "," between entries.
    void entries(int tabs, const JsonArray& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const JsonObject& entry = list[i].getObject();
            if (entry.empty())
                throw std::runtime_error("patch entry without members");
            line(tabs, "{" + memberLine(entry.front().first, numberList(entry.front().second.getArray())) + "}" +
                           (i + 1 < list.size() ? "," : ""));
        }
    }

private:
    std::ostringstream m_out;
};

} // namespace

std::string JsonQuoted(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

JSONTicket::JSONTicket(int sessionKey, const std::string& path, std::string* sessionName, std::string* errorText,
                       std::string* cancellationText, bool channelFlag)
    : m_sessionKey(sessionKey), m_channelFlag(channelFlag)
{
    if (path.empty()) {
        JsonObject root;
        if (errorText != nullptr && !errorText->empty())
            root.emplace_back(kError, *errorText);
        if (cancellationText != nullptr && !cancellationText->empty())
            root.emplace_back(kCancellation, *cancellationText);
        m_root = JsonValue(std::move(root));
        return;
    }
    try {
        const JsonLimits limits;
        m_root = ReadJson(ReadWholeFile(path, limits.maxBytes), limits);
        if (sessionName != nullptr)
            *sessionName = std::filesystem::path(path).stem().string();
        if (errorText != nullptr && !FindStringMember(m_root, kError, *errorText))
            errorText->clear();
        if (cancellationText != nullptr && !FindStringMember(m_root, kCancellation, *cancellationText))
            cancellationText->clear();
    } catch (const std::exception&) {
        ErrorLine(m_sessionKey, "API", "Error reading JSON file at %s", path.c_str());
        if (errorText != nullptr)
            *errorText = "Error loading JSON file.";
    }
}

std::string JSONTicket::Layout(bool& complete) const
{
    complete = false;
    LayoutWriter out;
    std::string text;
    for (const char* name : {kError, kCancellation}) {
        if (FindStringMember(m_root, name, text)) {
            out.line(1, "{");
            out.line(2, LayoutWriter::memberLine(name, JsonQuoted(text)));
            out.line(1, "}");
            complete = true;
            return out.text();
        }
    }
    out.line(1, "{");
    const bool measured = FindStringMember(m_root, "MeasuringDeviceName", text);
    if (measured) {
        out.line(2, LayoutWriter::memberLine("MeasuringDeviceName", JsonQuoted(text)) + ",");
        for (const char* name : {"Originator", "GeneratedMeasurementsDate"}) {
            if (FindStringMember(m_root, name, text))
                out.line(2, LayoutWriter::memberLine(name, JsonQuoted(text)) + ",");
        }
    }
    JsonObject measurementsObject;
    if (!FindObjectMember(m_root, "Measurements", measurementsObject))
        return out.text();
    const JsonValue measurements(std::move(measurementsObject));
    out.line(2, LayoutWriter::nameLine("Measurements"));
    out.line(2, "{");
    JsonArray list;
    if (!FindArrayMember(measurements, "CmykColorPatchDefinitions", list))
        return out.text();
    out.line(3, LayoutWriter::nameLine("CmykColorPatchDefinitions"));
    out.line(3, "[");
    out.entries(4, list);
    out.line(3, measured ? "]," : "]");
    if (measured) {
        int count = 0;
        if (!FindIntMember(measurements, "NumberOfSpectralMeasurementsPerColorPatch", count))
            return out.text();
        out.line(3, LayoutWriter::memberLine("NumberOfSpectralMeasurementsPerColorPatch", std::to_string(count)) + ",");
        if (!FindArrayMember(measurements, "MeasuredSpectralPerColorPatch", list))
            return out.text();
        out.line(3, LayoutWriter::memberLine("MeasuredSpectralPerColorPatch", out.numberList(list)) + ",");
        if (!FindArrayMember(measurements, "SpectralValueMeasurementsPerColorPatch", list))
            return out.text();
        out.line(3, LayoutWriter::nameLine("SpectralValueMeasurementsPerColorPatch"));
        out.line(3, "[");
        out.entries(4, list);
        out.line(3, "]");
    }
    out.line(2, "}");
    out.line(1, "}");
    complete = true;
    return out.text();
}

bool JSONTicket::WriteFile(const std::string& path) const
{
    bool written = false;
    try {
        bool complete = false;
        const std::string text = Layout(complete);
        written = complete && write_file_atomic_utf8(path.c_str(), text.data(), text.size()) == 0;
    } catch (const std::exception&) {
        written = false;
    }
    if (!written)
        ErrorLine(m_sessionKey, "API", "Error writing JSON file at %s", path.c_str());
    return written;
}

bool JSONTicket::FindObjectMember(const JsonValue& object, const std::string& name, JsonObject& value)
{
    const JsonValue* member = FirstMember(object, name);
    if (member == nullptr || member->kind() != JsonValue::Kind::Object)
        return false;
    value = member->getObject();
    return true;
}

bool JSONTicket::FindArrayMember(const JsonValue& object, const std::string& name, JsonArray& value)
{
    const JsonValue* member = FirstMember(object, name);
    if (member == nullptr || member->kind() != JsonValue::Kind::Array)
        return false;
    value = member->getArray();
    return true;
}

bool JSONTicket::FindStringMember(const JsonValue& object, const std::string& name, std::string& value)
{
    const JsonValue* member = FirstMember(object, name);
    if (member == nullptr || member->kind() != JsonValue::Kind::String)
        return false;
    value = member->getString();
    return true;
}

bool JSONTicket::FindIntMember(const JsonValue& object, const std::string& name, int& value)
{
    const JsonValue* member = FirstMember(object, name);
    if (member == nullptr || member->kind() != JsonValue::Kind::Integer)
        return false;
    const std::int64_t number = member->getInt64();
    if (number < INT_MIN || number > INT_MAX)
        return false;
    value = int(number);
    return true;
}

} // namespace Quentic
