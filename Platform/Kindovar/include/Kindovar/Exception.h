// The base exception of the libraries that report failures by throwing: a description and
// the name of the module that raised it.
#pragma once

#include <exception>
#include <string>

#include <Kindovar/Kindovar_export.h>

namespace Ostrane {

class KINDOVAR_EXPORT Exception : public std::exception {
public:
    ~Exception() override;
    // The description as a C string, valid as long as the exception lives.
    virtual const char* GetDescription() const = 0;
    // The name of the module that raised the exception.
    virtual const char* GetSourceModule() const = 0;
    // The description as a string.
    virtual std::string GetDescriptionString() const = 0;
    // The description.
    const char* what() const noexcept override;

protected:
    Exception() = default;
    Exception(const Exception&) = default;
    Exception(Exception&&) = default;
    Exception& operator=(const Exception&) = default;
    Exception& operator=(Exception&&) = default;
};

} // namespace Ostrane
