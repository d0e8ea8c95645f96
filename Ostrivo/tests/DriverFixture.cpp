#include "DriverFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <boost/thread/thread.hpp>
#include <dlfcn.h>

#include <Rebbelon/Rebbelon.h>
#include <TestSupport/HangDeadline.h>

#include "DriverHooks.h"

namespace OstrivoTest {

TestSdkModule::TestSdkModule(const char* file, const char* folder)
{
    const std::string path = (std::filesystem::path(folder) / file).string();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        ADD_FAILURE() << dlerror();
}

TestSdkModule::~TestSdkModule()
{
    if (m_handle)
        dlclose(m_handle);
}

void* TestSdkModule::Symbol(const char* name) const
{
    void* symbol = m_handle ? dlsym(m_handle, name) : nullptr;
    if (!symbol)
        throw std::runtime_error(std::string("no state function ") + name);
    return symbol;
}

void MessageLog::Attach(TSpectrophotometer& driver)
{
    m_connection = driver.signalMessage.connect([this, &driver](Ostrivo::MIFMessage kind, std::string text,
                                                                bool waiting) {
        const Emitted emitted{kind, text, waiting};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_list.push_back(emitted);
        }
        if (react)
            react(driver, emitted);
    });
}

std::vector<Emitted> MessageLog::All()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_list;
}

std::vector<std::string> MessageLog::Errors()
{
    std::vector<std::string> texts;
    for (const Emitted& emitted : All())
        if (emitted.kind == Ostrivo::MIFMessageError)
            texts.push_back(emitted.text);
    return texts;
}

AsyncCall::AsyncCall(std::function<int()> call)
    : m_thread([this, call] {
          const int result = call();
          std::lock_guard<std::mutex> lock(m_mutex);
          m_result = result;
          m_finished = true;
          m_done.notify_all();
      })
{
}

AsyncCall::~AsyncCall()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool AsyncCall::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_done.wait_for(lock, TestSupport::kHangDeadline, [this] { return m_finished; });
}

std::mutex DriverTest::s_mutex;
std::condition_variable DriverTest::s_paused;
std::vector<std::pair<int, bool>> DriverTest::s_pauses;
std::vector<std::string> DriverTest::s_debug;
std::vector<std::string> DriverTest::s_errors;
std::atomic<int> DriverTest::s_beeps{0};

void DriverTest::SetUp()
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_pauses.clear();
        s_debug.clear();
        s_errors.clear();
    }
    s_beeps = 0;
    UseSdkFolder(OSTRIVO_TEST_SDK_DIR);
    // Pauses are counted, not slept; an interruptible one stays an interruption point.
    Ostrivo::SetPauseHook([](int milliseconds, bool interruptible) {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_pauses.emplace_back(milliseconds, interruptible);
        }
        s_paused.notify_all();
        if (interruptible)
            boost::this_thread::sleep(boost::posix_time::milliseconds(1));
    });
    Ostrivo::SetBeepHook([](int, int) { ++s_beeps; });
    dbg_set_sink(
        [](const char* text, void*) {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_debug.emplace_back(text);
        },
        nullptr);
    error_set_handler(
        [](const char* file, int line, const char* message, void*) {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_errors.push_back(std::string(file) + "(" + std::to_string(line) + "): " + message);
        },
        nullptr);
}

void DriverTest::TearDown()
{
    Ostrivo::SetPauseHook({});
    Ostrivo::SetBeepHook({});
    dbg_set_sink(nullptr, nullptr);
    error_set_handler(nullptr, nullptr);
    unsetenv("OSTRIVO_SDK_DIR");
}

void DriverTest::UseSdkFolder(const std::string& folder) { setenv("OSTRIVO_SDK_DIR", folder.c_str(), 1); }

std::vector<std::pair<int, bool>> DriverTest::Pauses()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_pauses;
}

bool DriverTest::WaitForPauses(std::size_t count)
{
    std::unique_lock<std::mutex> lock(s_mutex);
    return s_paused.wait_for(lock, TestSupport::kHangDeadline, [count] { return s_pauses.size() >= count; });
}

std::vector<std::string> DriverTest::DebugLines()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_debug;
}

std::vector<std::string> DriverTest::ErrorLines()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_errors;
}

} // namespace OstrivoTest
