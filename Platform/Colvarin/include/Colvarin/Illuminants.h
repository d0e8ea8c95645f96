// Default illuminant, observer and measurement geometry of a library, and illuminants by name.
// The objects are the colour kernel's, one of each name or code for the process: never freed by
// the caller, and valid for the rest of the process, after the handle they came from is ended.
#pragma once

#include <Colvarin/Types.h>

class TIlluminant;
class TObserver;
class TMeasGeom;

// From the configuration ([defaults] illuminant = D50, observer = 2 or 10, geometry = kernel
// geometry code); D50, 2 degree and geometry 0 when not configured. Null for an empty handle.
COLVARIN_EXPORT TIlluminant* TCMS_GetDefaultIlluminant(const TCMSLibraryPtr& library);
COLVARIN_EXPORT TObserver* TCMS_GetDefaultObserver(const TCMSLibraryPtr& library);
COLVARIN_EXPORT TMeasGeom* TCMS_GetDefaultGeometry(const TCMSLibraryPtr& library);
// A standard illuminant by name ("A", "C", "D50", "D55", "D65", "D75", "F2", "F7", "F11", "E";
// case ignored); null for an unknown name.
COLVARIN_EXPORT TIlluminant* TCMS_GetIlluminant(const TCMSLibraryPtr& library, const char* name);

// The name of an illuminant; "" for null.
COLVARIN_EXPORT const char* TCMS_IllumGetName(const TIlluminant* illuminant);
// The white point X, Y, Z (Y 100) under the 2 degree observer (null: D50). The pointer form
// answers three values valid until the next call on the same thread.
COLVARIN_EXPORT int TCMS_IllumGetXYZ(const TIlluminant* illuminant, double* xyz);
COLVARIN_EXPORT const double* TCMS_IllumGetXYZ(const TIlluminant* illuminant);
