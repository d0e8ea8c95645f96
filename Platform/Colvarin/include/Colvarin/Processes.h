// Colour processes: ICC profiles, the Lab process, the monitor ("calibrator") process and
// processes made from database inks; the process catalogue of the data root; conversions.
//
// Device values are fractions from 0 to 1 in channel order. For colorant channels (CMYK and
// other inks) 1.0 is the paper (no ink) and 0.0 the solid; for RGB and gray processes 1.0 is
// white. The Lab process takes L*/100, (a*+128)/255 and (b*+128)/255. Colours are D50 Lab and
// XYZ with Y 100 for the perfect white; a print process gives the colours as measured
// (absolute colorimetric, the paper is darker than 100).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <Colvarin/Types.h>

class TIlluminant;

// Process kinds of TCMSDB_ProcScanExt and TCMS_ProcGetKind.
enum TCMS_ProcKind : int {
    kTCMS_ProcAny = 0,
    kTCMS_ProcICC = 1,
    kTCMS_ProcLab = 2,
    kTCMS_ProcMonitor = 3,
    kTCMS_ProcInks = 4,
    kTCMS_ProcMeasured = 5 // made from a measured chart (TCMS_ProcNewImportCGATS)
};

// Called during long conversions with the colours done and their total; non-zero cancels.
using TCMS_ProgressCallback = int (*)(int done, int total);

// ---- Opening -------------------------------------------------------------------------------
// The process of that name from the catalogue (exact name, then ignoring case), or empty.
COLVARIN_EXPORT TProcPtr TCMS_ProcDBNew(const TCMSLibraryPtr& library, const char* name);
// A process on an ICC profile file or profile bytes (name: the process name; null: the file name).
COLVARIN_EXPORT TProcPtr TCMS_ProcNewFromICCFile(const TCMSLibraryPtr& library, const char* path,
                                                 const char* name);
COLVARIN_EXPORT TProcPtr TCMS_ProcNewFromICCData(const TCMSLibraryPtr& library, const void* data,
                                                 std::size_t size, const char* name);
// The Lab process (three channels; see above).
COLVARIN_EXPORT TProcPtr TCMS_ProcLabNew(const TCMSLibraryPtr& library);
// The monitor process: the profile the configuration names ([monitor] profile = file in the
// "profiles" area), else sRGB.
COLVARIN_EXPORT TProcPtr TCMS_ProcMonitorNew(const TCMSLibraryPtr& library);
// A process that predicts the overprint of database inks from their tint ramps (each ink
// multiplies the paper's reflectance by its own relative XYZ). black: the channel of the black
// ink or -1. name may be null; nameBuffer (nameSize bytes, may be null) receives the generated
// name ("inks:" and the ink names). Empty when an ink is missing or has no ramp.
COLVARIN_EXPORT TProcPtr TCMS_ProcNew(const TCMSLibraryPtr& library, const std::vector<TInkPtr>& inks,
                                      int black, const char* name, char* nameBuffer, int nameSize,
                                      TIlluminant* illuminant, bool reserved);

// ---- Catalogue -----------------------------------------------------------------------------
// Names of all catalogued processes in catalogue order.
COLVARIN_EXPORT std::vector<std::string> TCMSDB_ProcList(const TCMSLibraryPtr& library);
// The next catalogued process that matches, null after the last one. state starts at 0 and is
// kept between calls. A process matches when
//   procClass / subType    equal its class and sub-type ignoring case (null or empty: any);
//   books/names (nInks)    it holds these inks: with inOrder != 0 as its first channels in this
//                          order, else anywhere; minExtra to maxExtra further inks (0, 0: none);
//   loadable != 0          it can be opened;
//   kind                   TCMS_ProcKind (0: any);
//   illuminant             accepted; the processes of the catalogue are all D50.
COLVARIN_EXPORT const char* TCMSDB_ProcScanExt(const TCMSLibraryPtr& library, int* state,
                                               const char* procClass, const char* subType, int nInks,
                                               int minExtra, int maxExtra, const char* const* books,
                                               const char* const* names, int inOrder, int loadable, int kind,
                                               TIlluminant* illuminant);
// The inks of a catalogued process, empty for an unknown one.
COLVARIN_EXPORT std::vector<TCMS::InkInfo> TCMSDB_ProcInkInfo(const TCMSLibraryPtr& library,
                                                              const char* name);
COLVARIN_EXPORT int TCMSDB_ProcGetInkSetNumber(const TCMSLibraryPtr& library, const char* name);
COLVARIN_EXPORT const char* TCMSDB_ProcGetSubType(const TCMSLibraryPtr& library, const char* name);
// The file-name form of a process name (TCMS_EncodeName with the characters that file names
// may not hold) into buffer, which must hold three bytes per character of name and the NUL.
COLVARIN_EXPORT int TCMSDB_ProcGetEncodedName(const TCMSLibraryPtr& library, const char* name, char* buffer);
// Removes a process of the writable area (its description and profile). 0 on success.
COLVARIN_EXPORT int TCMSDB_ProcRem(const TCMSLibraryPtr& library, const char* name);

// ---- One process ---------------------------------------------------------------------------
COLVARIN_EXPORT const char* TCMS_ProcGetName(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcGetKind(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcGetNrInks(const TProcPtr& process);
COLVARIN_EXPORT std::vector<TCMS::InkInfo> TCMS_ProcGetInkInfo(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcGetInkSet(const TProcPtr& process);
// Non-zero when the process is of that kind; ours are never of the maker's own formats.
COLVARIN_EXPORT int TCMS_ProcIsICCProc(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcIsLabProc(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcIsSolvaneProc(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcIsMCProc(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcIsZandorICCProc(const TProcPtr& process);
// Descriptive texts from the process description (or the ICC profile); null when not known.
COLVARIN_EXPORT const char* TCMS_ProcGetDate(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetType(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetClass(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetGeometryName(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetUserName(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetChartName(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetSpectrophotometerName(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetProoferName(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetEPLName(const TProcPtr& process);
COLVARIN_EXPORT const char* TCMS_ProcGetIlluminant(const TProcPtr& process);
// The ICC header: six texts of up to 4 characters (8-byte buffers) for creator, version
// ("4.3" style), profile class, device colour space, connection space and CMM, and the creation
// year, month, day, hour, minute and second in date[0..5]. 0 when the process is an ICC profile.
COLVARIN_EXPORT int TCMS_ProcICCGetHeaderData(const TProcPtr& process, char* creator, char* version,
                                              char* profileClass, char* colorSpace, char* connectionSpace,
                                              char* cmm, unsigned int* date);

// ---- Conversions (count colours; 0 on success) ---------------------------------------------
// The illuminant arguments are accepted for the callers' shape; colours are always D50.
COLVARIN_EXPORT int TCMS_ProcToLAB(const TProcPtr& process, const double* device, double* lab,
                                   TIlluminant* illuminant, int count);
COLVARIN_EXPORT int TCMS_ProcToXYZ(const TProcPtr& process, const double* device, double* xyz,
                                   TIlluminant* illuminant, int count);
// Lab into device values.
//   clip        true: colours out of gamut get the device values of the closest colour;
//               false: such a colour fails the call (kErrConversion) after all are converted.
//   labOut      may be null; receives the Lab that the device values print (3 per colour).
//   channels    empty: every channel may be used; else the channels whose flag is false stay at
//               the paper (1.0), e.g. C, M, Y only.
//   resolution, cmykPolicy, policyValue, blackGeneration and reserved are not used.
COLVARIN_EXPORT int TCMS_ProcFromLAB(const TProcPtr& process, bool clip, const double* lab, double* device,
                                     double* labOut, TIlluminant* illuminant, int resolution,
                                     const std::vector<bool>& channels, int count,
                                     TCMS_ProgressCallback progress = nullptr, int cmykPolicy = 0,
                                     double policyValue = 0.0, int blackGeneration = 0,
                                     bool reserved = false);
COLVARIN_EXPORT int TCMS_ProcFromXYZ(const TProcPtr& process, const double* xyz, double* device,
                                     TIlluminant* illuminant, int count);
