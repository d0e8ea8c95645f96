// Test fixture of the instrument drivers: the test SDK folder, counting pause and tone hooks,
// captured debug and error lines, and the messages a driver emits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include <Ostrivo/TSpectrophotometer.h>

namespace OstrivoTest {

// A test SDK module, opened by the path the drivers load, and its state function.
class TestSdkModule {
public:
    explicit TestSdkModule(const char* file, const char* folder = OSTRIVO_TEST_SDK_DIR);
    ~TestSdkModule();
    template <typename T> T* State(const char* function) const
    {
        using Fn = T* (*)();
        return reinterpret_cast<Fn>(Symbol(function))();
    }

private:
    void* Symbol(const char* name) const;
    void* m_handle = nullptr;
};

struct Emitted {
    Ostrivo::MIFMessage kind;
    std::string text;
    bool waiting;
};

// The messages of one driver; an optional reaction runs inside the signal.
class MessageLog {
public:
    void Attach(TSpectrophotometer& driver);
    std::vector<Emitted> All();
    // Texts of the kind-0 messages.
    std::vector<std::string> Errors();
    std::function<void(TSpectrophotometer&, const Emitted&)> react;

private:
    std::mutex m_mutex;
    std::vector<Emitted> m_list;
    boost::signals2::scoped_connection m_connection;
};

// Runs a call on its own thread; Wait gives up after the tests' hang deadline.
class AsyncCall {
public:
    explicit AsyncCall(std::function<int()> call);
    ~AsyncCall();
    bool Wait();
    int Result() const { return m_result; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    int m_result = 0;
    std::thread m_thread;
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the drivers at another SDK folder.
    static void UseSdkFolder(const std::string& folder);

    std::vector<std::pair<int, bool>> Pauses();
    // Waits (at most the tests' hang deadline) until count pauses were asked of the hook.
    bool WaitForPauses(std::size_t count);
    std::vector<std::string> DebugLines();
    std::vector<std::string> ErrorLines();
    int Beeps() const { return s_beeps; }

    static std::mutex s_mutex;
    static std::condition_variable s_paused;
    static std::vector<std::pair<int, bool>> s_pauses;
    static std::vector<std::string> s_debug;
    static std::vector<std::string> s_errors;
    static std::atomic<int> s_beeps;
};

} // namespace OstrivoTest
