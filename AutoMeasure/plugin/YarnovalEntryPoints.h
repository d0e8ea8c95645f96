// The six entry points of the press-measuring plug-in, exported as C++ functions (the host
// resolves them by their decorated names, which carry the argument and result types).
#pragma once

#include <string>
#include <vector>

#include <Ubrisset/CVMeasureFrameResultType.h>

#define YARNOVAL_ENTRY __attribute__((visibility("default")))

// curveSet: a CorvaneCalculator::CVCALC_CCVCurveSet*, measurement: a
// CorvaneCalculator::CVCALC_CMeasurement*; fileName null for the measuring window.
YARNOVAL_ENTRY Measure::CVMeasureFrameResultType TQLMEAS_Init(void* curveSet, void* measurement, const char* fileName);
YARNOVAL_ENTRY Measure::CVMeasureFrameResultType TQLMEAS_startMeasurement(void* curveSet, void* measurement);
YARNOVAL_ENTRY Measure::CVMeasureFrameResultType TQLMEAS_showMeasurement(void* curveSet, void* measurement,
                                                                         const char* fileName);
// Non-zero: runs the event loop until it ends; zero: processes the pending events once.
YARNOVAL_ENTRY Measure::CVMeasureFrameResultType TQLMEAS_DoQTEvents(int block);
YARNOVAL_ENTRY Measure::CVMeasureFrameResultType TQLMEAS_GetMeasurementResult(std::vector<std::string>& files);
YARNOVAL_ENTRY void TQLMEAS_End();
