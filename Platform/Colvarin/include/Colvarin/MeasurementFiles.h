// Measurement files: the XYZ of a measured device grid (and of extra samples), read sample by
// sample, with the device values of a sample computed from the file's description record.
//
// Samples: first the grid part (unless noGrid), steps^nInks samples with ink 0 changing
// fastest, ink d at step c_d standing for deviceAt0 + (deviceAt100 - deviceAt0) * c_d /
// (steps - 1) (a further channel, when allChannels is 0, at deviceAt0); then, when nInks differs
// from the channels or is 1, the extra samples in percent: 2^channels on/off combinations
// (channel c at 100 % when bit c is set), then 21 steps of 0, 5, ..., 100 % of each channel alone.
#pragma once

#include <Colvarin/Colvarin_export.h>

#ifdef __cplusplus
extern "C" {
#endif

// The description record of an open measurement file.
struct SFM_PROC_ID {
    int nInks;          // inks of the grid, 1 to 4
    int allChannels;    // 1: the inks are all the channels; 0: one channel more
    int nSteps;         // grid steps of every ink, 2 to 256
    double deviceAt100; // the device value that stands for 100 % ink
    double deviceAt0;   // the device value that stands for 0 % ink
    int noGrid;         // 1: the file holds only extra samples
    int nSamples;       // samples in the file
};

// An open measurement file. (Not the file layer's fdbtyp: both headers may be included together.)
typedef struct sfm_file sfm_file;
typedef struct SFM_PROC_ID SFM_PROC_ID;

// With *descriptor null: opens the file at path, fills the record and sets *descriptor. Then
// (and on later calls with the open descriptor, path unused) writes the XYZ of sample index.
// 0 on success; non-zero when the file cannot be opened or is malformed (nothing is opened),
// or the index lies outside the samples (the file stays open).
COLVARIN_EXPORT int sfm_read_from_raw_data_file(sfm_file** descriptor, const char* path, SFM_PROC_ID* record,
                                                int index, double* xyz);
// The device values of sample index of a file with this record; count receives their number.
// 0 on success, non-zero for an index outside the samples or a bad record.
COLVARIN_EXPORT int sfm_det_dev_coord(int index, const SFM_PROC_ID* record, double* values, int* count);
// Closes an open file; null is accepted. 0.
COLVARIN_EXPORT int sfm_close_file(sfm_file* descriptor);

// Receives a line of text and a percentage while files are read (opening: 0, read: 100).
typedef void (*sfm_display_callback)(const char* text, int percent);
// Installs the callback (null: none); returns the previous one.
COLVARIN_EXPORT sfm_display_callback sfm_set_display_callback(sfm_display_callback callback);
#ifdef __cplusplus
}
#endif
