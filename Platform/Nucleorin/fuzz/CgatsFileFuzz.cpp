// Fuzz entry point of the CGATS file reader: a file reads exactly as the same bytes in memory do.
#include <Nucleorin/TCgats.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("input.txt");
    const std::string path = file.write(data, size).string();
    const TCgats fromFile(path.c_str());
    const TCgats fromMemory(reinterpret_cast<const char*>(data), size);
    if (fromFile.GetErrorCode() != fromMemory.GetErrorCode())
        __builtin_trap();
    if (fromFile.GetErrorCode() == 0 && fromFile.WriteToBuffer() != fromMemory.WriteToBuffer())
        __builtin_trap();
    return 0;
}
