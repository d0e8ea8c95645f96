// Fuzz entry: any bytes as a device file, the first byte choosing the storage form (even: text,
// odd: XML). A history that loads is changed, saved in place and exported.
#include "Archives.h"
#include "DeviceHistory.h"

#include <TestSupport/FuzzInputFile.h>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool xml = Kastrel::InitializeXmlLibrary() == 0;
    if (!xml || size == 0)
        return 0;
    static const TestSupport::FuzzInputFile input("001.device");
    const int mode = data[0] & 1;
    const std::string path = input.write(data + 1, size - 1).string();
    Kastrel::TDeviceHistory history(1, -1, path.c_str(), mode);
    if (!history.Error(0)) {
        history.AddItem("Set up", "fuzz", nullptr, nullptr, nullptr, nullptr, "fuzz");
        history.WriteToFile((path + ".other").c_str(), 1 - mode);
        history.WriteToFile(path.c_str(), mode);
        std::remove((path + ".other").c_str());
    }
    return 0;
}
