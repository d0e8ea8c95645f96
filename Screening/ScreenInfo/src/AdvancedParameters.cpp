// The advanced generation parameters of a dot (topic "AdvancedParameters").
#include "Exports.h"
#include "Handle.h"
#include "Items.h"

#include <cmath>
#include <cstring>

namespace {

using namespace Nestovar;

constexpr const char* kAdvancedTopic = "AdvancedParameters";

void writeDefaults(advanced_parameters_t* record)
{
    // The whole record, padding included, so that records compare byte for byte.
    std::memset(record, 0, sizeof *record);
    record->prevent_close_to_45 = 1;
    record->distance_from_45_deg = 2.0;
    record->copy_compl_angles_exact = 1;
    record->max_angle_fault_deg = 1.0;
    record->max_ruling_fault_lpi = 5.0;
    record->output_max_level = -1;
}

} // namespace

extern "C" {

int scrinfo_get_default_advanced_parameters(advanced_parameters_t* record)
{
    if (record == nullptr)
        return 0;
    writeDefaults(record);
    return 1;
}

int scrinfo_get_advanced_parameters(scrinfo_handle* handle, const char* dot, advanced_parameters_t* record)
{
    return guarded(0, [&] {
        return readDotRecord(handle, dot, record, [](rdb_db* db, advanced_parameters_t& r) {
            writeDefaults(&r);
            readInt(db, kAdvancedTopic, "PreventCloseto45", r.prevent_close_to_45);
            readDouble(db, kAdvancedTopic, "DistanceFrom45_deg", r.distance_from_45_deg);
            readInt(db, kAdvancedTopic, "FollowChain", r.follow_chain);
            readInt(db, kAdvancedTopic, "CopyComplAnglesApprox", r.copy_compl_angles_approx);
            readInt(db, kAdvancedTopic, "CopyComplAnglesExact", r.copy_compl_angles_exact);
            readInt(db, kAdvancedTopic, "ScreenEndsAtPatternStart", r.screen_ends_at_pattern_start);
            readInt(db, kAdvancedTopic, "MinSuperSizeCell_pix", r.min_super_size_cell_pix);
            readInt(db, kAdvancedTopic, "MaxSuperSizeCell_pix", r.max_super_size_cell_pix);
            readInt(db, kAdvancedTopic, "MinSuperSizeCell_dot", r.min_super_size_cell_dot);
            readInt(db, kAdvancedTopic, "MaxSuperSizeCell_dot", r.max_super_size_cell_dot);
            readDouble(db, kAdvancedTopic, "MaxAngleFault_deg", r.max_angle_fault_deg);
            readDouble(db, kAdvancedTopic, "MaxRulingFault_lpi", r.max_ruling_fault_lpi);
            readInt(db, kAdvancedTopic, "OutputMaxLevel", r.output_max_level);
            readInto(db, kAdvancedTopic, "Curve", r.curve, kRecordTextMax + 1);
            return 1;
        });
    });
}

int scrinfo_set_advanced_parameters(advanced_parameters_t* record, int prevent_close_to_45,
                                    double distance_from_45_deg, int follow_chain,
                                    int copy_compl_angles_approx, int copy_compl_angles_exact,
                                    int screen_ends_at_pattern_start, int min_super_size_cell_pix,
                                    int max_super_size_cell_pix, int min_super_size_cell_dot,
                                    int max_super_size_cell_dot, double max_angle_fault_deg,
                                    double max_ruling_fault_lpi, int output_max_level)
{
    return scrinfo_set_advanced_parameters_curve(
        record, prevent_close_to_45, distance_from_45_deg, follow_chain, copy_compl_angles_approx,
        copy_compl_angles_exact, screen_ends_at_pattern_start, min_super_size_cell_pix,
        max_super_size_cell_pix, min_super_size_cell_dot, max_super_size_cell_dot, max_angle_fault_deg,
        max_ruling_fault_lpi, output_max_level, nullptr);
}

int scrinfo_set_advanced_parameters_curve(advanced_parameters_t* record, int prevent_close_to_45,
                                          double distance_from_45_deg, int follow_chain,
                                          int copy_compl_angles_approx, int copy_compl_angles_exact,
                                          int screen_ends_at_pattern_start, int min_super_size_cell_pix,
                                          int max_super_size_cell_pix, int min_super_size_cell_dot,
                                          int max_super_size_cell_dot, double max_angle_fault_deg,
                                          double max_ruling_fault_lpi, int output_max_level,
                                          const char* curve)
{
    if (record == nullptr)
        return 0;
    // Values that are not finite never reach a record.
    if (!std::isfinite(distance_from_45_deg) || !std::isfinite(max_angle_fault_deg) ||
        !std::isfinite(max_ruling_fault_lpi))
        return 0;
    record->prevent_close_to_45 = prevent_close_to_45;
    record->distance_from_45_deg = distance_from_45_deg;
    record->follow_chain = follow_chain;
    record->copy_compl_angles_approx = copy_compl_angles_approx;
    record->copy_compl_angles_exact = copy_compl_angles_exact;
    record->screen_ends_at_pattern_start = screen_ends_at_pattern_start;
    record->min_super_size_cell_pix = min_super_size_cell_pix;
    record->max_super_size_cell_pix = max_super_size_cell_pix;
    record->min_super_size_cell_dot = min_super_size_cell_dot;
    record->max_super_size_cell_dot = max_super_size_cell_dot;
    record->max_angle_fault_deg = max_angle_fault_deg;
    record->max_ruling_fault_lpi = max_ruling_fault_lpi;
    record->output_max_level = output_max_level;
    std::memset(record->curve, 0, sizeof record->curve);
    if (curve != nullptr && std::strlen(curve) >= 2)
        copyText(record->curve, sizeof record->curve, curve);
    return 1;
}

} // extern "C"
