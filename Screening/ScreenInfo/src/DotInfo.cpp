// What a dot file tells of its dot: display name, optics types, angle systems, resolutions.
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <Cadrillo/Cadrillo.h>

#include <vector>

namespace {

using namespace Nestovar;

constexpr int kMaxNames = 100;

// Splits a name list of the dot file with the default separators into the entries' names.
int listNames(scrinfo_handle* handle, const char* dot, const char* topic, const char* item,
              int missingStatus, _scrinfo_list* entries, int capacity, int* count)
{
    if (handle == nullptr)
        return 0;
    handle->status = 0;
    if (count)
        *count = 0;
    if (!openDotFile(handle, dot))
        return 0;
    std::string text;
    if (readBoundedText(handle->dot_db, topic, item, text, kListTextMax) != BoundedItem::Read) {
        handle->status = missingStatus;
        return 0;
    }
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    char* fields[kMaxNames] = {};
    int found = sepstr(buffer.data(), 0, fields, kMaxNames);
    if (found < 0)
        found = 0;
    for (int i = 0; i < found && i < capacity && entries != nullptr; ++i)
        copyText(entries[i].name, sizeof entries[i].name, fields[i]);
    if (count)
        *count = found;
    return 1;
}

} // namespace

extern "C" {

int scrinfo_dotname(scrinfo_handle* handle, const char* dot, char* buffer, int size)
{
    return guarded(0, [&] {
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        if (!openDotFile(handle, dot))
            return 0;
        if (!readInto(handle->dot_db, "dotname", "name", buffer, size > 0 ? static_cast<std::size_t>(size) : 0)) {
            handle->status = 4;
            return 0;
        }
        return 1;
    });
}

int scrinfo_list_types(scrinfo_handle* handle, const char* dot, _scrinfo_list* entries, int capacity,
                       int* count)
{
    return guarded(0, [&] {
        return listNames(handle, dot, "opticstypes", "types", 5, entries, capacity, count);
    });
}

int scrinfo_list_anglesystems(scrinfo_handle* handle, const char* dot, _scrinfo_list* entries,
                              int capacity, int* count)
{
    return guarded(0, [&] {
        return listNames(handle, dot, "AngleSystems", "systems", 6, entries, capacity, count);
    });
}

int scrinfo_list_resolutions(scrinfo_handle* handle, const char* dot, const char* type, int* values,
                             int capacity, int* count)
{
    return guarded(0, [&] {
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        if (count)
            *count = 0;
        if (type == nullptr) {
            handle->status = 8;
            return 0;
        }
        if (!openDotFile(handle, dot))
            return 0;
        const std::string topic = std::string("ppi.") + type;
        int n = 0;
        char* item = nullptr;
        char* value = nullptr;
        while (rdb_list_item(handle->dot_db, topic.c_str(), n, &item, &value)) {
            if (values != nullptr && n < capacity)
                values[n] = toInt(item);
            ++n;
        }
        if (count)
            *count = n;
        return 1;
    });
}

} // extern "C"
