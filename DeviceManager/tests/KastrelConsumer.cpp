// A caller that knows only the exported header: adds a device with an item, saves, reloads
// and reads it back in both storage forms. Arguments: data root, writable root. Exit 0 on success.
#include <Colvarin/Library.h>
#include <Kastrel/Kastrel.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    TCMSLibraryPtr library = TCMS_Init(argv[1], argv[2], nullptr, true, false);
    if (!library) return 3;
    for (TDM::IOMode mode : {TDM::kIOText, TDM::kIOXML}) {
        void* handle = TDM_Init(library, mode);
        if (!handle || TDM_AddStation(handle, "consumer") != 0) return 4;
        const int station = TDM_GetStationID(handle, "consumer");
        const int device = TDM_GetUniqueDeviceID(handle, station);
        if (TDM_AddDevice(handle, station, device) != 0 ||
            TDM_AddHistoryItem(handle, station, device, TDM_GetActionListGUI(nullptr)[TDM_REFINEACTION_CREATE],
                               "press", "profile", "refinement", nullptr, "limit", "comments") != 0 ||
            TDM_Save(handle, mode) != 0)
            return 5;
        TDM_ReloadFromFile(handle);
        const char* comments = nullptr;
        if (TDM_GetNrHistoryItems(handle, station, device) != 1 ||
            TDM_HistoryItemGetComments(handle, station, device, 0, &comments) != 0 ||
            std::strcmp(comments, "comments") != 0)
            return 6;
        TDM_End(handle);
    }
    std::puts("ok");
    return 0;
}
