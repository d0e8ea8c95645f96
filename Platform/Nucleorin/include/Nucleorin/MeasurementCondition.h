// Measurement conditions of ISO 13655: the illumination of a reading (M0 to M3), or none set.
#pragma once

namespace TCMS {

enum MeasurementCondition : int {
    MeasurementConditionNone = -1,
    MeasurementConditionM0 = 0, // illuminant A (no UV control)
    MeasurementConditionM1 = 1, // D50, optical brighteners excited as in D50
    MeasurementConditionM2 = 2, // UV excluded
    MeasurementConditionM3 = 3  // polarised, UV excluded
};

// True for the four conditions M0 to M3 (not for MeasurementConditionNone or other values).
constexpr bool IsMeasurementCondition(int value)
{
    return value >= MeasurementConditionM0 && value <= MeasurementConditionM3;
}

} // namespace TCMS
