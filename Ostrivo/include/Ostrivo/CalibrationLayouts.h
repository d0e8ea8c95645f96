// The calibration layouts that come with the system: the resource file "calib.res" of the
// colour-management area "cmn", one topic per layout, read into read-only layouts.
//
// Keys of a topic (numbers in percent of ink, turned into fractions 1.0 none, 0.0 full ink):
//   VERSION (2), GUINAME, AUTOGENERATE with NRROWS, NRCOLS, NRPAGES, PATCHWIDTH, PATCHHEIGHT,
//   PATCHGAPWIDTH, PATCHGAPHEIGHT, AUTO, NRSPA, COLMOD, NRDEV, INKSET, PDFFILE1.., TYPE1..,
//   HEIGHT, WIDTH, HIRES, SPECTRO, MEASMODE, NRPATCHES with COORD0.., GRADSTEPS0..;
//   one series: NRSTEPS, NRRESOL (one count per K step), STEPSK (one K value per K step),
//   STEPS0.. (step k's values, as many as its count);
//   NRSERIES series: KEY1.., NRSTEPS1.., NRRESOL1.., STEPSK1.., STEPS<k>NR<s>.
// Bounds: NRDEV 1 to 15; NRSPA, NRPATCHES and the patches a series generates at most 65,536.
// A part beyond them, or one whose keys are missing, is dropped as a missing key is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Colvarin/Types.h>
#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/TLayout.h>

class TCacheFile;

namespace Ostrivo {

// The next topic of an open calibration file as a layout (first non-zero starts the walk);
// null when there is no further topic. pdfFolder: the folder of the printable files.
// versionFound (may be null) is set to 1 when the topic has a "VERSION" key.
OSTRIVO_EXPORT std::shared_ptr<TLayout> ReadResourceLayout(TCacheFile& file, int first,
                                                           const std::string& pdfFolder, int* versionFound);

// Every topic of the file at path, appended to layouts in topic order. 0, or -1 when the file
// does not open (nothing is appended). calibResVersion (may be null) is set to 1 when a topic
// has a "VERSION" key and left alone otherwise.
OSTRIVO_EXPORT int ReadCalibrationLayouts(const char* path, const std::string& pdfFolder,
                                          std::vector<std::shared_ptr<TLayout>>& layouts, int* calibResVersion);

// The same for the library's "calib.res" (found in the area "cmn"), with the read-only "tim"
// folder as the printable-file folder. -1 when the file is not found or does not open.
OSTRIVO_EXPORT int ReadCalibrationLayouts(const TCMSLibraryPtr& library,
                                          std::vector<std::shared_ptr<TLayout>>& layouts, int* calibResVersion);

} // namespace Ostrivo
