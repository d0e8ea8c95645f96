// The arithmetic grammar of the number fields, over a stack of double or int.
#pragma once

#include <boost/optional.hpp>

#include <string>

namespace Tessary {

// The value of the whole text as one expression, or nothing.
boost::optional<double> EvaluateDouble(const std::string& text);
boost::optional<int> EvaluateInteger(const std::string& text);

}  // namespace Tessary
