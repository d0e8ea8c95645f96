// The colour-management layer: all public headers.
#pragma once

#include <Colvarin/CacheFiles.h>
#include <Colvarin/Cgats.h>
#include <Colvarin/CgatsDuplicates.h>
#include <Colvarin/ColourTransforms.h>
#include <Colvarin/Illuminants.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>
#include <Colvarin/Library.h>
#include <Colvarin/MeasurementFiles.h>
#include <Colvarin/Paths.h>
#include <Colvarin/ProcFileData.h>
#include <Colvarin/ProcessServices.h>
#include <Colvarin/Processes.h>
#include <Colvarin/Types.h>
