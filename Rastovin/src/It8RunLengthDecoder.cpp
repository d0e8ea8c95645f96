// TIFF/IT run-length schemes: IT8 LW (32896, colour runs of line work) and IT8 HC (32897,
// runs of full pixel colours).
#include "ExpandState.h"

#include <Cadrillo/Cadrillo.h>

#include <cstring>

namespace Expand {
namespace {

int read16(TIFFXPD_State& s)
{
    const int high = nextByte(s);
    return (high << 8) | nextByte(s);
}

// Runs a line may hold, zero-length ones included: every valid run but a repeat code covers a
// pixel, so more runs than this are damaged data.
int runLimit(const TIFFXPD_State& s)
{
    return 2 * s.width + 10;
}

// The zero-length run that opens and closes every HC line: its length and its colour bytes.
bool zeroRun(TIFFXPD_State& s)
{
    const int length = read16(s);
    for (int i = 0; i < s.samples; ++i)
        nextByte(s);
    return length == 0;
}

void reportTooManyRuns(TIFFXPD_State& s, int line)
{
    reportError(s, line, "more runs in a line than %d", s.capacity);
}

}  // namespace

int it8LwLine(TIFFXPD_State& s, int* pairs)
{
    const uint64_t pastEnd = s.pastEnd;
    if (nextByte(s) != 0 || nextByte(s) != 0) {
        reportError(s, __LINE__, "Missing leading runlen");
        return -1;
    }
    const int maxPairs = s.capacity / 2;
    int count = 0;
    int64_t position = 0;
    int previous = -1;
    int runs = 0;
    while (position < s.width) {
        // Zero bytes from beyond the end of the data are no runs: the caller reports the end.
        if (s.pastEnd != pastEnd)
            return -1;
        if (++runs > runLimit(s)) {
            reportTooManyRuns(s, __LINE__);
            return -1;
        }
        const int colour = nextByte(s);
        int length = nextByte(s);
        if (length == 0) {
            length = read16(s);
            if (length == 0)
                XJ_Mprintf("line repeat code not implemented yet : %d\n", colour);
        }
        if (colour != previous && position > 0 && previous >= 0) {
            if (count >= maxPairs) {
                reportTooManyRuns(s, __LINE__);
                return -1;
            }
            pairs[2 * count] = previous;
            pairs[2 * count + 1] = static_cast<int>(position);
            ++count;
        }
        position += length;
        previous = colour;
    }
    if (previous >= 0) {
        if (count >= maxPairs) {
            reportTooManyRuns(s, __LINE__);
            return -1;
        }
        pairs[2 * count] = previous;
        pairs[2 * count + 1] = static_cast<int>(position);
        ++count;
    }
    if (nextByte(s) != 0 || nextByte(s) != 0) {
        reportError(s, __LINE__, "Missing trailing runlen");
        return -1;
    }
    return count;
}

int it8HcLine(TIFFXPD_State& s, int* records)
{
    const uint64_t pastEnd = s.pastEnd;
    if (!zeroRun(s)) {
        reportError(s, __LINE__, "Missing leading runlen");
        return -1;
    }
    const size_t recordSize = static_cast<size_t>(s.samples) + 4;
    const size_t maxRecords = static_cast<size_t>(s.capacity) * sizeof(int) / recordSize;
    auto* out = reinterpret_cast<unsigned char*>(records);
    size_t count = 0;
    int64_t position = 0;
    int runs = 0;
    while (position < s.width) {
        // Zero bytes from beyond the end of the data are no runs: the caller reports the end.
        if (s.pastEnd != pastEnd)
            return -1;
        if (++runs > runLimit(s)) {
            reportTooManyRuns(s, __LINE__);
            return -1;
        }
        const int length = read16(s);
        for (int i = 0; i < s.samples; ++i)
            s.hcColour[i] = static_cast<unsigned char>(nextByte(s));
        position += length;
        if (position > 0) {
            if (count >= maxRecords) {
                reportTooManyRuns(s, __LINE__);
                return -1;
            }
            unsigned char* record = out + count * recordSize;
            std::memcpy(record, s.hcColour, static_cast<size_t>(s.samples));
            const int32_t end = static_cast<int32_t>(position);
            std::memcpy(record + s.samples, &end, sizeof end);
            ++count;
        }
    }
    if (!zeroRun(s)) {
        reportError(s, __LINE__, "Missing trailing runlen");
        return -1;
    }
    return static_cast<int>(count);
}

int it8HcContoneLine(TIFFXPD_State& s, unsigned char* line)
{
    const uint64_t pastEnd = s.pastEnd;
    if (!zeroRun(s)) {
        reportError(s, __LINE__, "Missing leading runlen");
        return -1;
    }
    const int samples = s.samples;
    int64_t position = 0;
    int runs = 0;
    while (position < s.width) {
        // Zero bytes from beyond the end of the data are no runs: the caller reports the end.
        if (s.pastEnd != pastEnd)
            return -1;
        if (++runs > runLimit(s)) {
            reportError(s, __LINE__, "more runs in a line than %d", runLimit(s));
            return -1;
        }
        const int length = read16(s);
        for (int i = 0; i < samples; ++i)
            s.hcColour[i] = static_cast<unsigned char>(nextByte(s));
        // Runs beyond the line end are cut.
        const int64_t end = position + length < s.width ? position + length : s.width;
        for (int64_t x = position; x < end; ++x)
            std::memcpy(line + x * samples, s.hcColour, static_cast<size_t>(samples));
        position += length;
    }
    if (!zeroRun(s)) {
        reportError(s, __LINE__, "Missing trailing runlen");
        return -1;
    }
    return samples * s.width;
}

}  // namespace Expand
