// The log file of an error handler, read back by tests.
#include "HandlerLog.h"

#include <algorithm>
#include <filesystem>

#include <TestSupport/Files.h>

#include "Diagnostics.h"

namespace BrimtalTest {

namespace {
const char* const kName = "tested";
}

HandlerLog::HandlerLog(CorvaneCalculator::CErrorHandler& handler)
    : m_handler(handler), m_previousTarget(CorvaneCalculator::threadLogTarget())
{
    m_handler.SetLogFile(m_dir.path().string().c_str(), kName);
    CorvaneCalculator::threadLogTarget() = &m_handler;
}

HandlerLog::~HandlerLog()
{
    CorvaneCalculator::threadLogTarget() = m_previousTarget;
    m_handler.SetLogFile(nullptr, nullptr);
}

std::string HandlerLog::text() const
{
    const std::string& file = m_handler.GetLogFile();
    if (!std::filesystem::exists(file))
        return std::string();
    std::string text = TestSupport::readFile(file);
    const std::string note = "\nLogging to file " + m_dir.path().string() + "/" + kName + "\n";
    if (text.compare(0, note.size(), note) == 0)
        text.erase(0, note.size());
    return text;
}

std::string HandlerLog::take()
{
    const std::string all = text();
    std::string entries = all.substr(std::min(m_taken, all.size()));
    m_taken = all.size();
    std::string lines;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!(entries[i] == '\n' && (i == 0 || entries[i - 1] == '\n')))
            lines += entries[i];
    return lines;
}

} // namespace BrimtalTest
