// Characterisation data of a colour process: the device values of its patches (fractions, 1.0
// no ink) with their measured XYZ and the paper white, arranged as series of blocks. A series
// with k inks in its gamut part holds one block per resolution r of r^(k-1) patches; patch
// numbers count the white as 0, so a series ends at the sum of its and the earlier blocks.
// Characterisation data is read from files of our own form (data/cms/README.md), made from
// layout series, read from a process's description, or imported from a CGATS chart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Colvarin/Processes.h>
#include <Colvarin/Types.h>

class TCgats;
class TProcFileData;
using TProcFileDataPtr = std::shared_ptr<const TProcFileData>;

namespace TCMS {
// What a process imported from a chart is described with.
struct ProcInfo {
    std::string procClass = "print";
    std::string subType = "print";
    int inkSet = kInkSetNone; // kInkSetNone: from the chart's INK_SET keyword, when it has one
    std::string chart;        // the chart's name for the process description
};
} // namespace TCMS

// ---- Making --------------------------------------------------------------------------------
// The data of a file (a CGATS file of device percentages and XYZ with the series keywords).
// Null, with the last error, when it is unreadable or its series do not fit its patches.
COLVARIN_EXPORT TProcFileDataPtr TCMS_ProcFileDataNew(const TCMSLibraryPtr& library, const char* path);
// The data of a layout's series (lists as the layout holds them: per series the key roles,
// K step count, K values, counts per K step and the values per K step; fractions). The
// patches are those the layout generates, without its paper patch; each series has the
// varying inks and the K steps as its gamut part. It has no measurements. Null for
// inconsistent lists.
COLVARIN_EXPORT TProcFileDataPtr TCMS_ProcFileDataNew(const TCMSLibraryPtr& library, int inkSet, int nrSeries,
                                                      int nrInks, const std::vector<std::vector<int>>& keys,
                                                      const std::vector<int>& nrSteps,
                                                      const std::vector<std::vector<double>>& stepsK,
                                                      const std::vector<std::vector<int>>& nrResol,
                                                      const std::vector<std::vector<std::vector<double>>>& steps);
// The data a catalogued process's description names ("data" item); null when none.
COLVARIN_EXPORT TProcFileDataPtr TCMS_ProcFileDataDBNew(const TCMSLibraryPtr& library, const char* name);
// The data a process was made from (an imported process, or one whose description names
// data); null when it has none.
COLVARIN_EXPORT TProcFileDataPtr TCMS_ProcGetProcFileDataCopy(const TProcPtr& process);
// Writes the data in its file form (temporary file and rename). 0 on success.
COLVARIN_EXPORT int TCMS_ProcFileDataSave(const TProcFileDataPtr& data, const char* path);

// ---- Reading -------------------------------------------------------------------------------
COLVARIN_EXPORT int TCMS_ProcFileDataGetNrOfInks(const TProcFileDataPtr& data);
COLVARIN_EXPORT int TCMS_ProcFileDataGetInkSet(const TProcFileDataPtr& data);
COLVARIN_EXPORT int TCMS_ProcFileDataGetNrOfMeasurements(const TProcFileDataPtr& data);
// The device values of patch index (fractions); count receives their number. Null outside.
COLVARIN_EXPORT const double* TCMS_ProcFileDataGetDeviceCoord(const TProcFileDataPtr& data, int index,
                                                              int* count);
// XYZ of the paper white and of patch index. 0, or a status when the data has none.
COLVARIN_EXPORT int TCMS_ProcFileDataGetWhite(const TProcFileDataPtr& data, double* xyz);
COLVARIN_EXPORT int TCMS_ProcFileDataGetMeasurement(const TProcFileDataPtr& data, int index, double* xyz);
// Series: all of them, and the extended ones among them (which come last).
COLVARIN_EXPORT int TCMS_ProcFileDataGetNrOfSeries(const TProcFileDataPtr& data);
COLVARIN_EXPORT int TCMS_ProcFileDataGetNrOfExtendedSeries(const TProcFileDataPtr& data);
// Inks of the gamut part of series s; -1 outside.
COLVARIN_EXPORT int TCMS_ProcFileDataGetNrOfInksInGamutPart(const TProcFileDataPtr& data, int series);
// The number of the last patch of series s (the white is patch 0); -1 outside.
COLVARIN_EXPORT int TCMS_ProcFileDataGetSeriesEnd(const TProcFileDataPtr& data, int series);
// The resolutions of series s, count in n; null outside.
COLVARIN_EXPORT const int* TCMS_ProcFileDataGetResolutions(const TProcFileDataPtr& data, int* n, int series);

// ---- Import --------------------------------------------------------------------------------
// A process made from a measured chart (data set `set`) whose device values form a complete
// grid with a white patch: every channel but the last takes the same number r of levels, the
// last m levels, and every combination is measured (duplicates allowed). The process predicts
// colours by interpolating the grid; its data has one series of n inks with m resolutions r.
// sampleIndexList (may be null) receives, for every patch of the data in order, the chart
// sample it stands for. store 0: the process lives in memory only; non-zero: it is also written
// to the writable area ("processes/<name>.res" of kind "measured" with its data "<name>.proc",
// the name in its file-name form) and catalogued, so TCMS_ProcDBNew opens it and TCMSDB_ProcRem
// removes it. Null, with the last error, for other charts or a failed store.
COLVARIN_EXPORT TProcPtr TCMS_ProcNewImportCGATS(const TCMSLibraryPtr& library, const TCgats* chart, int set,
                                                 const char* name, int store, std::vector<int>* sampleIndexList,
                                                 TIlluminant* illuminant, const TCMS::ProcInfo& info);
