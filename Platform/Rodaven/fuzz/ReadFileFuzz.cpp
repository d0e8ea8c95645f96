// Fuzz entry point of the resource-database file reader: a file reads exactly as the same bytes
// in memory do, and a refused file leaves nothing behind.
#include <Rodaven/Rodaven.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string textOf(rdb_db* db)
{
    char* text = rdb_to_text(db);
    if (!text)
        std::abort();
    std::string result(text);
    std::free(text);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("input.res");
    const std::string path = file.write(data, size).string();
    rdb_db* memory = rdb_open();
    const int fromMemory = rdb_push_rdata_n(memory, reinterpret_cast<const char*>(data), size);
    int status = 0;
    rdb_db* fromFile = rdb_open_push(path.c_str(), &status);
    if ((fromFile != nullptr) != (fromMemory != 0))
        std::abort();
    if (fromFile) {
        if (textOf(fromFile) != textOf(memory))
            std::abort();
        rdb_close(fromFile);
    }
    rdb_close(memory);
    return 0;
}
