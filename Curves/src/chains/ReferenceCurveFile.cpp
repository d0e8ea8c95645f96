// The ".dgcref" file of an advanced reference curve: a resource database topic of three items.
#include "ReferenceCurve.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include "Log.h"
#include "StoredName.h"

namespace Sarnith {

namespace {

const char* const kTopic = "ReferenceCurve";

// The name as a quoted resource database value: backslashes, quotes and control bytes escaped,
// so that every name reads back as it was (plain names are written unchanged).
std::string QuotedField(const std::string& name)
{
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A double as a default text stream writes it: six significant figures, shortest form.
std::string NumberField(double value)
{
    return NumberText::format("%g", value);
}

std::string ItemMessage(const char* item)
{
    const char* start = rdb_err == RDB_E_NOTFOUND ? "Missing topic/item (" : "Invalid value of topic/item (";
    return std::string(start) + kTopic + "/" + item + ") in reference curve RDB file";
}

} // namespace

void Sarnith_TReference::ReadFile(const char* bytes, size_t size)
{
    rdb_db* db = rdb_open();
    if (!db) {
        Fail("Failed to open RDB stream");
        return;
    }
    char name[2048] = {0};
    double x = 0.0;
    double y = 0.0;
    if (!bytes || !rdb_push_rdata_n(db, bytes, size))
        Fail("Failed to read RDB stream");
    else if (!rdb_search_qstring(db, kTopic, "BaseCurve", name, sizeof name))
        Fail(ItemMessage("BaseCurve"));
    else if (!rdb_search_double(db, kTopic, "TransitionStartX", &x))
        Fail(ItemMessage("TransitionStartX"));
    else if (!rdb_search_double(db, kTopic, "TransitionStartY", &y))
        Fail(ItemMessage("TransitionStartY"));
    rdb_close(db);
    if (status < 0)
        return;
    // The base curve read from the file is a file of the curve root; "" stands for the identity.
    if (name[0] != '\0' && std::string(name) != "Identity" && !IsPlainStoredName(name)) {
        Fail("Base curve \"" + std::string(name) + "\" of the reference curve lies outside the curve root");
        return;
    }
    baseCurveName = name;
    transitionStartX = x;
    transitionStartY = y;
    Build();
}

int Sarnith_TReference::WriteByteStream(char** buffer)
{
    if (!buffer)
        return 0;
    *buffer = nullptr;
    // Only a named base can be found again when the file is read.
    if (baseCurveName.empty() && baseCurve && baseCurve->GetCurveType() != SARNITH_TYPE_IDENTITY) {
        LogError("The reference curve has no base curve name to write");
        return 0;
    }
    std::string text = std::string("[") + kTopic + "]\n" + "BaseCurve=" + QuotedField(baseCurveName) + "\n" +
                       "TransitionStartX=" + NumberField(transitionStartX) + "\n" +
                       "TransitionStartY=" + NumberField(transitionStartY) + "\n";
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) {
        status = -1;
        return 0;
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *buffer = copy;
    return static_cast<int>(text.size());
}

} // namespace Sarnith
