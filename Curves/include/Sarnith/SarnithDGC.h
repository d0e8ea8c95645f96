// The DGC curve family of the flat C interface: making, opening and saving DGC curves, their
// parameters, and editing their measured values.
//
// Values are in percent 0..100. Functions return 0 on success and -1 on failure unless said
// otherwise; those that make a resource return null on failure. Each clears the library handle's
// last error on entry (SarnithDGCSetSaveFormat excepted), checks its handles and that the curve is
// a DGC curve, and logs a failure as "Could not <operation>: ...". Nothing is thrown out.
#pragma once

#include <Sarnith/Sarnith.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Making, opening and saving ------------------------------------------------------------
// A new DGC curve with the pairs (0, 0) and (100, 100), not written to disk; the name "<none>"
// gives an identity curve resource instead.
SARNITH_EXPORT SarnithRes* SarnithDGCNew(SarnithLib* lib,
                                                         const char* name);
// A new DGC curve (unnamed) from the measured value lines of a text file; separator ',' reads
// numbers with the decimal comma. The int is not used.
SARNITH_EXPORT SarnithRes* SarnithDGCNewFromASCIIFile(SarnithLib* lib,
                                                                      const char* fileName, int unused,
                                                                      char separator);
// Opens a curve of the root folder (reference flag 0) or of refdgc/ (1) and upgrades old forms.
SARNITH_EXPORT SarnithRes* SarnithDGCOpen(SarnithLib* lib,
                                                          const char* name, int reference);
// SarnithResourceSaveAs: any curve kind is saved.
SARNITH_EXPORT int SarnithDGCSaveAs(SarnithLib* lib, SarnithRes* res,
                                    const char* name);
// Saves into refdgc/ (null name: the resource's own name).
SARNITH_EXPORT int SarnithDGCSaveAsRef(SarnithLib* lib, SarnithRes* res,
                                       const char* name);
// Writes the text export to the file (a path used as given), preceded by the curve's path; the
// character ',' writes the decimal comma.
SARNITH_EXPORT int SarnithDGCSaveAsASCII(SarnithLib* lib, SarnithRes* res,
                                         const char* fileName, char decimalComma);
// 1 XML, 2 text, any other value binary. Leaves the last error as it is.
SARNITH_EXPORT int SarnithDGCSetSaveFormat(SarnithRes* res, int format);
// The resource's reference flag (any curve kind).
SARNITH_EXPORT int SarnithDGCIsRef(SarnithLib* lib, SarnithRes* res,
                                   int* out);

// ---- Values and parameters -----------------------------------------------------------------
// DGC and advanced reference curves; -1 also when the value lies outside 0..100 (out is written).
SARNITH_EXPORT int SarnithDGCGetDotGainValue(SarnithLib* lib,
                                             SarnithRes* res, double x, double* out);
// DGC and press curves (a press curve gives -100); out has room for n values.
SARNITH_EXPORT int SarnithDGCGetDotGainTable(SarnithLib* lib,
                                             SarnithRes* res, int n, double* out);
SARNITH_EXPORT int SarnithDGCGetDotGainTableAdvanced(SarnithLib* lib,
                                                     SarnithRes* res, int n, const double* in,
                                                     double* out);
SARNITH_EXPORT int SarnithDGCGetSmoothingFactor(SarnithLib* lib,
                                                SarnithRes* res, double* out);
SARNITH_EXPORT int SarnithDGCGetMaxDensity(SarnithLib* lib,
                                           SarnithRes* res, double* out);
// The number of measured pairs itself, or -1.
SARNITH_EXPORT int SarnithDGCGetNrOfMeasuredValues(SarnithLib* lib,
                                                   SarnithRes* res);
// x and y have room for SarnithDGCGetNrOfMeasuredValues values; y as densities when asDensity.
SARNITH_EXPORT int SarnithDGCGetMeasuredValues(SarnithLib* lib,
                                               SarnithRes* res, double* x, double* y,
                                               int asDensity);
SARNITH_EXPORT int SarnithDGCGetMeasuredValue(SarnithLib* lib,
                                              SarnithRes* res, double* out, int which,
                                              int index, int asDensity);
SARNITH_EXPORT int SarnithDGCGetMinValue(SarnithLib* lib, SarnithRes* res,
                                         double* out);
SARNITH_EXPORT int SarnithDGCGetMaxValue(SarnithLib* lib, SarnithRes* res,
                                         double* out);
// As stored: 0, 1, or 64 (keep 0) and 32 (keep 100) after a setter or a file.
SARNITH_EXPORT int SarnithDGCGetKeep0(SarnithLib* lib, SarnithRes* res,
                                      int* out);
SARNITH_EXPORT int SarnithDGCGetKeep0Range(SarnithLib* lib,
                                           SarnithRes* res, double* out);
SARNITH_EXPORT int SarnithDGCGetKeep100(SarnithLib* lib, SarnithRes* res,
                                        int* out);
SARNITH_EXPORT int SarnithDGCGetLeftMeasuredType(SarnithLib* lib,
                                                 SarnithRes* res, int* out);
SARNITH_EXPORT int SarnithDGCGetRightMeasuredType(SarnithLib* lib,
                                                  SarnithRes* res, int* out);
// 0, or the size needed when the name and its NUL do not fit into size bytes.
SARNITH_EXPORT int SarnithDGCGetReference(SarnithLib* lib, SarnithRes* res,
                                          char* buffer, int size);
// UTF-8 into buffer (size bytes); its first byte is set to 0 before anything else.
SARNITH_EXPORT int SarnithDGCGetAnnotation(SarnithLib* lib,
                                           SarnithRes* res, char* buffer, int size);
SARNITH_EXPORT int SarnithDGCGetOptimize(SarnithLib* lib, SarnithRes* res,
                                         int* out);
SARNITH_EXPORT int SarnithDGCGetBumpLeft(SarnithLib* lib, SarnithRes* res,
                                         int* out);
SARNITH_EXPORT int SarnithDGCGetLeftDerivativeValue(SarnithLib* lib,
                                                    SarnithRes* res, double* out);
SARNITH_EXPORT int SarnithDGCGetLeftBumpRange(SarnithLib* lib,
                                              SarnithRes* res, double* out);
// out has room for 6 values.
SARNITH_EXPORT int SarnithDGCGetBumpParams(SarnithLib* lib,
                                           SarnithRes* res, double* out);

// ---- Setters (they recalculate; -1 when that fails, the value stays) ------------------------
SARNITH_EXPORT int SarnithDGCSetSmoothingFactor(SarnithLib* lib,
                                                SarnithRes* res, double value);
SARNITH_EXPORT int SarnithDGCSetMaxDensity(SarnithLib* lib,
                                           SarnithRes* res, double value);
SARNITH_EXPORT int SarnithDGCSetMinValue(SarnithLib* lib, SarnithRes* res,
                                         double value);
SARNITH_EXPORT int SarnithDGCSetMaxValue(SarnithLib* lib, SarnithRes* res,
                                         double value);
SARNITH_EXPORT int SarnithDGCSetKeep0(SarnithLib* lib, SarnithRes* res,
                                      int value);
SARNITH_EXPORT int SarnithDGCSetKeep0Range(SarnithLib* lib,
                                           SarnithRes* res, double value);
SARNITH_EXPORT int SarnithDGCSetKeep100(SarnithLib* lib, SarnithRes* res,
                                        int value);
SARNITH_EXPORT int SarnithDGCSetLeftMeasuredType(SarnithLib* lib,
                                                 SarnithRes* res, int value);
SARNITH_EXPORT int SarnithDGCSetRightMeasuredType(SarnithLib* lib,
                                                  SarnithRes* res, int value);
SARNITH_EXPORT int SarnithDGCSetOptimize(SarnithLib* lib, SarnithRes* res,
                                         int value);
SARNITH_EXPORT int SarnithDGCSetBumpLeft(SarnithLib* lib, SarnithRes* res,
                                         int value);
SARNITH_EXPORT int SarnithDGCSetLeftDerivativeValue(SarnithLib* lib,
                                                    SarnithRes* res, double value);
SARNITH_EXPORT int SarnithDGCSetLeftBumpRange(SarnithLib* lib,
                                              SarnithRes* res, double value);
// A null or empty name switches the reference off; -51 when the reference cannot be loaded.
SARNITH_EXPORT int SarnithDGCSetReference(SarnithLib* lib, SarnithRes* res,
                                          const char* name);
SARNITH_EXPORT int SarnithDGCSetAnnotation(SarnithLib* lib,
                                           SarnithRes* res, const char* utf8);
// Makes the table external data of count values.
SARNITH_EXPORT int SarnithDGCSetCompensationValues(SarnithLib* lib,
                                                   SarnithRes* res, int count,
                                                   const double* values);

// ---- Measured values -----------------------------------------------------------------------
// The index of the pair, or -1.
SARNITH_EXPORT int SarnithDGCAddMeasuredValue(SarnithLib* lib,
                                              SarnithRes* res, double x, double y,
                                              int isDensity);
SARNITH_EXPORT int SarnithDGCAddMeasuredValues(SarnithLib* lib,
                                               SarnithRes* res, int count, const double* x,
                                               const double* y, int isDensity);
SARNITH_EXPORT int SarnithDGCDeleteMeasuredValue(SarnithLib* lib,
                                                 SarnithRes* res, double x, double y,
                                                 int isDensity);
SARNITH_EXPORT int SarnithDGCDeleteMeasuredValueByIndex(SarnithLib* lib,
                                                        SarnithRes* res, int index);
// The index of the new pair, or -1.
SARNITH_EXPORT int SarnithDGCChangeMeasuredValue(SarnithLib* lib,
                                                 SarnithRes* res, double xOld, double yOld,
                                                 double xNew, double yNew, int isDensity);
SARNITH_EXPORT int SarnithDGCChangeMeasuredValueByIndex(SarnithLib* lib,
                                                        SarnithRes* res, int which, int index,
                                                        double value, int isDensity);
SARNITH_EXPORT int SarnithDGCSwapMeasuredValues(SarnithLib* lib,
                                                SarnithRes* res);

#ifdef __cplusplus
} // extern "C"
#endif
