// CCITT T.4 (TIFF compression 3): lines after an optional EOL (with fill bits before it), coded
// one-dimensionally or, with two-dimensional coding in T4Options, as the tag bit after the EOL
// says.
#include "FaxCodes.h"

namespace Expand {
namespace {

constexpr unsigned kTwoDimensional = 1;

// Zero bits a line may start with before its EOL's one bit; more is taken as no data.
constexpr int kFillLimit = 1 << 16;

// Consumes an EOL (any number of fill zeros, then the one bit) when the line starts with one.
// false when only zero bits follow.
bool skipEol(TIFFXPD_State& s, bool& found)
{
    found = false;
    if (peekBits(s, 12) == 1) {
        skipBits(s, 12);
        found = true;
        return true;
    }
    if (peekBits(s, 12) != 0)
        return true;
    for (int zeros = 0; zeros < kFillLimit; ++zeros) {
        if (peekBits(s, 1) == 1) {
            skipBits(s, 1);
            found = true;
            return true;
        }
        skipBits(s, 1);
    }
    return false;
}

}  // namespace

int t4Line(TIFFXPD_State& s, int* transitions)
{
    bool eol = false;
    if (!skipEol(s, eol))
        return -1;
    bool oneDimensional = true;
    if (s.t4Options & kTwoDimensional)
        oneDimensional = takeBits(s, 1) == 1;
    int count = oneDimensional ? faxLine1D(s) : faxLine2D(s);
    if (count == kFaxEndOfBlock)
        count = kFaxInvalid;
    if (count >= 0)
        count = faxFinishLine(s, count, transitions);
    if (count == kFaxOverflow)
        faxReportOverflow(s, __LINE__);
    return count < 0 ? -1 : count;
}

}  // namespace Expand
