// Fuzz entry point of the CSB reader from memory: a 256-byte header and the data block behind it,
// loaded as a single-threshold tile and as a multi-threshold tile. Every load either succeeds or
// fails with a code of the reader; a loaded tile writes its data block again.
#include <Dottavel/CsbHeader.h>
#include <Dottavel/MultithresholdSsb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool readerCode(int rc)
{
    return rc == 0 || rc == -1 || rc == 108 || rc == 109 || rc == 111 || rc == 113;
}

void load(Ssb& tile, const csbheader& original, const std::vector<unsigned char>& block)
{
    csbheader header = original;
    std::vector<unsigned char> data = block; // exactly dataLength bytes: any read past them is caught
    const int rc = tile.LoadCsb(nullptr, header, 0, 1, data.data());
    check(readerCode(rc));
    if (rc != 0)
        return;
    check(tile.getStatus() == Ssb::kStatusFilled);
    csbheader out;
    int bytes = 0, samples = 0;
    if (tile.MakeCsbHeader(&out, &bytes, &samples, "fuzz", 0, -1, 0, 0) != 0)
        return; // a pixel without flips, say: refused, not written
    std::vector<unsigned char> again(static_cast<size_t>(bytes) * static_cast<size_t>(samples));
    tile.MakeCsbData(again.data(), &out, static_cast<int>(again.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < CSB_HEADER_SIZE)
        return 0;
    csbheader header;
    csbheader_decode(data, &header);
    Ssb checker;
    csbheader copy = header;
    const int headerCode = checker.LoadCsbHeader(nullptr, copy);
    check(headerCode == 0 || headerCode == 108 || headerCode == 111);
    // The caller owns a block of dataLength bytes; inputs with less are only header checks.
    if (headerCode != 0 || header.dataLength < 0 || static_cast<size_t>(header.dataLength) > size - CSB_HEADER_SIZE)
        return 0;
    const std::vector<unsigned char> block(data + CSB_HEADER_SIZE, data + CSB_HEADER_SIZE + header.dataLength);
    Ssb single;
    load(single, header, block);
    CMultithresholdSsb multi;
    load(multi, header, block);
    return 0;
}
