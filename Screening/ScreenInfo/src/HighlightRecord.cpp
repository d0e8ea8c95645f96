// The stochastic highlight effect's record (topic "Tavernel", else "QuillonFlex").
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

using namespace Nestovar;

constexpr int kHighlightMissing = 16;

int readHighlightRecord(rdb_db* db, const char* dot, quillon_properties_t* record)
{
    copyText(record->dot, sizeof record->dot, dot != nullptr ? dot : "");
    const char* topic = "Tavernel";
    if (!readInto(db, topic, "origdot", record->original_dot, kRecordTextMax + 1)) {
        topic = "QuillonFlex";
        if (!readInto(db, topic, "origdot", record->original_dot, kRecordTextMax + 1))
            return kHighlightMissing;
    }
    if (!readInt(db, topic, "mindot", record->mindot))
        record->mindot = 0;
    if (!readInt(db, topic, "minhole", record->minhole))
        record->minhole = 0;
    if (record->mindot == 0 && record->minhole == 0)
        return kHighlightMissing;
    readInt(db, topic, "rulingdep", record->rulingdep);
    readInt(db, topic, "rulingdep_s", record->rulingdep_s);
    readInt(db, topic, "minval", record->minval);
    readInt(db, topic, "minvalholes", record->minvalholes);
    readInt(db, topic, "sclevel", record->sclevel);
    readDouble(db, topic, "dist_h", record->dist_h);
    readInt(db, topic, "scafpixels_h", record->scafpixels_h);
    readInt(db, topic, "progressive_h", record->progressive_h);
    readDouble(db, topic, "dist_s", record->dist_s);
    readInt(db, topic, "scafpixels_s", record->scafpixels_s);
    readInt(db, topic, "progressive_s", record->progressive_s);
    readInt(db, topic, "microlight_size", record->microlight_size);
    readInt(db, topic, "microlight_distance", record->microlight_distance);
    readInt(db, topic, "reposition_nb", record->reposition_nb);
    return 1;
}

} // namespace

extern "C" {

int scrinfo_get_quillon_properties(scrinfo_handle* handle, const char* dot, quillon_properties_t* record)
{
    return guarded(0, [&] {
        return readDotRecord(handle, dot, record,
                             [&](rdb_db* db, auto& r) { return readHighlightRecord(db, dot, &r); });
    });
}

void scrinfo_set_quillon_properties(quillon_properties_t* record, const char* original_dot, int mindot,
                                    int minhole, int rulingdep, int rulingdep_s, int minval,
                                    int minvalholes, double dist_h, double dist_s, int sclevel,
                                    int scafpixels_h, int scafpixels_s, int progressive_h,
                                    int progressive_s, int microlight_size, int microlight_distance,
                                    int reposition_nb)
{
    // Values that are not finite never reach a record: the record stays as it was.
    if (record == nullptr || !std::isfinite(dist_h) || !std::isfinite(dist_s))
        return;
    copyText(record->original_dot, sizeof record->original_dot, original_dot != nullptr ? original_dot : "");
    record->mindot = mindot;
    record->minhole = minhole;
    record->rulingdep = rulingdep;
    record->rulingdep_s = rulingdep_s;
    record->minval = minval;
    record->minvalholes = minvalholes;
    record->dist_h = dist_h;
    record->dist_s = dist_s;
    record->sclevel = sclevel;
    record->scafpixels_h = scafpixels_h;
    record->scafpixels_s = scafpixels_s;
    record->progressive_h = progressive_h;
    record->progressive_s = progressive_s;
    record->microlight_size = microlight_size;
    record->microlight_distance = microlight_distance;
    record->reposition_nb = reposition_nb;
}

quillon_properties_t* scrinfo_create_empty_quillon_properties(void)
{
    auto* record = new (std::nothrow) quillon_properties_t;
    if (record != nullptr) {
        std::memset(record, 0, sizeof *record);
        record->sclevel = 1;
    }
    return record;
}

quillon_properties_t* scrinfo_create_quillon_properties(const char* original_dot, int mindot, int minhole,
                                                        int rulingdep, int rulingdep_s, int minval,
                                                        int minvalholes, double dist_h, double dist_s,
                                                        int sclevel, int scafpixels_h, int scafpixels_s,
                                                        int progressive_h, int progressive_s,
                                                        int microlight_size, int microlight_distance,
                                                        int reposition_nb)
{
    if (!std::isfinite(dist_h) || !std::isfinite(dist_s))
        return nullptr;
    quillon_properties_t* record = scrinfo_create_empty_quillon_properties();
    scrinfo_set_quillon_properties(record, original_dot, mindot, minhole, rulingdep, rulingdep_s, minval,
                                   minvalholes, dist_h, dist_s, sclevel, scafpixels_h, scafpixels_s,
                                   progressive_h, progressive_s, microlight_size, microlight_distance,
                                   reposition_nb);
    return record;
}

void scrinfo_destroy_quillon_properties(quillon_properties_t* record)
{
    delete record;
}

} // extern "C"
