// Fuzz entry point of the archive reader: arbitrary bytes as an archive file are refused with an
// error code or read member by member, every name terminated, "/"-separated and in its buffer.
#include <Rebbelon/FilePacker.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("input.zip");
    const std::string path = file.write(data, size).string();
    FilePacker packer(path.c_str(), FilePacker::ModeRead, nullptr);
    char reason[256];
    const int error = packer.GetError(reason);
    check(std::memchr(reason, 0, sizeof reason) != nullptr);
    if (error != FilePacker::ErrorNone)
        return 0;
    std::size_t members = 0;
    std::size_t total = 0;
    for (;;) {
        const char* bytes = nullptr;
        std::size_t count = 0;
        char name[FilePacker::kNameBufferSize];
        std::memset(name, 'x', sizeof name);
        const int next = packer.UnpackFileAsBuffer(&bytes, &count, name);
        if (next == 1)
            break;
        check(next == 0);
        check(std::memchr(name, 0, sizeof name) != nullptr && std::strchr(name, '\\') == nullptr);
        check(count == 0 || bytes != nullptr);
        if (count)
            total += static_cast<unsigned char>(bytes[count - 1]); // every byte is readable
        check(++members <= FilePacker::kMaxMembers);
    }
    (void)total;
    check(packer.Close() == 0);
    return 0;
}
