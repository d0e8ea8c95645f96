#include <Wardolin/WardolinException.h>

#include <utility>

namespace Wardolin {

WardolinException::WardolinException(const char* description) : m_description(description ? description : "") {}
WardolinException::WardolinException(std::string description) : m_description(std::move(description)) {}
WardolinException::~WardolinException() = default;

const char* WardolinException::GetDescription() const { return m_description.c_str(); }
const char* WardolinException::GetSourceModule() const { return "Wardolin"; }
std::string WardolinException::GetDescriptionString() const { return m_description; }

} // namespace Wardolin
