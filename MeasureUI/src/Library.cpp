// Start count and kept colour library of the process; the queued types are registered once.
#include "Ivrolek/Library.h"

#include <cstring>
#include <mutex>
#include <string>

#include <QMetaType>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>

#include "Ivrolek/Measurement.h"
#include "Ivrolek/Meter.h"

namespace Measure {
namespace {

struct StartState {
    std::mutex mutex; // GetCMSLib is read from worker threads while the GUI thread starts or ends
    int count = 0;
    std::shared_ptr<TCMSLibrary> library;
};

StartState& state()
{
    static StartState s;
    return s;
}

void registerQueuedTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<std::string>("std::string");
        qRegisterMetaType<Measure::Measurement>("Measure::Measurement");
    });
}

bool sameRoot(const std::shared_ptr<TCMSLibrary>& a, const std::shared_ptr<TCMSLibrary>& b)
{
    return std::string(TCMS_GetRoot(a)) == std::string(TCMS_GetRoot(b));
}

} // namespace

int initialize(std::shared_ptr<TCMSLibrary> library)
{
    registerQueuedTypes();
    StartState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.count > 0) {
        if (!sameRoot(s.library, library))
            return -1;
        ++s.count;
        return 0;
    }
    if (TCMS_MeasureInit(library) != 0)
        return -1;
    s.count = 1;
    s.library = std::move(library);
    return 0;
}

int finalize()
{
    // Every end deletes the meter, before the instrument library ends: its destructor stops a
    // measuring run and deletes the instrument through that library.
    Meter::finalize();
    StartState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.count <= 0)
        return -1;
    if (--s.count == 0) {
        TCMS_MeasureEnd();
        s.library.reset();
    }
    return 0;
}

std::shared_ptr<TCMSLibrary> GetCMSLib()
{
    StartState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.library;
}

} // namespace Measure
