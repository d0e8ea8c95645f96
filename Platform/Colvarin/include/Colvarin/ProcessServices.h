// Process calls in the forms the measuring libraries use: the Lab process on a white, colours
// relative to the paper, conversions from XYZ with the colour reached, unique process names,
// and the ICC tables (forced inverse direction, grid points).
#pragma once

#include <string>

#include <Colvarin/Processes.h>

// The Lab process whose device values are L*, a*, b* themselves (not scaled to 0..1),
// relative to the white of CIE daylight at the correlated colour temperature (kelvin, 4000 to
// 25000; CIE 15 daylight locus, Y 100). 5000.0 gives the near-D50 white the listings use.
// Empty for a temperature outside that range.
COLVARIN_EXPORT TProcPtr TCMS_ProcLabNew(const TCMSLibraryPtr& library, double temperature);
// The white (X, Y, Z with Y 100) a process's colours refer to: a white Lab process's own, D50
// for every other process. 0 on success.
COLVARIN_EXPORT int TCMS_ProcGetWhitePoint(const TProcPtr& process, double* xyz);

// Device values to Lab (count colours). paperRelative false: the colours as printed (the
// plain form); true: print processes give them relative to their paper, whose XYZ is scaled
// to the D50 white (the paper becomes L* 100, a* = b* = 0); other processes are unchanged.
COLVARIN_EXPORT int TCMS_ProcToLAB(const TProcPtr& process, bool paperRelative, const double* device,
                                   double* lab, TIlluminant* illuminant, int count);

// XYZ (Y 100 for the perfect white) to device values (count colours, out-of-gamut colours
// clipped to the nearest one).
//   xyzOut      may be null; receives the XYZ the device values give (3 per colour)
//   resolution  not used (0)
//   progress    may be null; non-zero from it cancels
COLVARIN_EXPORT int TCMS_ProcFromXYZ(const TProcPtr& process, const double* xyz, double* device,
                                     TIlluminant* illuminant, double* xyzOut, int resolution, int count,
                                     TCMS_ProgressCallback progress);

// base when no catalogued process has that name (ASCII case ignored), else base followed by
// "_" and the smallest number from 1 that makes it unique. Empty for an empty handle.
COLVARIN_EXPORT std::string TCMS_ProcGetUniqueName(const TCMSLibraryPtr& library, const char* base);

// ICC processes: force the conversions from colour to go through the profile's inverse table
// alone (no numerical refinement), or stop forcing. 0, or kErrArgument for another process.
COLVARIN_EXPORT int TCMS_ProcICCSetForceB2A(const TProcPtr& process, bool force);
// Grid points per input channel of the colour lookup of the A2B0 and B2A0 tables; 0 when the
// profile has no such table, kErrArgument for another process.
COLVARIN_EXPORT int TCMS_ProcICCGetNrOfGridPointsA2B(const TProcPtr& process);
COLVARIN_EXPORT int TCMS_ProcICCGetNrOfGridPointsB2A(const TProcPtr& process);
