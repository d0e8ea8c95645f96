// CCITT T.4 run codes and T.6 mode codes as lookup tables, and the one- and two-dimensional
// line decoders that modified Huffman, T.4 and Group 4 data share.
#pragma once

#include "ExpandState.h"

#include <cstdint>

namespace Expand {

struct FaxEntry {
    uint8_t length = 0;  // 0: no code starts with these bits
    int16_t value = 0;   // run length, or a FaxMode / kFaxEol
};

enum FaxMode : int16_t { Pass, Horizontal, V0, VR1, VR2, VR3, VL1, VL2, VL3, Extension, EndOfBlock };
constexpr int16_t kFaxEol = -2;
constexpr int kRunBits = 13;
constexpr int kModeBits = 7;

struct FaxTables {
    FaxEntry white[1 << kRunBits];
    FaxEntry black[1 << kRunBits];
    FaxEntry mode[1 << kModeBits];
};

// Built once per process, on first use, safely from any thread.
const FaxTables& faxTables();

// Result codes of the line decoders besides a count.
constexpr int kFaxInvalid = -1;
constexpr int kFaxEndOfBlock = -10;
constexpr int kFaxOverflow = -3;

// One run of the given colour (make-up codes plus the terminating code); kFaxInvalid for a bit
// pattern that is no code, kFaxEol for an EOL.
int faxRun(TIFFXPD_State& s, bool black);
// Decodes one line into s.coding (changing elements below the width); the count, or a
// negative result code.
int faxLine1D(TIFFXPD_State& s);
int faxLine2D(TIFFXPD_State& s);
// Makes the coding line (count entries) the reference line of the next line and copies it,
// closed, into the caller's transitions; the transition count, or kFaxOverflow.
int faxFinishLine(TIFFXPD_State& s, int count, int* transitions);
// Reports a line with more changing elements than the capacity.
void faxReportOverflow(TIFFXPD_State& s, int line);

}  // namespace Expand
