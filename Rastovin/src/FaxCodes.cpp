// CCITT T.4 run codes and T.6 mode codes, and the line decoders built on them.
#include "FaxCodes.h"

#include <algorithm>
#include <cstring>

namespace Expand {
namespace {

struct Code {
    const char* bits;
    int16_t value;
};

// ITU-T T.4 terminating codes (runs 0 to 63) and make-up codes (64 to 1728) for white runs.
const Code kWhiteCodes[] = {
    {"00110101", 0}, {"000111", 1}, {"0111", 2}, {"1000", 3}, {"1011", 4}, {"1100", 5},
    {"1110", 6}, {"1111", 7}, {"10011", 8}, {"10100", 9}, {"00111", 10}, {"01000", 11},
    {"001000", 12}, {"000011", 13}, {"110100", 14}, {"110101", 15}, {"101010", 16},
    {"101011", 17}, {"0100111", 18}, {"0001100", 19}, {"0001000", 20}, {"0010111", 21},
    {"0000011", 22}, {"0000100", 23}, {"0101000", 24}, {"0101011", 25}, {"0010011", 26},
    {"0100100", 27}, {"0011000", 28}, {"00000010", 29}, {"00000011", 30}, {"00011010", 31},
    {"00011011", 32}, {"00010010", 33}, {"00010011", 34}, {"00010100", 35}, {"00010101", 36},
    {"00010110", 37}, {"00010111", 38}, {"00101000", 39}, {"00101001", 40}, {"00101010", 41},
    {"00101011", 42}, {"00101100", 43}, {"00101101", 44}, {"00000100", 45}, {"00000101", 46},
    {"00001010", 47}, {"00001011", 48}, {"01010010", 49}, {"01010011", 50}, {"01010100", 51},
    {"01010101", 52}, {"00100100", 53}, {"00100101", 54}, {"01011000", 55}, {"01011001", 56},
    {"01011010", 57}, {"01011011", 58}, {"01001010", 59}, {"01001011", 60}, {"00110010", 61},
    {"00110011", 62}, {"00110100", 63},
    {"11011", 64}, {"10010", 128}, {"010111", 192}, {"0110111", 256}, {"00110110", 320},
    {"00110111", 384}, {"01100100", 448}, {"01100101", 512}, {"01101000", 576},
    {"01100111", 640}, {"011001100", 704}, {"011001101", 768}, {"011010010", 832},
    {"011010011", 896}, {"011010100", 960}, {"011010101", 1024}, {"011010110", 1088},
    {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280}, {"011011010", 1344},
    {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600},
    {"011000", 1664}, {"010011011", 1728},
};

// The same for black runs.
const Code kBlackCodes[] = {
    {"0000110111", 0}, {"010", 1}, {"11", 2}, {"10", 3}, {"011", 4}, {"0011", 5},
    {"0010", 6}, {"00011", 7}, {"000101", 8}, {"000100", 9}, {"0000100", 10},
    {"0000101", 11}, {"0000111", 12}, {"00000100", 13}, {"00000111", 14}, {"000011000", 15},
    {"0000010111", 16}, {"0000011000", 17}, {"0000001000", 18}, {"00001100111", 19},
    {"00001101000", 20}, {"00001101100", 21}, {"00000110111", 22}, {"00000101000", 23},
    {"00000010111", 24}, {"00000011000", 25}, {"000011001010", 26}, {"000011001011", 27},
    {"000011001100", 28}, {"000011001101", 29}, {"000001101000", 30}, {"000001101001", 31},
    {"000001101010", 32}, {"000001101011", 33}, {"000011010010", 34}, {"000011010011", 35},
    {"000011010100", 36}, {"000011010101", 37}, {"000011010110", 38}, {"000011010111", 39},
    {"000001101100", 40}, {"000001101101", 41}, {"000011011010", 42}, {"000011011011", 43},
    {"000001010100", 44}, {"000001010101", 45}, {"000001010110", 46}, {"000001010111", 47},
    {"000001100100", 48}, {"000001100101", 49}, {"000001010010", 50}, {"000001010011", 51},
    {"000000100100", 52}, {"000000110111", 53}, {"000000111000", 54}, {"000000100111", 55},
    {"000000101000", 56}, {"000001011000", 57}, {"000001011001", 58}, {"000000101011", 59},
    {"000000101100", 60}, {"000001011010", 61}, {"000001100110", 62}, {"000001100111", 63},
    {"0000001111", 64}, {"000011001000", 128}, {"000011001001", 192}, {"000001011011", 256},
    {"000000110011", 320}, {"000000110100", 384}, {"000000110101", 448},
    {"0000001101100", 512}, {"0000001101101", 576}, {"0000001001010", 640},
    {"0000001001011", 704}, {"0000001001100", 768}, {"0000001001101", 832},
    {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216},
    {"0000001010010", 1280}, {"0000001010011", 1344}, {"0000001010100", 1408},
    {"0000001010101", 1472}, {"0000001011010", 1536}, {"0000001011011", 1600},
    {"0000001100100", 1664}, {"0000001100101", 1728},
};

// Extended make-up codes (1792 to 2560), the same for both colours, and the EOL.
const Code kCommonCodes[] = {
    {"00000001000", 1792}, {"00000001100", 1856}, {"00000001101", 1920}, {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176},
    {"000000010110", 2240}, {"000000010111", 2304}, {"000000011100", 2368},
    {"000000011101", 2432}, {"000000011110", 2496}, {"000000011111", 2560},
    {"000000000001", kFaxEol},
};

// ITU-T T.6 mode codes; seven zero bits start the end-of-block code.
const Code kModeCodes[] = {
    {"1", V0}, {"011", VR1}, {"000011", VR2}, {"0000011", VR3}, {"010", VL1},
    {"000010", VL2}, {"0000010", VL3}, {"0001", Pass}, {"001", Horizontal},
    {"0000001", Extension}, {"0000000", EndOfBlock},
};

// Every index whose leading bits are the code gets the entry.
template <size_t N, size_t M>
void enter(FaxEntry (&table)[N], int indexBits, const Code (&codes)[M])
{
    for (const Code& code : codes) {
        const int length = static_cast<int>(std::strlen(code.bits));
        unsigned prefix = 0;
        for (int i = 0; i < length; ++i)
            prefix = (prefix << 1) | (code.bits[i] == '1' ? 1u : 0u);
        const unsigned first = prefix << (indexBits - length);
        const unsigned last = first + (1u << (indexBits - length));
        for (unsigned index = first; index < last; ++index)
            table[index] = FaxEntry{static_cast<uint8_t>(length), code.value};
    }
}

FaxTables* buildTables()
{
    auto* tables = new FaxTables();
    enter(tables->white, kRunBits, kWhiteCodes);
    enter(tables->white, kRunBits, kCommonCodes);
    enter(tables->black, kRunBits, kBlackCodes);
    enter(tables->black, kRunBits, kCommonCodes);
    enter(tables->mode, kModeBits, kModeCodes);
    return tables;
}

// Longest run a line may accumulate before the data is taken as garbage.
constexpr int kRunLimit = 1 << 24;

}  // namespace

const FaxTables& faxTables()
{
    // Kept until the process ends; a function-local static is initialised once, thread-safely.
    static const FaxTables* tables = buildTables();
    return *tables;
}

int faxRun(TIFFXPD_State& s, bool black)
{
    const FaxTables& tables = faxTables();
    const FaxEntry* table = black ? tables.black : tables.white;
    int run = 0;
    for (;;) {
        const FaxEntry& entry = table[peekBits(s, kRunBits)];
        if (entry.length == 0)
            return kFaxInvalid;
        skipBits(s, entry.length);
        if (entry.value == kFaxEol)
            return kFaxEol;
        run += entry.value;
        if (entry.value < 64)
            return run;
        if (run > kRunLimit)
            return kFaxInvalid;
    }
}

void faxReportOverflow(TIFFXPD_State& s, int line)
{
    reportError(s, line, "more changing elements in a line than %d", s.capacity);
}

int faxLine1D(TIFFXPD_State& s)
{
    int position = 0;
    int count = 0;
    bool black = false;
    for (;;) {
        const int run = faxRun(s, black);
        if (run < 0)
            return kFaxInvalid;
        position += run;
        if (position >= s.width)
            return count;
        if (count >= s.capacity)
            return kFaxOverflow;
        s.coding[count++] = position;
        black = !black;
    }
}

int faxLine2D(TIFFXPD_State& s)
{
    const FaxTables& tables = faxTables();
    const int width = s.width;
    const int* ref = s.reference.data();
    const int refCount = s.referenceCount;
    int count = 0;
    int a0 = -1;
    int colour = 0;  // 0 white, 1 black
    int scan = 0;
    while (a0 < width) {
        // b1: the first changing element of the reference line right of a0 whose colour is
        // the opposite of a0's, i.e. an even index after white, an odd one after black.
        int i = scan >= 2 ? scan - 2 : 0;
        if ((i & 1) != colour)
            ++i;
        while (i < refCount && ref[i] <= a0)
            i += 2;
        scan = i;
        const int b1 = i < refCount ? ref[i] : width;
        const int b2 = i + 1 < refCount ? ref[i + 1] : width;

        const uint32_t bits = peekBits(s, kModeBits);
        const FaxEntry mode = tables.mode[bits];
        skipBits(s, mode.length);
        int a1 = 0;
        switch (mode.value) {
        case Pass:
            a0 = b2;
            continue;
        case Horizontal: {
            const int start = a0 < 0 ? 0 : a0;
            const int run1 = faxRun(s, colour == 1);
            if (run1 < 0)
                return kFaxInvalid;
            const int run2 = faxRun(s, colour == 0);
            if (run2 < 0)
                return kFaxInvalid;
            const int64_t p1 = static_cast<int64_t>(start) + run1;
            const int64_t p2 = p1 + run2;
            if (count + 2 > s.capacity)
                return kFaxOverflow;
            s.coding[count++] = static_cast<int>(std::min<int64_t>(p1, width));
            s.coding[count++] = static_cast<int>(std::min<int64_t>(p2, width));
            a0 = static_cast<int>(std::min<int64_t>(p2, width));
            continue;
        }
        case V0: a1 = b1; break;
        case VR1: a1 = b1 + 1; break;
        case VR2: a1 = b1 + 2; break;
        case VR3: a1 = b1 + 3; break;
        case VL1: a1 = b1 - 1; break;
        case VL2: a1 = b1 - 2; break;
        case VL3: a1 = b1 - 3; break;
        case Extension:
            reportError(s, __LINE__, "G4-code 'Extension' not supported");
            return kFaxInvalid;
        default:
            // Zero bits from beyond the end of the data are no end of block: the caller sees
            // them taken.
            if (tookPhantomBits(s))
                return kFaxInvalid;
            // End of block: the rest of the input block is dropped.
            clearBits(s);
            s.count = 0;
            return kFaxEndOfBlock;
        }
        if (a1 < 0 || a1 > width || a1 < a0)
            return kFaxInvalid;
        if (count >= s.capacity)
            return kFaxOverflow;
        s.coding[count++] = a1;
        a0 = a1;
        colour ^= 1;
    }
    // Changing elements at the line end are not part of the line.
    while (count > 0 && s.coding[count - 1] >= width)
        --count;
    return count;
}

int faxFinishLine(TIFFXPD_State& s, int count, int* transitions)
{
    const int closed = count + (count & 1);
    if (closed > s.capacity)
        return kFaxOverflow;
    std::copy(s.coding.begin(), s.coding.begin() + count, s.reference.begin());
    s.referenceCount = count;
    std::copy(s.coding.begin(), s.coding.begin() + count, transitions);
    if (count & 1)
        transitions[count++] = s.width;
    return count;
}

void faxReset(TIFFXPD_State& s)
{
    faxTables();
    const size_t size = static_cast<size_t>(s.capacity) + 8;
    if (s.reference.size() != size) {
        s.reference.assign(size, -1);
        s.coding.assign(size, -1);
    }
    // The line before the first one is all white.
    s.referenceCount = 0;
    clearBits(s);
}

}  // namespace Expand
