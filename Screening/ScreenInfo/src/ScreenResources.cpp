// What a screen resource file tells: the angles and, per angle, the rulings; its file name.
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <Cadrillo/Cadrillo.h>

#include <vector>

namespace {

using namespace Nestovar;

constexpr int kMaxAngles = 100;
constexpr int kMaxRowFields = 20;
constexpr int kMinMaxCapacity = 200;

// Per thread: the text that scrinfo_get_resfilename hands out.
thread_local char resFileNameBuffer[kFileNameMax + 1];

std::vector<char> bufferOf(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

// The angle step of an angle: its remainder modulo modulo, in 0 to modulo - 1.
long long angleStep(int angle, int modulo)
{
    long long step = static_cast<long long>(angle) % modulo;
    if (step < 0)
        step += modulo < 0 ? -static_cast<long long>(modulo) : modulo;
    return step;
}

int listRulings(scrinfo_handle* handle, const char* dot, const char* type, int resolution, int angle,
                int* values, int capacity, int* count)
{
    if (count)
        *count = 0;
    if (!openResFile(handle, dot, type, resolution))
        return 0;
    int modulo = 0;
    if (!readInt(handle->res_db, "Angles", "modulo", modulo) || modulo == 0) {
        handle->status = 11;
        return 0;
    }
    const std::string topic = "lin_" + std::to_string(angleStep(angle, modulo));
    if (!rdb_search_topic(handle->res_db, topic.c_str())) {
        handle->status = 13;
        return 0;
    }
    int found = 0;
    char* item = nullptr;
    char* value = nullptr;
    // The first item of the topic is a count or reference item; every further one is a screen.
    for (int index = 1; rdb_list_item(handle->res_db, topic.c_str(), index, &item, &value); ++index) {
        const std::string row = value != nullptr ? value : "";
        if (value == nullptr || !fitsItemBound(row, kRowTextMax)) {
            handle->status = 12;
            if (count)
                *count = found;
            return 0;
        }
        std::vector<char> buffer = bufferOf(row);
        char* fields[kMaxRowFields] = {};
        if (sepstr(buffer.data(), ',', fields, kMaxRowFields) >= 2) {
            if (values != nullptr && found < capacity)
                values[found] = toInt(fields[0]);
            ++found;
        }
    }
    if (count)
        *count = found;
    return 1;
}

} // namespace

extern "C" {

int scrinfo_list_angles(scrinfo_handle* handle, const char* dot, const char* type, int resolution,
                        int* values, int capacity, int* count)
{
    return guarded(0, [&] {
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        if (count)
            *count = 0;
        if (!openResFile(handle, dot, type, resolution))
            return 0;
        std::string text;
        if (readBoundedText(handle->res_db, "Angles", "ang", text, kRowTextMax) != BoundedItem::Read) {
            handle->status = 10;
            return 0;
        }
        std::vector<char> buffer = bufferOf(text);
        char* fields[kMaxAngles] = {};
        const int found = std::max(0, sepstr(buffer.data(), ',', fields, kMaxAngles));
        for (int i = 0; i < found && i < capacity && values != nullptr; ++i)
            values[i] = toInt(fields[i]);
        if (count)
            *count = found;
        return 1;
    });
}

int scrinfo_list_rulings(scrinfo_handle* handle, const char* dot, const char* type, int resolution,
                         int angle, int* values, int capacity, int* count)
{
    return guarded(0, [&] {
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        return listRulings(handle, dot, type, resolution, angle, values, capacity, count);
    });
}

int scrinfo_get_minmaxruling(scrinfo_handle* handle, const char* dot, const char* type, int resolution,
                             int angle, int* minimum, int* maximum)
{
    return guarded(0, [&] {
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        int rulings[kMinMaxCapacity] = {};
        int count = 0;
        const int result = listRulings(handle, dot, type, resolution, angle, rulings, kMinMaxCapacity, &count);
        if (result != 1)
            return result;
        if (count >= kMinMaxCapacity) {
            handle->status = 14;
            return 0;
        }
        if (minimum)
            *minimum = count > 0 ? rulings[0] : 0;
        if (maximum)
            *maximum = count > 0 ? rulings[count - 1] : 0;
        return 1;
    });
}

const char* scrinfo_get_resfilename(scrinfo_handle* handle, const char* dot, const char* type,
                                    int resolution)
{
    return guarded<const char*>(nullptr, [&]() -> const char* {
        resFileNameBuffer[0] = '\0';
        if (handle == nullptr)
            return nullptr;
        handle->status = 0;
        if (dot == nullptr || type == nullptr) {
            handle->status = 8;
            return nullptr;
        }
        if (!openDotFile(handle, dot))
            return nullptr;
        std::string name;
        if (resFileNameOf(handle, type, resolution, name) != BoundedItem::Read) {
            handle->status = 7;
            return nullptr;
        }
        if (!equalIgnoreCase(name, handle->res_file_name) || handle->res_db == nullptr) {
            handle->res_file_name = name;
            closeRes(handle);
        }
        copyText(resFileNameBuffer, sizeof resFileNameBuffer, name);
        return resFileNameBuffer;
    });
}

} // extern "C"
