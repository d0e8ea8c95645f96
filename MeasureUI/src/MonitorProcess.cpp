// Opening the monitor process.
#include "MonitorProcess.h"

#include <Colvarin/Processes.h>

namespace Measure {

TProcPtr monitorProcess(const TCMSLibraryPtr& library, const std::string& name)
{
    if (!library)
        return TProcPtr();
    return TCMS_ProcDBNew(library, name.c_str());
}

} // namespace Measure
