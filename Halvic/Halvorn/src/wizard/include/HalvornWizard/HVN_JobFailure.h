// How a wizard job's failure reaches its page: the key of the box and its detail.
#pragma once

#include <functional>
#include <string>

namespace Halvic {

// Runs the work. Empty when it succeeded; an HVN_Exception gives "hvn." + its key with its detail,
// anything else the fallback key with "unknown exception".
std::string jobFailureKey(const std::function<void()>& work, std::string& detail, const std::string& fallbackKey);

}  // namespace Halvic
