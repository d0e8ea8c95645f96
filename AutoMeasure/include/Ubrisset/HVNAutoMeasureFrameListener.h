// What a host of the automatic measuring frame learns of each finished measurement.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/CVCALC_CInk.h>
#include <Ubrisset/Ubrisset_export.h>

namespace Measure {

// Derive from it beside the host's own base class. The frame never deletes its listener, so
// there is no virtual destructor.
class UBRISSET_EXPORT HVNAutoMeasureFrameListener {
public:
    HVNAutoMeasureFrameListener() = default;
    HVNAutoMeasureFrameListener(const HVNAutoMeasureFrameListener&) = default;
    HVNAutoMeasureFrameListener(HVNAutoMeasureFrameListener&&) = default;
    HVNAutoMeasureFrameListener& operator=(const HVNAutoMeasureFrameListener&) = default;
    HVNAutoMeasureFrameListener& operator=(HVNAutoMeasureFrameListener&&) = default;

    // Called on the GUI thread after a measurement was written (inks empty when the write
    // failed), with the file's "TARGET_TYPE" and "FILE_DESCRIPTOR" values. Does nothing here.
    virtual void onMeasurementDone(const std::vector<CorvaneCalculator::CVCALC_CInk>& inks,
                                   const std::string& targetType, const std::string& fileDescriptor);

protected:
    ~HVNAutoMeasureFrameListener() = default;
};

} // namespace Measure
