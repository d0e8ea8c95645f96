// The exception of the measurements table.
#pragma once

#include <string>

#include <Kindovar/Exception.h>
#include <Lumidra/Lumidra_export.h>

namespace Lumidra {

class LUMIDRA_EXPORT LumidraException : public Ostrane::Exception {
public:
    explicit LumidraException(const char* description);
    explicit LumidraException(std::string description);
    LumidraException(const LumidraException&) = default;
    LumidraException(LumidraException&&) = default;
    LumidraException& operator=(const LumidraException&) = default;
    LumidraException& operator=(LumidraException&&) = default;
    ~LumidraException() override;

    const char* GetDescription() const override;
    const char* GetSourceModule() const override; // "Lumidra"
    std::string GetDescriptionString() const override;

private:
    std::string m_description;
};

} // namespace Lumidra
