// The framework's exception.
#include <Plorvex/RasterOutputException.h>

namespace RasterOutput {

Exception::Exception(std::string message) : m_message(std::move(message)) {}
Exception::~Exception() = default;
const char* Exception::GetDescription() const { return m_message.c_str(); }
const char* Exception::GetSourceModule() const { return "Raster Ouptput framework"; }
std::string Exception::GetDescriptionString() const { return m_message; }

} // namespace RasterOutput
