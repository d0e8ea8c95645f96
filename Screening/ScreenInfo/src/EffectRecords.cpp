// The records of the cell centre, plate cell and concentric effects: every item needed, read in a
// fixed order, stopping at the first missing one.
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

namespace {

using namespace Nestovar;

constexpr int kPatternMax = 4094;

} // namespace

extern "C" {

int scrinfo_get_cellcenter_properties(scrinfo_handle* handle, const char* dot, cellcenter_properties_t* record)
{
    return guarded(0, [&] {
        return readDotRecord(handle, dot, record, [](rdb_db* db, cellcenter_properties_t& r) {
            const char* t = "CellCenter";
            const bool complete = readInt(db, t, "ruling_multi", r.ruling_multi) &&
                                  readDouble(db, t, "start_point", r.start_point) &&
                                  readDouble(db, t, "start_size", r.start_size) &&
                                  readDouble(db, t, "end_point", r.end_point) &&
                                  readDouble(db, t, "end_size", r.end_size) &&
                                  readDouble(db, t, "quanta_end", r.quanta_end) &&
                                  readInt(db, t, "perforate_solid", r.perforate_solid);
            return complete ? 1 : 17;
        });
    });
}

int scrinfo_get_platecell_properties(scrinfo_handle* handle, const char* dot, platecell_properties_t* record)
{
    return guarded(0, [&] {
        return readDotRecord(handle, dot, record, [](rdb_db* db, platecell_properties_t& r) {
            const char* t = "PlateCell";
            const bool complete = readInto(db, t, "pattern", r.pattern, kPatternMax + 1) &&
                                  readDouble(db, t, "pattern_threshold", r.pattern_threshold) &&
                                  readInt(db, t, "pattern_shift", r.pattern_shift);
            return complete ? 1 : 18;
        });
    });
}

int scrinfo_get_concentric_properties(scrinfo_handle* handle, const char* dot, concentric_properties_t* record)
{
    return guarded(0, [&] {
        return readDotRecord(handle, dot, record, [](rdb_db* db, concentric_properties_t& r) {
            const char* t = "Concentric";
            const bool complete = readDouble(db, t, "RingThickness_pix", r.ring_thickness_pix) &&
                                  readDouble(db, t, "SpaceThickness_pix", r.space_thickness_pix) &&
                                  readInt(db, t, "Grade", r.grade) &&
                                  readInt(db, t, "PixelAreaLin", r.pixel_area_lin) &&
                                  readInt(db, t, "Rulingdep", r.rulingdep);
            return complete ? 1 : 19;
        });
    });
}

} // extern "C"
