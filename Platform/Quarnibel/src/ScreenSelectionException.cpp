#include <Quarnibel/ScreenSelectionException.h>

#include <utility>

namespace Halvic {

ScreenSelectionException::ScreenSelectionException(std::string message, std::string description)
    : m_message(std::move(message)), m_description(std::move(description))
{
}

ScreenSelectionException::ScreenSelectionException(const ScreenSelectionException&) = default;
ScreenSelectionException::ScreenSelectionException(ScreenSelectionException&&) noexcept = default;
ScreenSelectionException& ScreenSelectionException::operator=(const ScreenSelectionException&) = default;
ScreenSelectionException& ScreenSelectionException::operator=(ScreenSelectionException&&) noexcept = default;
ScreenSelectionException::~ScreenSelectionException() = default;

}  // namespace Halvic
