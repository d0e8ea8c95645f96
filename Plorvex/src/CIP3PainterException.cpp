// The CIP3 painter's exception.
#include <Plorvex/CIP3PainterException.h>

namespace RasterOutput {

CIP3PainterException::CIP3PainterException(std::string message, int code) : m_code(code), m_message(std::move(message))
{
}
CIP3PainterException::~CIP3PainterException() = default;
const char* CIP3PainterException::GetDescription() const { return m_message.c_str(); }
const char* CIP3PainterException::GetSourceModule() const { return "CIP3Painter"; }
std::string CIP3PainterException::GetDescriptionString() const { return m_message; }

} // namespace RasterOutput
