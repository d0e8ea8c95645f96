// The colour kernel: all public headers.
#pragma once

#include <Nucleorin/IllegalCharacters.h>
#include <Nucleorin/MeasurementCondition.h>
#include <Nucleorin/RdbError.h>
#include <Nucleorin/TCacheFile.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TLayoutInfo.h>
#include <Nucleorin/TMeasGeom.h>
#include <Nucleorin/TObj.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>
#include <Nucleorin/fdstream.h>
