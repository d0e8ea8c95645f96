// A colour process: a device model from device values (library convention, see Processes.h)
// to D50 Lab, with its description.
#pragma once

#include <string>
#include <vector>

#include "ColourMath.h"
#include "ProcessCatalogue.h"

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
std::shared_ptr<TProc> makeMonitorProcess(ProcessDescription description);
std::shared_ptr<TProc> makeInkProcess(ProcessDescription description,
                                      std::vector<std::shared_ptr<const TInk>> inks);

// Device values for a Lab colour by damped Gauss-Newton on the forward model, channels whose
// flag is false held at the paper (1.0). Returns the remaining CIE 1976 difference.
double invertNumerically(const TProc& process, const Triple& lab, const std::vector<bool>& freeChannels,
                         double* device);

} // namespace Colvarin
