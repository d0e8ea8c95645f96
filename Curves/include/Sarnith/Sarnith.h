// The curve library's flat C interface: library handle, log, resources and the identity curve.
//
// Every function catches what goes wrong inside and reports it through the handle's last error
// and the log; none throws. Functions that take the library handle clear its last error on entry
// (SarnithGetLastError and the few named below excepted). Text buffers are bounded by the size
// the caller passes; a buffer that is too small is refused, never overrun.
#pragma once

#include <Sarnith/SarnithTypes.h>
#include <Sarnith/Sarnith_export.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Library handle ------------------------------------------------------------------------
// A new handle on the root from XJ_DATA_DGC, or null. A root without refdgc/ gives a usable
// handle with last error -12.
SARNITH_EXPORT SarnithLib* SarnithInit(void);
// A new handle on the root folder (double quotes around it are dropped), or null; a non-zero
// remember flag keeps the root for SarnithGetTmp.
SARNITH_EXPORT SarnithLib* SarnithInitByRootDir(const char* rootDir, char remember);
// A handle on the remembered root, or SarnithInit when none is remembered.
SARNITH_EXPORT SarnithLib* SarnithGetTmp(void);
// Deletes the handle and ends the XML library initialisation it holds; null does nothing.
SARNITH_EXPORT void SarnithExit(SarnithLib* lib);
// 0 when the root (ending with "/") and its NUL fit into size bytes, else the needed size.
SARNITH_EXPORT unsigned int SarnithGetRootDir(SarnithLib* lib, char* buffer,
                                              unsigned int size);
// The previous level; messages of a level up to this one are delivered.
SARNITH_EXPORT int SarnithSetLogLevel(SarnithLib* lib, int level);
// Null silences the library.
SARNITH_EXPORT void SarnithSetLogFunction(SarnithLib* lib, SarnithLogFunction function);
// The handle's last error (not cleared); -1 for a null handle.
SARNITH_EXPORT int SarnithGetLastError(SarnithLib* lib);
// The curve files of a type (3, 4, 8, 16, 64) or the 408 press curve names (32), in natural
// order; a NULL-terminated C-heap array of C-heap strings (free each, then the array), or null.
SARNITH_EXPORT char** SarnithListResources(SarnithLib* lib, int type);

// ---- Resources -----------------------------------------------------------------------------
// Context arguments: ink, ink book, dot (null read as ""), screen ruling, screen angle, CT/LW.
SARNITH_EXPORT SarnithRes* SarnithResourceOpenOld(SarnithLib* lib,
                                                                  const char* name, int flag);
SARNITH_EXPORT SarnithRes* SarnithResourceOpen(SarnithLib* lib,
                                                               const char* name, int flag);
SARNITH_EXPORT int SarnithResourceClose(SarnithLib* lib, SarnithRes* res);
SARNITH_EXPORT int SarnithResourceUpgradeOld(SarnithLib* lib,
                                             SarnithRes* res);
// Does not touch any last error.
SARNITH_EXPORT int SarnithGetResourceVersion(SarnithRes* res, int* major, int* minor);
SARNITH_EXPORT int SarnithResourceGetCompensationValue(SarnithLib* lib,
                                                       SarnithRes* res, double value,
                                                       double* out, const char* ink, const char* inkBook,
                                                       const char* dot, double lpi, double angle,
                                                       int graphicDataType);
// table has room for n values.
SARNITH_EXPORT int SarnithResourceGetCompensationTable(SarnithLib* lib,
                                                       SarnithRes* res, int n, double* table,
                                                       const char* ink, const char* inkBook, const char* dot,
                                                       double lpi, double angle, int graphicDataType);
SARNITH_EXPORT int SarnithResourceGetCompensationTableAdvanced(
    SarnithLib* lib, SarnithRes* res, int n, const double* in, double* out,
    const char* ink, const char* inkBook, const char* dot, double* lpi, double* angle, int graphicDataType);
// buffer: SARNITH_NAME_MAX bytes.
SARNITH_EXPORT int SarnithResourceGetCompensationName(SarnithLib* lib,
                                                      SarnithRes* res, char* buffer,
                                                      const char* ink, const char* inkBook, const char* dot,
                                                      double lpi, double angle, int graphicDataType);
SARNITH_EXPORT _dgc_tcurve_segment*
SarnithResourceGetCompensationCurve(SarnithLib* lib, SarnithRes* res,
                                    double scale, const char* ink, const char* inkBook, const char* dot,
                                    double lpi, double angle, int graphicDataType);
SARNITH_EXPORT void SarnithResourceFreeCompensationCurve(SarnithLib* lib,
                                                         SarnithRes* res,
                                                         _dgc_tcurve_segment* list);
// Does not touch any last error.
SARNITH_EXPORT int SarnithResourceGetType(SarnithLib* lib,
                                          SarnithRes* res);
SARNITH_EXPORT int SarnithResourceIsContextSensitive(SarnithLib* lib,
                                                     SarnithRes* res);
// 0 when the name and its NUL fit into size bytes (copied), else the needed size.
SARNITH_EXPORT int SarnithResourceGetName(SarnithLib* lib, SarnithRes* res,
                                          char* buffer, unsigned int size);
SARNITH_EXPORT int SarnithResourceIsChanged(SarnithLib* lib,
                                            SarnithRes* res);
SARNITH_EXPORT int SarnithResourceSaveAs(SarnithLib* lib, SarnithRes* res,
                                         const char* name);

// ---- Identity ------------------------------------------------------------------------------
// A new resource named "Identity" holding an identity curve, or null.
SARNITH_EXPORT SarnithRes* SarnithIdentityNew(SarnithLib* lib);

#ifdef __cplusplus
} // extern "C"
#endif
