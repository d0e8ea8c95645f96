// The row writer and reader: each row stored as its count and transition positions, and the PBM
// export of such rows.
#include <Lupatrin/Lupatrin.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

struct lp_writer {
    fdbtyp* file = nullptr;
    int width = 0;
    int largest = 0;
    bool failed = false;
};

namespace {

bool ascendingInside(const int* transitions, int count, int width)
{
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        if (transitions[i] <= previous || transitions[i] >= width)
            return false;
        previous = transitions[i];
    }
    return true;
}

} // namespace

extern "C" lp_writer* lp_finit(fdbtyp* file, int flags, int width)
{
    if (file == nullptr || flags != 0 || width <= 0)
        return nullptr;
    lp_writer* writer = new (std::nothrow) lp_writer;
    if (writer == nullptr)
        return nullptr;
    writer->file = file;
    writer->width = width;
    return writer;
}

extern "C" int lp_fputrow(lp_writer* writer, const int* transitions, int count)
{
    if (writer == nullptr || writer->failed)
        return -1;
    // A row has at most one transition per pixel.
    if (count < 0 || count > writer->width || (count > 0 && transitions == nullptr) ||
        !ascendingInside(transitions, count, writer->width))
        return -1;
    if (fputl(writer->file, count) != 0) {
        writer->failed = true;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (fputl(writer->file, transitions[i]) != 0) {
            writer->failed = true;
            return -1;
        }
    const int written = 4 + 4 * count;
    if (written > writer->largest)
        writer->largest = written;
    return written;
}

extern "C" int lp_free(lp_writer* writer, int* largest)
{
    if (largest != nullptr)
        *largest = writer != nullptr ? writer->largest : 0;
    if (writer == nullptr)
        return 0;
    const int result = writer->failed ? -1 : 0;
    delete writer;
    return result;
}

extern "C" int lp_fgetrow(fdbtyp* file, int width, int* transitions, int capacity)
{
    if (file == nullptr || width <= 0 || capacity < 0 || (capacity > 0 && transitions == nullptr))
        return -1;
    int32_t count = 0;
    if (fgetl(file, &count) != 0 || count < 0 || count > capacity || count > width)
        return -1;
    for (int i = 0; i < count; ++i) {
        int32_t value = 0;
        if (fgetl(file, &value) != 0)
            return -1;
        transitions[i] = value;
    }
    return ascendingInside(transitions, count, width) ? count : -1;
}

extern "C" int lp_transitions_to_bits(const int* transitions, int count, int width, unsigned char* row)
{
    if (row == nullptr || width <= 0 || count < 0 || (count > 0 && transitions == nullptr) ||
        !ascendingInside(transitions, count, width))
        return -1;
    const int bytes = (width + 7) / 8;
    for (int b = 0; b < bytes; ++b)
        row[b] = 0;
    bool on = false;
    int next = 0;
    for (int x = 0; x < width; ++x) {
        while (next < count && transitions[next] == x) {
            on = !on;
            ++next;
        }
        if (on)
            row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80u >> (x % 8)));
    }
    return 0;
}

extern "C" int lp_export_pbm(fdbtyp* file, int width, int rows, const char* path)
{
    if (file == nullptr || width <= 0 || rows < 0 || path == nullptr)
        return -1;
    std::vector<int> transitions(static_cast<size_t>(width));
    std::vector<unsigned char> bits(static_cast<size_t>((width + 7) / 8));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path, "wb"), std::fclose);
    if (!out)
        return -1;
    if (std::fprintf(out.get(), "P4\n%d %d\n", width, rows) < 0)
        return -1;
    for (int r = 0; r < rows; ++r) {
        const int count = lp_fgetrow(file, width, transitions.data(), width);
        if (count < 0 || lp_transitions_to_bits(transitions.data(), count, width, bits.data()) != 0)
            return -1;
        if (std::fwrite(bits.data(), 1, bits.size(), out.get()) != bits.size())
            return -1;
    }
    return std::fclose(out.release()) == 0 ? 0 : -1;
}
