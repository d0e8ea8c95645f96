// The log file of an error handler, read back by tests of the lines the library writes there.
#pragma once

#include <cstddef>
#include <string>

#include <Brimtal/CErrorHandler.h>
#include <TestSupport/TempDir.h>

namespace BrimtalTest {

// Switches the handler's log on in a folder of its own while the object lives, and makes the
// handler this thread's log target (the receiver of the diagnostics of objects without a handler).
class HandlerLog {
public:
    explicit HandlerLog(CorvaneCalculator::CErrorHandler& handler);
    ~HandlerLog();
    HandlerLog(const HandlerLog&) = delete;
    HandlerLog& operator=(const HandlerLog&) = delete;
    // What was logged after the note that opens the file.
    std::string text() const;
    // The entries logged since the last call, one after the other as lines (the blank line that
    // opens each entry left out): the form a caller that printed them would have seen.
    std::string take();

private:
    CorvaneCalculator::CErrorHandler& m_handler;
    CorvaneCalculator::CErrorHandler* m_previousTarget;
    TestSupport::TempDir m_dir;
    std::size_t m_taken = 0;
};

} // namespace BrimtalTest
