// A caller that knows only the exported headers. "write": adds a press with a CMS ID and a
// profile and saves; "read": finds them again, and the CMS ID as a device of the generic
// front-end station with its "Created" item; "leave": changes a press and ends without QNB_End,
// leaving the instance to the library's clean-up at exit. Arguments: write|read|leave, data
// root, writable root.
// Prints "ok" (and the CMS ID after "write") and exits 0 on success.
#include <Colvarin/Library.h>
#include <Kastrel/Kastrel.h>
#include <Quentaro/Quentaro.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

QNBPressInfo Press()
{
    QNBPressInfo info;
    info.pressName = "Alpha";
    info.dfeName = "FE1";
    info.pressType = "Digital";
    info.hotFolder = "/spool/Alpha";
    info.maxWidth = 330.0;
    info.maxHeight = 1200.5;
    info.resolutions = {{600.0, 600.0}};
    info.inkSets = {{{"process", "cyan"}, {"process", "magenta"}, {"process", "yellow"}, {"process", "black"}}};
    info.substrates = {"Gloss"};
    info.screens = {"AM"};
    info.inkTypes = {"UV"};
    return info;
}

int Write(void* handle)
{
    if (QNB_SetPress(handle, "p1", Press()) != 0)
        return 10;
    const int cmsId = QNB_AddCMSID(handle, "p1", QNBConfigSpec{0, "Gloss", "AM", "UV"});
    if (cmsId < 0)
        return 11;
    if (QNB_SetProfile(handle, "p1", cmsId, "alpha.icc") != 0 || QNB_Save(handle) != 0)
        return 12;
    std::printf("ok %d\n", cmsId);
    return 0;
}

int Read(void* handle, const TCMSLibraryPtr& library)
{
    const std::vector<std::string> presses = QNB_GetListOfPresses(handle);
    if (presses != std::vector<std::string>{"p1"})
        return 20;
    const std::vector<int> ids = QNB_GetListOfCMSIDs(handle, "p1");
    if (ids.size() != 1 || QNB_GetProfile(handle, "p1", ids[0]) != "alpha.icc")
        return 21;
    void* devices = TDM_Init(library, TDM::kIOText);
    const int station = TDM_GetStationID(devices, "<GENERICDFE>");
    const char* action = nullptr;
    if (station < 0 || TDM_DevicePresent(devices, station, ids[0]) != 1 ||
        TDM_GetNrHistoryItems(devices, station, ids[0]) != 1 ||
        TDM_HistoryItemGetActionName(devices, station, ids[0], 0, &action) != 0 || !action ||
        std::strcmp(action, "Created") != 0)
        return 22;
    TDM_End(devices);
    std::printf("ok %d\n", ids[0]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const TCMSLibraryPtr library = TCMS_Init(argv[2], argv[3], nullptr, false, false);
    if (!library)
        return 3;
    void* handle = QNB_Init(library, TDM::kIOText);
    if (!handle)
        return 4;
    if (std::strcmp(argv[1], "leave") == 0) {
        if (QNB_SetPress(handle, "p2", Press()) != 0)
            return 30;
        std::puts("ok");
        return 0;
    }
    const int result = std::strcmp(argv[1], "write") == 0 ? Write(handle) : Read(handle, library);
    QNB_End(handle);
    return result;
}
