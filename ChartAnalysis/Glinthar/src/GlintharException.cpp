#include <Glinthar/GlintharException.h>

#include <utility>

namespace Glinthar {

GlintharException::GlintharException(const char* description) : m_description(description ? description : "") {}
GlintharException::GlintharException(std::string description) : m_description(std::move(description)) {}
GlintharException::~GlintharException() = default;

const char* GlintharException::GetDescription() const { return m_description.c_str(); }
const char* GlintharException::GetSourceModule() const { return "Glinthar"; }
std::string GlintharException::GetDescriptionString() const { return m_description; }

} // namespace Glinthar
