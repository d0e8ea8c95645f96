// The clock that names measurement files and log files.
#include <HalvornCore/HVN_Clock.h>

#include <mutex>

namespace Halvic {
namespace {

std::mutex clockMutex;
std::function<std::time_t()>& clockFunction()
{
    static std::function<std::time_t()> clock;
    return clock;
}

}  // namespace

std::time_t currentTime()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    if (clockFunction())
        return clockFunction()();
    return std::time(nullptr);
}

void setClock(std::function<std::time_t()> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    clockFunction() = std::move(clock);
}

}  // namespace Halvic
