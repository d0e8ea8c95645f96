// The exception of the min-dot chart loader.
#pragma once

#include <string>

#include <Kindovar/Exception.h>
#include <Wardolin/Wardolin_export.h>

namespace Wardolin {

class WARDOLIN_EXPORT WardolinException : public Ostrane::Exception {
public:
    explicit WardolinException(const char* description);
    explicit WardolinException(std::string description);
    WardolinException(const WardolinException&) = default;
    WardolinException(WardolinException&&) = default;
    WardolinException& operator=(const WardolinException&) = default;
    WardolinException& operator=(WardolinException&&) = default;
    ~WardolinException() override;

    const char* GetDescription() const override;
    const char* GetSourceModule() const override; // "Wardolin"
    std::string GetDescriptionString() const override;

private:
    std::string m_description;
};

} // namespace Wardolin
