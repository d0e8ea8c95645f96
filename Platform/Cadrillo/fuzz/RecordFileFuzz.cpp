// Fuzz entry point of the record and stream files: arbitrary bytes read as line records and as
// little-endian values, every record terminated and within the record buffer.
#include <Cadrillo/Cadrillo.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readRecords(const std::string& path, long size)
{
    fdbtyp* fd = fdbset(0, "var");
    check(fd != nullptr);
    if (fopenr(fd, path.c_str(), "", 0) == 0) {
        check(fgeteof(fd) == size);
        char buffer[CDL_RECORD_MAX + 1];
        long records = 0;
        for (int length; (length = fgetstr(fd, buffer)) >= 0; ++records) {
            check(length < CDL_RECORD_MAX && std::strlen(buffer) <= static_cast<size_t>(length));
            check(records <= size); // every record but the last takes at least its line end
        }
        char small[8];
        fputp(fd, 0);
        while (fgetstr_n(fd, small, sizeof small) >= 0)
            check(std::memchr(small, 0, sizeof small) != nullptr);
        check(fclosx(fd) == 0);
    }
    fdbfree(fd);
}

void readValues(const std::string& path, long size)
{
    fdbtyp* fd = fdbset(0, "stream");
    check(fd != nullptr);
    if (fopenr(fd, path.c_str(), "", 0) == 0) {
        uint8_t b;
        int16_t w;
        int32_t l;
        long position = 0;
        while (position < size) {
            const long before = fgetp(fd);
            check(before == position);
            if (fgetl(fd, &l) == 0)
                position += 4;
            else if (fputp(fd, before) >= 0 && fgetw(fd, &w) == 0)
                position += 2;
            else if (fputp(fd, before) >= 0 && fgetb(fd, &b) == 0)
                position += 1;
            else
                std::abort(); // a byte is left, so one of the reads must succeed
        }
        check(fgetb(fd, &b) != 0);
        check(fputp(fd, size + 1) < 0 || fgetp(fd) <= size);
        char bytes[16];
        fputp(fd, 0);
        check(fgetm(fd, bytes, sizeof bytes) == (size < 16 ? size : 16));
        check(fclosx(fd) == 0);
    }
    fdbfree(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("input.dat");
    const std::string path = file.write(data, size).string();
    readRecords(path, static_cast<long>(size));
    readValues(path, static_cast<long>(size));
    return 0;
}
