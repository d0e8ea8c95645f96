// Encoders of preview image data for PostScript's RunLengthDecode, ASCIIHexDecode and
// ASCII85Decode filters. Each result starts at its state's buffer and stays valid until the
// next call on the same state.
#pragma once

#include <cstdint>

#include <Plorvex/DataRef.h>

namespace RasterOutput {

struct RunLengthState {
    DataRefInstance buffer;
};

struct ASCIIHexState {
    DataRefInstance buffer;
};

struct ASCII85State {
    unsigned char pending[4] = {0, 0, 0, 0};
    std::uint32_t pendingCount = 0;
    DataRefInstance buffer;
};

// Replaces the buffer's array by one of exactly size bytes.
PLORVEX_EXPORT void ResizeBuffer(DataRefInstance& buffer, std::size_t size);

// Run-length packets of one line; runs end with the line. No end-of-data byte.
PLORVEX_EXPORT DataRef EncodeRunLength(RunLengthState& state, const DataRef& data);
// Two lower-case hex digits per byte; no end-of-data character.
PLORVEX_EXPORT DataRef EncodeASCIIHex(ASCIIHexState& state, const DataRef& data);
// Base-85 groups of the data; an incomplete group waits for the next call.
PLORVEX_EXPORT DataRef EncodeASCII85(ASCII85State& state, const DataRef& data);
// The pending group written short (n bytes give n + 1 characters), then "~>".
PLORVEX_EXPORT DataRef EncodeASCII85Tail(ASCII85State& state);
// The five characters of value, 0 included ("!!!!!"); returns out + 5.
PLORVEX_EXPORT char* EncodeASCII85Group(std::uint32_t value, char* out);

} // namespace RasterOutput
