// The kept monitor processes and the conversions through them.
#include "MonitorProcess.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <Colvarin/Processes.h>

namespace Measure {
namespace {

// Names seldom change (the model's monitor profile, set from the GUI thread): a handful is
// kept, and a library other than the one the processes came from drops them all.
constexpr std::size_t kMaxKeptMonitors = 8;

struct MonitorCache {
    std::mutex mutex; // one conversion at a time: the process is not known to be safe to share
    std::weak_ptr<TCMSLibrary> library;
    std::map<std::string, TProcPtr> processes;
};

// Never destroyed: worker threads may still convert while the process ends.
MonitorCache& monitorCache()
{
    static MonitorCache* k = new MonitorCache;
    return *k;
}

// With k.mutex held: the kept process of that name for library, opened when there is none
// (or reopen is true); null when it does not open.
TProcPtr keptProcess(MonitorCache& k, const TCMSLibraryPtr& library, const std::string& name, bool reopen)
{
    if (!library)
        return TProcPtr();
    if (k.library.lock() != library) {
        k.processes.clear();
        k.library = library;
    }
    const auto found = k.processes.find(name);
    if (found != k.processes.end() && !reopen)
        return found->second;
    TProcPtr process = TCMS_ProcDBNew(library, name.c_str());
    if (!process)
        return TProcPtr();
    if (found == k.processes.end() && k.processes.size() >= kMaxKeptMonitors)
        k.processes.clear();
    k.processes[name] = process;
    return process;
}

} // namespace

bool monitorColour(const TCMSLibraryPtr& library, const std::string& name, const double* lab, double* rgb)
{
    MonitorCache& k = monitorCache();
    std::lock_guard<std::mutex> lock(k.mutex);
    const TProcPtr process = keptProcess(k, library, name, false);
    // A colour outside the monitor's gamut is shown as the closest one it has: a measured patch
    // always has a screen colour, so it never looks like an unmeasured one.
    return process && TCMS_ProcFromLAB(process, true, lab, rgb, nullptr, nullptr, 0, std::vector<bool>(), 1,
                                       nullptr, 0, 0.0, 0, false) == 0;
}

bool reopenMonitorProcess(const TCMSLibraryPtr& library, const std::string& name)
{
    MonitorCache& k = monitorCache();
    std::lock_guard<std::mutex> lock(k.mutex);
    return keptProcess(k, library, name, true) != nullptr;
}

} // namespace Measure
