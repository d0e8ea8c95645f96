// The program's exceptions: a failed record or curve-set operation, and a failed start.
#pragma once

#include <string>

namespace Halvic {

// A message key (looked up unchanged, usually without the "hvn." prefix) and a detail text
// (shown unchanged). Thrown by value and shown by the catching page with showErrorMessage.
class HVN_Exception {
public:
    HVN_Exception(std::string messageKey, std::string detail)
        : m_message(std::move(messageKey)), m_detail(std::move(detail)) {}

    const std::string& getMessage() const { return m_message; }
    const std::string& getDetail() const { return m_detail; }

private:
    std::string m_message;
    std::string m_detail;
};

// A service the program cannot run without is missing. The user has already been shown the
// box; main tears down in order and returns exitCode.
class HVN_StartupFailure {
public:
    explicit HVN_StartupFailure(std::string reason, int exitCode = 1)
        : m_reason(std::move(reason)), m_exitCode(exitCode) {}

    const std::string& reason() const { return m_reason; }
    int exitCode() const { return m_exitCode; }

private:
    std::string m_reason;
    int m_exitCode;
};

}  // namespace Halvic
