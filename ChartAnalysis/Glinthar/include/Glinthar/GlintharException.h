// The exception of the min-dot analyser.
#pragma once

#include <string>

#include <Glinthar/Glinthar_export.h>
#include <Kindovar/Exception.h>

namespace Glinthar {

class GLINTHAR_EXPORT GlintharException : public Ostrane::Exception {
public:
    explicit GlintharException(const char* description);
    explicit GlintharException(std::string description);
    GlintharException(const GlintharException&) = default;
    GlintharException(GlintharException&&) = default;
    GlintharException& operator=(const GlintharException&) = default;
    GlintharException& operator=(GlintharException&&) = default;
    ~GlintharException() override;

    const char* GetDescription() const override;
    const char* GetSourceModule() const override; // "Glinthar"
    std::string GetDescriptionString() const override;

private:
    std::string m_description;
};

} // namespace Glinthar
