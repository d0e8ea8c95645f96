// CGATS helpers over the colour kernel's chart class: recognising the inks of a chart, sample
// lists, spectra, and the colour a process prints as a kernel measurement.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <Colvarin/Types.h>

class TCgats;
class TOneMeasurement;

// The database inks of a chart, one per channel in channel order, or none when not every
// channel is recognised. Tried in this order: the chart's ink set (0 to 24, not the custom
// set); its channel descriptions ("book/ink" or an ink name); CMYK fields (the process
// inks); with bySolids, the colour of each channel's first solid patch (above 99.5 % in that
// channel, below 0.5 % in all others) matched against the database.
COLVARIN_EXPORT std::vector<TInkPtr> TCMS_CGATSGetInks(const TCMSLibraryPtr& library, const TCgats* chart,
                                                       bool bySolids);
COLVARIN_EXPORT std::vector<TInkPtr> TCMS_CGATSGetInks(const TCMSLibraryPtr& library, const TCgats& chart,
                                                       bool bySolids);

// The samples of set 0, one list per sample in chart order, one value per channel: the process
// colours, or the spot colours when there are none, each as 1 - percent / 100 (1 paper, 0 the
// full tone). Empty without patches.
COLVARIN_EXPORT std::vector<std::vector<double>> TCMS_CGATSGetSampleList(const TCgats* chart);
// The spectrum of every sample of set 0 in chart order; waveLengths receives the wavelengths.
// Empty when the chart has no spectra.
COLVARIN_EXPORT std::vector<std::vector<double>> TCMS_CGATSGetSpectra(const TCgats* chart,
                                                                      std::vector<double>& waveLengths);

// The colour that a process prints for device values (library convention). labOnly: a Lab
// measurement; otherwise a reflection spectrum of that colour (smooth, as the kernel makes
// them). Null when the values cannot be converted.
COLVARIN_EXPORT std::shared_ptr<TOneMeasurement> TCMS_ProcToMeasurement(const TProcPtr& process,
                                                                        const double* device, bool labOnly);

// Saves a chart as CGATS text under path through a temporary file in the same folder and a
// rename, so that a failed save leaves an existing file as it was. TCMS::kOk on success;
// otherwise the error code, and the reason (cut to fit, always terminated) in error when the
// caller gives a buffer (error may be null or errorSize 0).
COLVARIN_EXPORT int TCMS_CGATSSave(const TCgats* chart, const char* path, char* error, std::size_t errorSize);
