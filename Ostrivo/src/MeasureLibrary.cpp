// Start, end and reload of the library's layout state, counted over nested starts.
#include <Ostrivo/LayoutFunctions.h>

#include "LayoutState.h"

namespace {
int gUseCount = 0;
}

int TCMS_MeasureInit(std::shared_ptr<TCMSLibrary> library)
{
    try {
        if (gUseCount > 0) {
            ++gUseCount;
            return 0;
        }
        // A store that cannot open leaves the library stopped and counts nothing.
        if (Ostrivo::OpenLayoutState(library) != 0)
            return -1;
        gUseCount = 1;
        return 0;
    } catch (...) {
        Ostrivo::CloseLayoutState();
        return -1;
    }
}

int TCMS_MeasureEnd()
{
    if (gUseCount > 1) {
        --gUseCount;
        return 0;
    }
    try {
        Ostrivo::CloseLayoutState();
    } catch (...) {
    }
    gUseCount = 0;
    return 0;
}

void TCMS_MeasureSynchronize()
{
    try {
        const TCMSLibraryPtr library = Ostrivo::LayoutStateLibrary();
        if (gUseCount <= 0 || !library)
            return;
        Ostrivo::CloseLayoutState();
        if (Ostrivo::OpenLayoutState(library) != 0)
            gUseCount = 0; // the installation lost its calibration layouts: stopped
    } catch (...) {
        Ostrivo::CloseLayoutState();
        gUseCount = 0;
    }
}
