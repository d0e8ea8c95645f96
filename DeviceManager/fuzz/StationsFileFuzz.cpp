// Fuzz entry: any bytes as the stations file of a device manager, the first byte choosing the
// storage form (even: text, odd: XML). A manager that loads adds a station and saves.
#include "Archives.h"
#include "DeviceManager.h"

#include <Colvarin/Library.h>
#include <TestSupport/FuzzInputFile.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool xml = Kastrel::InitializeXmlLibrary() == 0;
    if (!xml || size == 0)
        return 0;
    static const TestSupport::FuzzInputFile inputs[2] = {TestSupport::FuzzInputFile("devicemanager/stations.dat"),
                                                         TestSupport::FuzzInputFile("devicemanagerxml/stations.xml")};
    const int mode = data[0] & 1;
    const std::filesystem::path path = inputs[mode].write(data + 1, size - 1);
    static const TCMSLibraryPtr library =
        TCMS_Init(KASTREL_FUZZ_CMS_ROOT, path.parent_path().parent_path().string(), nullptr, true, false);
    if (!library)
        return 0;
    Kastrel::TDeviceManager manager(library, -1, mode);
    if (!manager.Error(0)) {
        manager.GetStationID("fuzz");
        manager.AddStation("fuzz station");
        manager.Save(mode);
    }
    return 0;
}
