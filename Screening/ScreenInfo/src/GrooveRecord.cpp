// The groove effect's record (topic "WendrillScreen"): reading, filling, creating, freeing.
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

using namespace Nestovar;

constexpr const char* kGrooveTopic = "WendrillScreen";
constexpr int kGrooveMissing = 15;

void writeEmpty(wendrill_properties_t* record)
{
    std::memset(record, 0, sizeof *record);
    record->pattern_shape = -1;
    record->pattern_scheme = -1;
    record->stop_original_screen = 1.0;
    record->perfoshift = 1.0;
    record->perfoexc = -1.0;
    record->resolution = 2540.0;
}

int readGrooveRecord(rdb_db* db, const char* dot, wendrill_properties_t* record)
{
    copyText(record->dot, sizeof record->dot, dot != nullptr ? dot : "");
    if (!readInto(db, kGrooveTopic, "original dot", record->original_dot, kRecordTextMax + 1) ||
        !readInt(db, kGrooveTopic, "pattern shape", record->pattern_shape))
        return kGrooveMissing;
    readDouble(db, kGrooveTopic, "perfoexc", record->perfoexc);
    readDouble(db, kGrooveTopic, "perfoshift", record->perfoshift);
    readDouble(db, kGrooveTopic, "approximate ruling", record->approximate_ruling);
    readDouble(db, kGrooveTopic, "approximate angle", record->approximate_angle);
    readDouble(db, kGrooveTopic, "resolution", record->resolution);
    readDouble(db, kGrooveTopic, "stop original screen", record->stop_original_screen);
    if (!readInt(db, kGrooveTopic, "pattern scheme", record->pattern_scheme) ||
        !readDouble(db, kGrooveTopic, "start percentage", record->start_percentage) ||
        !readDouble(db, kGrooveTopic, "solid pattern percentage", record->solid_pattern_percentage) ||
        !readDouble(db, kGrooveTopic, "protection distance", record->protection_distance))
        return kGrooveMissing;
    // A groove that starts with the original screen fully stopped has no transition.
    record->hastransition =
        record->stop_original_screen > 0.99999 && record->start_percentage > 0.99999 ? 0 : 1;
    readInt(db, kGrooveTopic, "hastransition", record->hastransition);
    return 1;
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

extern "C" {

int scrinfo_get_wendrill_properties(scrinfo_handle* handle, const char* dot, wendrill_properties_t* record)
{
    return guarded(0, [&] {
        return readDotRecord(handle, dot, record,
                             [&](rdb_db* db, auto& r) { return readGrooveRecord(db, dot, &r); });
    });
}

void scrinfo_set_wendrill_properties(wendrill_properties_t* record, const char* original_dot,
                                     int pattern_shape, int pattern_scheme, double start_percentage,
                                     double solid_pattern_percentage, double protection_distance,
                                     double perfoshift, double perfoexc, double approximate_ruling,
                                     double approximate_angle, double resolution,
                                     double stop_original_screen, int hastransition)
{
    if (record == nullptr)
        return;
    // Values that are not finite never reach a record: the record stays as it was.
    if (!allFinite({start_percentage, solid_pattern_percentage, protection_distance, perfoshift, perfoexc,
                    approximate_ruling, approximate_angle, resolution, stop_original_screen}))
        return;
    copyText(record->original_dot, sizeof record->original_dot, original_dot != nullptr ? original_dot : "");
    record->pattern_shape = pattern_shape;
    record->pattern_scheme = pattern_scheme;
    record->start_percentage = start_percentage;
    record->solid_pattern_percentage = solid_pattern_percentage;
    record->protection_distance = protection_distance;
    record->perfoshift = perfoshift;
    record->perfoexc = perfoexc;
    record->approximate_ruling = approximate_ruling;
    record->approximate_angle = approximate_angle;
    record->resolution = resolution;
    record->stop_original_screen = stop_original_screen;
    record->hastransition = hastransition;
}

wendrill_properties_t* scrinfo_create_empty_wendrill_properties(void)
{
    auto* record = new (std::nothrow) wendrill_properties_t;
    if (record != nullptr)
        writeEmpty(record);
    return record;
}

wendrill_properties_t* scrinfo_create_wendrill_properties(
    const char* original_dot, int pattern_shape, int pattern_scheme, double start_percentage,
    double solid_pattern_percentage, double protection_distance, double perfoshift, double perfoexc,
    double approximate_ruling, double approximate_angle, double resolution, double stop_original_screen,
    int hastransition)
{
    if (!allFinite({start_percentage, solid_pattern_percentage, protection_distance, perfoshift, perfoexc,
                    approximate_ruling, approximate_angle, resolution, stop_original_screen}))
        return nullptr;
    wendrill_properties_t* record = scrinfo_create_empty_wendrill_properties();
    scrinfo_set_wendrill_properties(record, original_dot, pattern_shape, pattern_scheme, start_percentage,
                                    solid_pattern_percentage, protection_distance, perfoshift, perfoexc,
                                    approximate_ruling, approximate_angle, resolution, stop_original_screen,
                                    hastransition);
    return record;
}

void scrinfo_destroy_wendrill_properties(wendrill_properties_t* record)
{
    delete record;
}

} // extern "C"
