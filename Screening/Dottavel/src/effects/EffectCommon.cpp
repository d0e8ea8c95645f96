// The helpers the effect files share: topics and sample keys, sample values, debug lines.
#include "EffectCommon.h"

#include <Dottavel/Effect.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace EffectCommon {

std::string Int(int value)
{
    return NumberText::format("%d", value);
}

std::string Real(double value)
{
    return NumberText::format("%f", value);
}

std::string Text(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

int AddItems(CEffect& effect, const char* where, rdb_db* handle, const char* topic, const std::vector<Item>& items,
             ItemMessage message)
{
    for (const Item& item : items) {
        if (rdb_add_item(handle, topic, item.key, item.value.c_str(), nullptr))
            continue;
        if (message == ItemMessage::Named)
            return effect.SetError(where, -1, "Error %d in rdb_add_item('%s' '%s')", rdb_err,
                                   item.name != nullptr ? item.name : item.key, item.value.c_str());
        return effect.SetError(where, -1, item.quoted ? "Error %d in rdb_add_item(<%s> <%s> '%s')"
                                                      : "Error %d in rdb_add_item(<%s> <%s> %s)",
                               rdb_err, topic != nullptr ? topic : "", item.key, item.value.c_str());
    }
    return 0;
}

int WriteTopic(CEffect& effect, const char* where, rdb_db* handle, int parent, const char* topic,
               const std::vector<Item>& items)
{
    if (!rdb_add_topic(handle, parent, topic, nullptr))
        return effect.SetError(where, -1, "Error %d in rdb_add_topic('%s')", rdb_err, topic);
    const int rc = AddItems(effect, where, handle, topic, items, ItemMessage::Named);
    if (rc != 0)
        return rc;
    if (!rdb_add_item(handle, topic, nullptr, nullptr, " "))
        return effect.SetError(where, -1, "Error %d in end of topic %s", rdb_err, topic);
    return 0;
}

void CopyText(char* target, const char* source)
{
    std::strncpy(target, source != nullptr ? source : "", 63);
    target[63] = '\0';
}

int SampleInt(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    return static_cast<int>(std::max<long>(INT_MIN, std::min<long>(INT_MAX, n)));
}

void ReadSampleInt(rdb_db* handle, const char* topic, const char* key, int& field)
{
    char* value = nullptr;
    if (!rdb_search(handle, topic, key, &value) || value == nullptr)
        return;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (end != value && n >= INT_MIN && n <= INT_MAX)
        field = static_cast<int>(n);
}

void ReadSampleReal(rdb_db* handle, const char* topic, const char* key, double& field)
{
    char* value = nullptr;
    if (!rdb_search(handle, topic, key, &value) || value == nullptr)
        return;
    char* end = nullptr;
    const double d = NumberText::strtod(value, &end);
    if (end != value && std::isfinite(d))
        field = d;
}

void DebugLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string line = NumberText::vformat(format, args);
    va_end(args);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace EffectCommon
