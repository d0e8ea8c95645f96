// Throws an XJ_ECIP3Exception recording the converter's source file and the given line.
#pragma once

#include <string>

namespace Plorvex {

[[noreturn]] void ThrowCIP3(const std::string& message, int line);

} // namespace Plorvex
