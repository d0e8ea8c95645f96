// A CMS root with its "w" area and an open session for the press database tests, and a clock
// and a wait that the tests drive by hand.
#pragma once

#include "FileFunctions.h"
#include "PressIOTiming.h"
#include "Session.h"

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

namespace QuentaroTest {

// Makes the next temporary folder under base, when base is a writable folder, for as long as it
// lives; tests of hundreds of saves put their database in memory (/dev/shm), where the sync of
// each save costs nothing.
class TemporaryBase {
public:
    explicit TemporaryBase(const char* base)
    {
        if (!base || access(base, W_OK) != 0)
            return;
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        m_set = setenv("TMPDIR", base, 1) == 0;
    }
    void Restore()
    {
        if (!m_set)
            return;
        m_old ? setenv("TMPDIR", m_old->c_str(), 1) : unsetenv("TMPDIR");
        m_set = false;
    }
    ~TemporaryBase() { Restore(); }

private:
    bool m_set = false;
    std::optional<std::string> m_old;
};

struct PressRoot {
    // base: where to make the folder instead of the temporary folder (null: the temporary folder).
    explicit PressRoot(const char* base = nullptr) : m_base(base)
    {
        m_base.Restore();
        std::filesystem::create_directories(dir / "cms" / "w");
        root = (dir / "cms").string();
        work = Quentic::WorkFolder(root);
        log = Quentic::OpenSession(root);
    }
    ~PressRoot() { Quentic::CloseSession(log); }
    PressRoot(const PressRoot&) = delete;
    PressRoot& operator=(const PressRoot&) = delete;

    std::string Log() const { return TestSupport::readFile(work + "/pressinfo.log"); }
    std::string Database() const { return work + "/pressinfo.dat"; }

private:
    TemporaryBase m_base;

public:
    TestSupport::TempDir dir;
    std::string root;
    std::string work;
    int log = -1;
};

// A monotonic clock that moves only when told, and a wait that only counts and calls a hook.
struct ManualTiming {
    Quentic::PressIOTiming::Clock::time_point now{};
    int nowCalls = 0;
    int waits = 0;
    std::function<void(int wait)> onWait;

    Quentic::PressIOTiming Timing()
    {
        Quentic::PressIOTiming timing;
        timing.now = [this] {
            ++nowCalls;
            return now;
        };
        timing.wait = [this](std::chrono::milliseconds) {
            ++waits;
            if (onWait)
                onWait(waits);
        };
        return timing;
    }
};

inline std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The lines of a log, each ending with its text.
inline std::vector<std::string> LogLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace QuentaroTest
