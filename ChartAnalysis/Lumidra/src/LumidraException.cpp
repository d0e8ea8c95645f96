#include <Lumidra/LumidraException.h>

#include <utility>

namespace Lumidra {

LumidraException::LumidraException(const char* description) : m_description(description ? description : "") {}
LumidraException::LumidraException(std::string description) : m_description(std::move(description)) {}
LumidraException::~LumidraException() = default;

const char* LumidraException::GetDescription() const { return m_description.c_str(); }
const char* LumidraException::GetSourceModule() const { return "Lumidra"; }
std::string LumidraException::GetDescriptionString() const { return m_description; }

} // namespace Lumidra
