#include <Kindovar/Exception.h>

namespace Ostrane {

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    try {
        return GetDescription();
    } catch (...) {
        return "Ostrane::Exception";
    }
}

} // namespace Ostrane

#include <Kindovar/LocalisableException.h>

namespace Ostrane {
ExceptionParams::~ExceptionParams() = default;
} // namespace Ostrane
