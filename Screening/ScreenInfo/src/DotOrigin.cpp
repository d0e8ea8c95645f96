// The output filter of a dot and the dot from which it is derived.
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <Rebbelon/Rebbelon.h>

namespace {

using namespace Nestovar;

constexpr std::size_t kFilterTextMax = 9;

void writeFilterDefaults(outputfilter_properties_t* record)
{
    record->filter_off = 1;
    record->allow_offset_angles = 1;
    record->allow_flexo_angles = 1;
    record->min_nom_ruling_4000 = -1.0;
    record->max_nom_ruling_4000 = -1.0;
}

} // namespace

extern "C" {

int scrinfo_get_outputfilter(scrinfo_handle* handle, const char* dot, outputfilter_properties_t* record)
{
    return guarded(0, [&] {
        if (record != nullptr)
            writeFilterDefaults(record);
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        if (!openDotFile(handle, dot))
            return 0;
        if (record == nullptr)
            return 1;
        const char* t = "OutputFilter";
        std::string filter;
        if (!readText(handle->dot_db, t, "Filter", filter, kFilterTextMax) || strcmp_ci(filter.c_str(), "on") != 0)
            return 1;
        record->filter_off = 0;
        if (!readInt(handle->dot_db, t, "AllowOffsetAngles", record->allow_offset_angles))
            record->allow_offset_angles = 1;
        if (!readInt(handle->dot_db, t, "AllowFlexoAngles", record->allow_flexo_angles))
            record->allow_flexo_angles = 1;
        try {
            if (!readDouble(handle->dot_db, t, "Min_NomRuling4000", record->min_nom_ruling_4000))
                record->min_nom_ruling_4000 = -1.0;
            if (!readDouble(handle->dot_db, t, "Max_NomRuling4000", record->max_nom_ruling_4000))
                record->max_nom_ruling_4000 = -1.0;
        } catch (const NotFinite&) {
            writeFilterDefaults(record);
            handle->status = kNotFinite;
            return 0;
        }
        return 1;
    });
}

int scrinfo_get_original_dot(scrinfo_handle* handle, const char* dot, char* buffer, int size)
{
    return guarded(0, [&] {
        if (handle == nullptr)
            return 0;
        handle->status = 0;
        if (!openDotFile(handle, dot))
            return 0;
        const std::size_t room = size > 0 && buffer != nullptr ? static_cast<std::size_t>(size) : 0;
        auto give = [&](const std::string& text) {
            if (room > 0)
                copyText(buffer, room, text);
            return 1;
        };
        std::string text;
        if (readText(handle->dot_db, "dotname", "orig", text))
            return give(text);
        wendrill_properties_t groove{};
        if (scrinfo_get_wendrill_properties(handle, dot, &groove) == 1)
            return give(groove.original_dot);
        quillon_properties_t highlight{};
        highlight.sclevel = 1;
        if (scrinfo_get_quillon_properties(handle, dot, &highlight) == 1)
            return give(highlight.original_dot);
        handle->status = 0;
        if (openDotFile(handle, dot) && readText(handle->dot_db, "dotname", "mnem", text))
            return give(text);
        if (handle->status == 0)
            handle->status = 4;
        return 0;
    });
}

} // extern "C"
