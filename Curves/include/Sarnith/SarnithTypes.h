// Plain types of the curve library's flat interface: handles, curve kinds, log callback, segment chains.
// The header is C as well as C++.
#pragma once

// The handles of the flat interface. In C++ they are the library's classes; C sees them as
// incomplete structures of the same names, which is all a caller needs to pass them on.
#ifdef __cplusplus
namespace Sarnith {
class Sarnith_TResourceMgr;
class Sarnith_TResource;
class Sarnith_TPacker;
} // namespace Sarnith
typedef Sarnith::Sarnith_TResourceMgr SarnithLib;
typedef Sarnith::Sarnith_TResource SarnithRes;
typedef Sarnith::Sarnith_TPacker SarnithPacker;
#else
typedef struct Sarnith_TResourceMgr SarnithLib;
typedef struct Sarnith_TResource SarnithRes;
typedef struct Sarnith_TPacker SarnithPacker;
#endif

// Curve kinds (one bit each), as GetCurveType and SarnithResourceGetType return them.
enum SARNITH_TYPE {
    SARNITH_TYPE_DGCV0 = 0x1,      // old-format DGC curve
    SARNITH_TYPE_DGC = 0x2,        // DGC curve (binary, XML or text file)
    SARNITH_TYPE_SCRDGC = 0x4,     // screen DGC (".scrdgc")
    SARNITH_TYPE_VELMORA = 0x8,    // Velmora XML strategy (".velmora")
    SARNITH_TYPE_REFDGC = 0x10,    // advanced reference curve (".dgcref"); also "file in refdgc/"
    SARNITH_TYPE_CVDGC = 0x20,     // parametric press curve given by its name
    SARNITH_TYPE_CORVANE = 0x40,   // curve-set strategy (".corvx")
    SARNITH_TYPE_QRT = 0x80,       // strategy imported from a transfer curve set (".qrt")
    SARNITH_TYPE_COMBINER = 0x100, // combiner of several curves
    SARNITH_TYPE_IDENTITY = 0x200, // identity curve

    // File-location types, not kinds.
    SARNITH_TYPE_DGC_FILES = 0x3,  // DGC files of both formats in the root folder
    SARNITH_TYPE_ROOT_FILES = 0xEF // a file of any kind but 0x10 in the root folder
};

// Continuous tone or line work, the last field of a selection context.
enum SarnithGraphicDataType { SARNITH_CT = 1, SARNITH_LW = 2 };

// Log severities passed to the log callback.
enum SarnithLogSeverity {
    SARNITH_SEVERITY_INFO = 0,
    SARNITH_SEVERITY_WARNING = 1,
    SARNITH_SEVERITY_ERROR = 2,
    SARNITH_SEVERITY_SEVERE = 3
};

// Receives every delivered log message; the text is valid only during the call.
typedef void (*SarnithLogFunction)(int severity, const char* text);

// Size of the buffers that receive a curve file name without a size argument
// (SarnithResourceGetCompensationName): 255 bytes and the NUL.
#define SARNITH_NAME_MAX 256

// One cubic piece of a compensation or dot gain curve: output = a*x^3 + b*x^2 + c*x + d for an
// input x in percent between Xb and Xe. A chain starts at 0 and ends at 100. Every node of a
// chain handed to a client is a block of its own from the C heap (malloc); the chain is
// released with SarnithResourceFreeCompensationCurve.
struct _dgc_tcurve_segment {
    double Xb;
    double Xe;
    double a;
    double b;
    double c;
    double d;
    struct _dgc_tcurve_segment* next;
};
typedef struct _dgc_tcurve_segment _dgc_tcurve_segment;
