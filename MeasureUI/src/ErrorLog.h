// The library's one error channel: a line on the error stream of the process error log.
#pragma once

#include <string>

namespace Measure {

void logError(const std::string& line);

} // namespace Measure
