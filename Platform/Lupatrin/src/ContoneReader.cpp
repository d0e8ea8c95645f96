// The contone row reader: rows of one byte per pixel read or skipped from a stream file.
#include <Lupatrin/Lupatrin.h>

#include <new>

struct ct_reader {
    fdbtyp* file = nullptr;
    long columns = 0;
};

extern "C" ct_reader* ct_finit(fdbtyp* file, int columns)
{
    if (file == nullptr || columns <= 0)
        return nullptr;
    ct_reader* reader = new (std::nothrow) ct_reader;
    if (reader == nullptr)
        return nullptr;
    reader->file = file;
    reader->columns = columns;
    return reader;
}

extern "C" int ct_fgetrow(ct_reader* reader, unsigned char* row)
{
    if (reader == nullptr || row == nullptr)
        return -1;
    return fgetm(reader->file, row, reader->columns) == reader->columns ? 0 : -1;
}

extern "C" int ct_fskiprow(ct_reader* reader)
{
    if (reader == nullptr)
        return -1;
    const long position = fgetp(reader->file);
    const long size = fgeteof(reader->file);
    if (position < 0 || size < 0 || reader->columns > size - position)
        return -1;
    return fputp(reader->file, position + reader->columns) < 0 ? -1 : 0;
}

extern "C" void ct_free(ct_reader* reader)
{
    delete reader;
}
