// The exception of the raster output framework: a message from the framework itself.
#pragma once

#include <string>

#include <Kindovar/Exception.h>
#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class PLORVEX_EXPORT Exception : public Ostrane::Exception {
public:
    explicit Exception(std::string message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    const char* GetDescription() const override;
    // "Raster Ouptput framework", as the hosts have always matched it.
    const char* GetSourceModule() const override;
    std::string GetDescriptionString() const override;

private:
    std::string m_message;
};

} // namespace RasterOutput
