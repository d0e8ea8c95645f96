/* Screen information reader: flat C functions over the screen information files of a screen data
 * folder. Every installed dot has a dot file "scrinfo_<dot>.dat" (a resource database: display
 * name, optics types, angle systems, the screen resource file of each optics type and resolution,
 * output filter, advanced generation parameters, effect parameters); a screen resource file lists
 * the angles and, per angle, the rulings for which tiles exist.
 *
 * Results: 1 success, 0 failure with the reason in the handle's status (scrinfo_get_error); a null
 * handle gives 0 (or null) and sets no status. Every function that takes a handle first sets its
 * status to 0. Texts are copied into caller buffers of the given size, always terminated. No
 * function throws, prints or logs.
 *
 * Status codes:
 *   0  no error
 *   2  scrinfo_open: the folder text is not a valid file specification (last open error)
 *   3  the dot file of the dot cannot be opened (also: a dot code over 86 characters or one that
 *      holds '/', '\', "..", '*' or '?')
 *   4  the dot's name item is missing            5  "opticstypes"/"types" missing (or longer than
 *                                                   255 characters)
 *   6  "AngleSystems"/"systems" missing (or longer than 255 characters)
 *   7  no resource file for this type and resolution (scrinfo_get_resfilename: also a name longer
 *      than 99 characters)
 *   8  the dot or the optics type is null        9  the screen resource file cannot be opened (also
 *                                                   a name that holds '/', '\' or "..", or one
 *                                                   longer than 99 characters)
 *  10  "Angles"/"ang" missing (or longer than 199 characters)
 *                                               11  "Angles"/"modulo" missing or 0
 *  12  a ruling row cannot be read (longer than 199 characters)
 * An item of a file longer than its bound above is refused, never taken cut; the texts copied into
 * the caller's buffers (entry names at 199 characters, the dot name and expanded texts at the
 * buffer's size less one) are cut to fit.
 *  13  the angle's ruling topic does not exist  14  the angle has 200 or more rulings
 * The effect getters return 15 to 19 (not status codes) when a needed item is missing.
 *  20  a number of the record is not finite (NaN, infinity, beyond the double range): refused,
 *      never read as missing. The effect getters and scrinfo_get_advanced_parameters return 20
 *      and set it as the status; scrinfo_get_outputfilter returns 0 with it (defaults filled).
 *
 * Threads: a handle is used by one thread at a time. The last open error and the buffer of
 * scrinfo_get_resfilename are kept per thread. */
#ifndef NESTOVAR_NESTOVAR_H
#define NESTOVAR_NESTOVAR_H

#include <Nestovar/Nestovar_export.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handle on one screen data folder. */
typedef struct scrinfo_handle scrinfo_handle;

/* One entry of a listing; arrays of entries are supplied by the caller. */
typedef struct _scrinfo_list {
    char name[200];
    char display_name[200];
} _scrinfo_list;

/* Topic "AdvancedParameters". */
typedef struct advanced_parameters_t {
    int prevent_close_to_45;          /* "PreventCloseto45", 1 */
    double distance_from_45_deg;      /* "DistanceFrom45_deg", 2.0 */
    int follow_chain;                 /* "FollowChain", 0 */
    int copy_compl_angles_approx;     /* "CopyComplAnglesApprox", 0 */
    int copy_compl_angles_exact;      /* "CopyComplAnglesExact", 1 */
    int screen_ends_at_pattern_start; /* "ScreenEndsAtPatternStart", 0 */
    int min_super_size_cell_pix;      /* "MinSuperSizeCell_pix", 0 */
    int max_super_size_cell_pix;      /* "MaxSuperSizeCell_pix", 0 */
    int min_super_size_cell_dot;      /* "MinSuperSizeCell_dot", 0 */
    int max_super_size_cell_dot;      /* "MaxSuperSizeCell_dot", 0 */
    double max_angle_fault_deg;       /* "MaxAngleFault_deg", 1.0 */
    double max_ruling_fault_lpi;      /* "MaxRulingFault_lpi", 5.0 */
    int output_max_level;             /* "OutputMaxLevel", -1 */
    char curve[64];                   /* "Curve" (at most 62 characters), empty */
} advanced_parameters_t;

/* The groove effect, topic "WendrillScreen". */
typedef struct wendrill_properties_t {
    char dot[64];
    char original_dot[64];
    int pattern_shape;
    int pattern_scheme;
    double stop_original_screen;
    double start_percentage;
    double solid_pattern_percentage;
    double protection_distance;
    double perfoshift;
    double perfoexc;
    double approximate_ruling;
    double approximate_angle;
    double resolution;
    int hastransition;
} wendrill_properties_t;

/* The stochastic highlight effect, topic "Tavernel" (when it holds "origdot"), else "QuillonFlex";
 * _h fields belong to the highlights, _s fields to the shadows. */
typedef struct quillon_properties_t {
    char dot[64];
    char original_dot[64];
    int mindot;
    int minhole;
    int minval;
    int minvalholes;
    int sclevel;
    int rulingdep;
    double dist_h;
    int scafpixels_h;
    int progressive_h;
    int microlight_size;
    int microlight_distance;
    int reposition_nb;
    int rulingdep_s;
    double dist_s;
    int scafpixels_s;
    int progressive_s;
} quillon_properties_t;

/* Topic "CellCenter". */
typedef struct cellcenter_properties_t {
    int ruling_multi;
    double start_point;
    double start_size;
    double end_point;
    double end_size;
    double quanta_end;
    int perforate_solid;
} cellcenter_properties_t;

/* Topic "PlateCell". */
typedef struct platecell_properties_t {
    char pattern[4096]; /* at most 4094 characters */
    double pattern_threshold;
    int pattern_shift;
} platecell_properties_t;

/* Topic "Concentric". */
typedef struct concentric_properties_t {
    double ring_thickness_pix;
    double space_thickness_pix;
    int pixel_area_lin;
    int rulingdep;
    int grade;
} concentric_properties_t;

/* Topic "OutputFilter". */
typedef struct outputfilter_properties_t {
    int filter_off;             /* 0 when "Filter" is "on" (any case), else 1 */
    int allow_offset_angles;    /* "AllowOffsetAngles", 1 */
    int allow_flexo_angles;     /* "AllowFlexoAngles", 1 */
    double min_nom_ruling_4000; /* "Min_NomRuling4000", -1.0 */
    double max_nom_ruling_4000; /* "Max_NomRuling4000", -1.0 */
} outputfilter_properties_t;

/* ---- Handle ---------------------------------------------------------------------------------- */
/* Opens a handle on a folder text (cut to 4095 characters, %NAME% expanded as by
 * scrinfo_expandenvironmentstrings). Null on failure, the reason then in scrinfo_get_error(NULL). */
NESTOVAR_EXPORT scrinfo_handle* scrinfo_open(const char* folder);
/* Closes both open databases and frees the handle; 0 for a null handle. */
NESTOVAR_EXPORT int scrinfo_close(scrinfo_handle* handle);
/* Copies text into buffer (at most size - 1 characters) and, when the text between its first two
 * '%' names a set environment variable, replaces the whole text by that variable's value. Returns
 * the length of the result. */
NESTOVAR_EXPORT int scrinfo_expandenvironmentstrings(const char* text, char* buffer, int size);
/* The handle's status; for a null handle the status of this thread's most recent scrinfo_open. */
NESTOVAR_EXPORT int scrinfo_get_error(const scrinfo_handle* handle);

/* ---- Dots, types, angle systems, resolutions ------------------------------------------------ */
/* One entry per dot file of the folder, in name order: name = the dot code, display_name = its
 * display name. capacity 0 counts all files without writing; 0 (count = capacity) when there are
 * more files than the capacity. A folder that does not exist gives 1 and count 0. */
NESTOVAR_EXPORT int scrinfo_list_dots(scrinfo_handle* handle, _scrinfo_list* entries, int capacity,
                                      int* count);
NESTOVAR_EXPORT int scrinfo_dotname(scrinfo_handle* handle, const char* dot, char* buffer, int size);
/* Names into entries[i].name for i below capacity; the count may exceed the capacity. */
NESTOVAR_EXPORT int scrinfo_list_types(scrinfo_handle* handle, const char* dot, _scrinfo_list* entries,
                                       int capacity, int* count);
NESTOVAR_EXPORT int scrinfo_list_anglesystems(scrinfo_handle* handle, const char* dot,
                                              _scrinfo_list* entries, int capacity, int* count);
NESTOVAR_EXPORT int scrinfo_list_resolutions(scrinfo_handle* handle, const char* dot, const char* type,
                                             int* values, int capacity, int* count);

/* ---- Screen resource files ------------------------------------------------------------------ */
NESTOVAR_EXPORT int scrinfo_list_angles(scrinfo_handle* handle, const char* dot, const char* type,
                                        int resolution, int* values, int capacity, int* count);
/* The rulings of an angle (taken modulo "Angles"/"modulo"), in file order. */
NESTOVAR_EXPORT int scrinfo_list_rulings(scrinfo_handle* handle, const char* dot, const char* type,
                                         int resolution, int angle, int* values, int capacity,
                                         int* count);
/* First and last listed ruling (both 0 when the angle has none). */
NESTOVAR_EXPORT int scrinfo_get_minmaxruling(scrinfo_handle* handle, const char* dot, const char* type,
                                             int resolution, int angle, int* minimum, int* maximum);
/* The screen resource file name, in a buffer of this thread valid until its next call, or null. */
NESTOVAR_EXPORT const char* scrinfo_get_resfilename(scrinfo_handle* handle, const char* dot,
                                                    const char* type, int resolution);

/* ---- Parameter and effect records ----------------------------------------------------------- */
NESTOVAR_EXPORT int scrinfo_get_default_advanced_parameters(advanced_parameters_t* record);
NESTOVAR_EXPORT int scrinfo_get_advanced_parameters(scrinfo_handle* handle, const char* dot,
                                                    advanced_parameters_t* record);
NESTOVAR_EXPORT int scrinfo_set_advanced_parameters(
    advanced_parameters_t* record, int prevent_close_to_45, double distance_from_45_deg,
    int follow_chain, int copy_compl_angles_approx, int copy_compl_angles_exact,
    int screen_ends_at_pattern_start, int min_super_size_cell_pix, int max_super_size_cell_pix,
    int min_super_size_cell_dot, int max_super_size_cell_dot, double max_angle_fault_deg,
    double max_ruling_fault_lpi, int output_max_level);
NESTOVAR_EXPORT int scrinfo_set_advanced_parameters_curve(
    advanced_parameters_t* record, int prevent_close_to_45, double distance_from_45_deg,
    int follow_chain, int copy_compl_angles_approx, int copy_compl_angles_exact,
    int screen_ends_at_pattern_start, int min_super_size_cell_pix, int max_super_size_cell_pix,
    int min_super_size_cell_dot, int max_super_size_cell_dot, double max_angle_fault_deg,
    double max_ruling_fault_lpi, int output_max_level, const char* curve);

/* 1, 15 when a needed item is missing, 0 for a null handle or record or an unopenable dot file. */
NESTOVAR_EXPORT int scrinfo_get_wendrill_properties(scrinfo_handle* handle, const char* dot,
                                                    wendrill_properties_t* record);
NESTOVAR_EXPORT void scrinfo_set_wendrill_properties(
    wendrill_properties_t* record, const char* original_dot, int pattern_shape, int pattern_scheme,
    double start_percentage, double solid_pattern_percentage, double protection_distance,
    double perfoshift, double perfoexc, double approximate_ruling, double approximate_angle,
    double resolution, double stop_original_screen, int hastransition);
NESTOVAR_EXPORT wendrill_properties_t* scrinfo_create_wendrill_properties(
    const char* original_dot, int pattern_shape, int pattern_scheme, double start_percentage,
    double solid_pattern_percentage, double protection_distance, double perfoshift, double perfoexc,
    double approximate_ruling, double approximate_angle, double resolution,
    double stop_original_screen, int hastransition);
NESTOVAR_EXPORT wendrill_properties_t* scrinfo_create_empty_wendrill_properties(void);
NESTOVAR_EXPORT void scrinfo_destroy_wendrill_properties(wendrill_properties_t* record);

/* 1, 16 when no "origdot" exists or mindot and minhole are both 0, 0 for a null handle or record
 * or an unopenable dot file. */
NESTOVAR_EXPORT int scrinfo_get_quillon_properties(scrinfo_handle* handle, const char* dot,
                                                   quillon_properties_t* record);
NESTOVAR_EXPORT void scrinfo_set_quillon_properties(
    quillon_properties_t* record, const char* original_dot, int mindot, int minhole, int rulingdep,
    int rulingdep_s, int minval, int minvalholes, double dist_h, double dist_s, int sclevel,
    int scafpixels_h, int scafpixels_s, int progressive_h, int progressive_s, int microlight_size,
    int microlight_distance, int reposition_nb);
NESTOVAR_EXPORT quillon_properties_t* scrinfo_create_quillon_properties(
    const char* original_dot, int mindot, int minhole, int rulingdep, int rulingdep_s, int minval,
    int minvalholes, double dist_h, double dist_s, int sclevel, int scafpixels_h, int scafpixels_s,
    int progressive_h, int progressive_s, int microlight_size, int microlight_distance,
    int reposition_nb);
NESTOVAR_EXPORT quillon_properties_t* scrinfo_create_empty_quillon_properties(void);
NESTOVAR_EXPORT void scrinfo_destroy_quillon_properties(quillon_properties_t* record);

/* 1; 17, 18, 19 at the first missing item (fields read before it keep their new values); 0 for a
 * null handle or record or an unopenable dot file. */
NESTOVAR_EXPORT int scrinfo_get_cellcenter_properties(scrinfo_handle* handle, const char* dot,
                                                      cellcenter_properties_t* record);
NESTOVAR_EXPORT int scrinfo_get_platecell_properties(scrinfo_handle* handle, const char* dot,
                                                     platecell_properties_t* record);
NESTOVAR_EXPORT int scrinfo_get_concentric_properties(scrinfo_handle* handle, const char* dot,
                                                      concentric_properties_t* record);

/* The dot from which dot is derived: "dotname"/"orig", else the groove record's original dot,
 * else the highlight record's, else "dotname"/"mnem"; 0 with status 4 when none exists. */
NESTOVAR_EXPORT int scrinfo_get_original_dot(scrinfo_handle* handle, const char* dot, char* buffer,
                                             int size);
/* Writes the defaults first (also for a null handle). */
NESTOVAR_EXPORT int scrinfo_get_outputfilter(scrinfo_handle* handle, const char* dot,
                                             outputfilter_properties_t* record);

#ifdef __cplusplus
}
#endif

#endif /* NESTOVAR_NESTOVAR_H */
