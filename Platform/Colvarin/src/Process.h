// A colour process: a device model from device values (library convention, see Processes.h)
// to D50 Lab, with its description.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ColourMath.h"
#include "ProcessCatalogue.h"

class TProcFileData;

class TProc {
public:
    explicit TProc(Colvarin::ProcessDescription description) : m_description(std::move(description)) {}
    virtual ~TProc() = default;
    TProc(const TProc&) = delete;
    TProc& operator=(const TProc&) = delete;

    const Colvarin::ProcessDescription& description() const { return m_description; }
    Colvarin::ProcessDescription& description() { return m_description; }
    virtual int channels() const = 0;

    // count colours; false when the model cannot convert.
    virtual bool toLab(const double* device, double* lab, int count) const = 0;
    // A direct inverse (an ICC B2A table) when the process has one and every channel is free;
    // false sends the caller to the numerical inverse.
    virtual bool fromLabDirect(const double* lab, double* device, int count) const { return false; }

    // ICC processes: the grid points per input channel of the A2B0 (a2b true) or B2A0 table's
    // colour lookup; 0 when the profile has no such table.
    virtual int gridPoints(bool a2b) const { return 0; }
    // Whether v may stand in a device channel of this process.
    virtual bool deviceInRange(double v) const { return v >= 0.0 && v <= 1.0; }
    // When set, colours go to device values through the profile's own inverse table alone.
    bool forceB2A = false;
    // The characterisation data the process was made from, when it was.
    std::shared_ptr<const TProcFileData> fileData;
    // ICC processes: the whole profile; null for other processes.
    virtual const std::vector<unsigned char>* iccProfile() const { return nullptr; }

    // ICC processes: the profile handle's header data; false for other processes.
    virtual bool iccHeader(char* creator, char* version, char* profileClass, char* colorSpace,
                           char* connectionSpace, char* cmm, unsigned int* date) const
    {
        return false;
    }

private:
    Colvarin::ProcessDescription m_description;
};

namespace Colvarin {

// Makes the process of a description (kind ICC, Lab, monitor); null with the last error set.
std::shared_ptr<TProc> makeIccProcess(ProcessDescription description, const void* data, std::size_t size);
std::shared_ptr<TProc> makeLabProcess(ProcessDescription description);
// The Lab process on a white: device values are L*, a*, b* relative to whiteXYZ (Y 100).
std::shared_ptr<TProc> makeWhiteLabProcess(ProcessDescription description, const Triple& whiteXYZ);
// A process made from a measured chart and stored: its grid from the description's data.
std::shared_ptr<TProc> makeMeasuredProcess(ProcessDescription description);
// The monitor process when name is "calibrator" (ASCII case ignored), else null with the last
// error left as it is.
std::shared_ptr<TProc> calibratorProcess(const TCMSLibraryPtr& library, const char* name);
// The white a process's colours refer to: a white Lab process's own, else D50.
Triple processWhite(const TProc& process);
std::shared_ptr<TProc> makeMonitorProcess(ProcessDescription description);
std::shared_ptr<TProc> makeInkProcess(ProcessDescription description,
                                      std::vector<std::shared_ptr<const TInk>> inks);

// Device values for a Lab colour by damped Gauss-Newton on the forward model, channels whose
// flag is false held at the paper (1.0). Returns the remaining CIE 1976 difference.
double invertNumerically(const TProc& process, const Triple& lab, const std::vector<bool>& freeChannels,
                         double* device);

} // namespace Colvarin
