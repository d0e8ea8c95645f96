// Fuzz entry point of the DGC file formats in both directions: what is read from arbitrary bytes
// and written as binary or XML reads back and writes the very same bytes again. The one change a
// binary file may see is a double written as -0.0 (a fit's coefficient), which the reader gives
// back as +0.0; the one change an XML file may see is a percentage beyond 0..100 (which binary
// and old-format files hold), which its reader clamps as the setters do. The file written from
// the read record then reads back to itself.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/BigEndian.h"
#include "files/DgcBinaryLayout.h"
#include "files/DgcFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Writer = int (*)(Sarnith::DGC_TDGC&, char**);

std::string written(Sarnith::DGC_TDGC& curve, Writer write)
{
    char* buffer = nullptr;
    const int length = write(curve, &buffer);
    std::string bytes = buffer && length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    std::free(buffer);
    return bytes;
}

std::string readAndWritten(const std::string& bytes, Writer write, const char* form)
{
    std::unique_ptr<Sarnith::DGC_TDGC> again(Sarnith::ReadDgcFromBytes(bytes.data(), bytes.size(), DgcFuzz::Library()));
    if (!again || again->GetStatus() < 0) {
        std::fprintf(stderr, "the %s form written is not read back (status %d)\n", form, again ? again->GetStatus() : 0);
        std::abort();
    }
    return written(*again, write);
}

// Whether the binary file second is first with some of its doubles (segment coefficients and
// ends, the left bump block) written as -0.0 in first and as +0.0 in second, and nothing else.
bool onlyNegativeZerosCleared(const std::string& first, const std::string& second)
{
    using namespace Sarnith::DgcLayout;
    if (first.size() != second.size() || first.size() < kHeaderEnd)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(first.data());
    std::vector<bool> isDouble(first.size(), false);
    auto mark = [&](uint64_t at) {
        if (at + 8 <= first.size())
            isDouble[at] = true;
    };
    const uint64_t segments = Sarnith::ReadBigEndianU32(bytes + kSegmentsOffset);
    const uint64_t count = Sarnith::ReadBigEndianU32(bytes + kSegmentCount);
    for (uint64_t k = 0; count > 0 && k + 1 < 5 * count && k < first.size(); ++k)
        mark(segments + 8 * k);
    const uint64_t bump = Sarnith::ReadBigEndianU32(bytes + kBumpOffset);
    mark(bump);
    mark(bump + 8);
    const std::string negativeZero("\x80\0\0\0\0\0\0\0", 8), zero(8, '\0');
    for (size_t i = 0; i < first.size();) {
        if (first[i] == second[i]) {
            ++i;
            continue;
        }
        if (!isDouble[i] || first.compare(i, 8, negativeZero) != 0 || second.compare(i, 8, zero) != 0)
            return false;
        i += 8;
    }
    return true;
}

// Whether a percentage of the record lies beyond 0..100, where the XML reader clamps it.
bool hasPercentBeyondRange(const Sarnith::DGC_TDGC& curve)
{
    const auto beyond = [](double v) { return v < 0.0 || v > 100.0; };
    bool found = beyond(curve.MinValue) || beyond(curve.MaxValue) || beyond(curve.Keep0Range) ||
                 (curve.BumpLeft != 0 && (beyond(curve.LeftDerivativeValue) || beyond(curve.LeftBumpRange)));
    for (size_t i = 0; i < curve.MeasuredX.size() && i < curve.MeasuredY.size(); ++i)
        found = found || beyond(curve.MeasuredX[i]) || beyond(curve.MeasuredY[i]);
    return found;
}

void roundTrip(Sarnith::DGC_TDGC& curve, Writer write, const char* form, bool binary)
{
    const std::string first = written(curve, write);
    if (first.empty())
        return;
    const std::string second = readAndWritten(first, write, form);
    if (second == first)
        return;
    const bool allowed = binary ? onlyNegativeZerosCleared(first, second) : hasPercentBeyondRange(curve);
    if (!allowed || readAndWritten(second, write, form) != second) {
        std::fprintf(stderr, "the %s form does not write the same bytes after reading back\n", form);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    std::unique_ptr<Sarnith::DGC_TDGC> curve(Sarnith::ReadDgcFromBytes(bytes.get(), size, DgcFuzz::Library()));
    if (!curve || curve->GetStatus() < 0 || curve->NrOfMeasuredValues >= 2000 || curve->NrOfSegments >= 2000 ||
        curve->NrOfCompensationValues >= 5000)
        return 0;
    roundTrip(*curve, &Sarnith::WriteBinary, "binary", true);
    roundTrip(*curve, &Sarnith::WriteXML, "XML", false);
    return 0;
}
