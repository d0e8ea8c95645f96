// Writing a DGC record as a binary ".dgc" file: compatibility area, big-endian header, sections.
#include "files/BigEndian.h"
#include "files/DgcBinaryLayout.h"
#include "files/DgcFiles.h"

#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Sarnith {

namespace {

using namespace DgcLayout;

// trunc(product) as the file stores it, except that a product within rounding noise of an
// integer is that integer: a value read back is the stored integer divided by its scale, and
// multiplying it again may land a hair below, which truncation would turn into one less.
int32_t TruncStoredProduct(double product)
{
    const double nearest = std::round(product);
    if (std::isfinite(product) && std::fabs(product - nearest) <= 1e-12 * std::max(1.0, std::fabs(product)))
        return TruncToInt32(nearest);
    return TruncToInt32(product);
}

// The low 8 bits of trunc(2 * value): half percent in one byte.
unsigned char HalfPercentByte(double value)
{
    return static_cast<unsigned char>(static_cast<uint32_t>(TruncStoredProduct(2.0 * value)) & 0xFF);
}

// The compensation output at the inputs 0, 0.5, ... 100 percent.
std::vector<double> CompatibilityTable(DGC_TDGC& curve)
{
    std::vector<double> table(kTableCount, 0.0);
    if (curve.CompensationValsFlag == externalData) {
        // Stored values as they stand; a shorter table repeats its last value.
        const size_t n = curve.CompensationValues.size();
        for (size_t i = 0; i < kTableCount && n > 0; ++i)
            table[i] = curve.CompensationValues[std::min(i, n - 1)];
        return table;
    }
    const int former = curve.NrOfCompensationValues;
    curve.NrOfCompensationValues = static_cast<int>(kTableCount);
    curve.CompensationValues.clear();
    if (curve.CalculateCompensationValues() >= 0)
        for (size_t i = 0; i < kTableCount && i < curve.CompensationValues.size(); ++i)
            table[i] = curve.CompensationValues[i];
    curve.NrOfCompensationValues = former;
    curve.CompensationValues.clear();
    curve.CalculateCompensationValues();
    return table;
}

void StoreI32(unsigned char* at, double value)
{
    StoreBigEndianU32(at, static_cast<uint32_t>(TruncStoredProduct(value)));
}

} // namespace

int WriteBinary(DGC_TDGC& curve, char** buffer)
{
    *buffer = nullptr;
    if (curve.Optimize == 0) {
        curve.VersionMinor = 2;
    } else {
        if (curve.VersionMinor == 2) {
            LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                       "DGC file was originally written by MondavelPro 2.0 editor (version 0.2)");
            LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                       "Special MondavelPro 2.1 features were used in the UI.");
        }
        curve.VersionMinor = 3;
    }

    // The tables first: filling them may calculate the segments as well.
    const std::vector<double> table = CompatibilityTable(curve);
    const size_t measured = std::min({static_cast<size_t>(std::max(curve.NrOfMeasuredValues, 0)),
                                      curve.MeasuredX.size(), curve.MeasuredY.size()});
    const size_t compensation = static_cast<size_t>(std::max(curve.NrOfCompensationValues, 0));
    std::vector<const _dgc_tcurve_segment*> segments;
    for (const _dgc_tcurve_segment* s = curve.Segments; s != nullptr; s = s->next)
        segments.push_back(s);

    const uint64_t compensationOffset = kHeaderEnd + 8 * uint64_t(measured);
    const uint64_t segmentsOffset = compensationOffset + 4 * uint64_t(compensation);
    const uint64_t extraOffset =
        segmentsOffset + (segments.empty() ? 0 : kSegmentRecord * uint64_t(segments.size()) - 8);
    const uint64_t annotationOffset = extraOffset + curve.ExtraData.size();
    const uint64_t referenceOffset = annotationOffset + curve.Annotation.size();
    const uint64_t trailerOffset = referenceOffset + curve.Reference.size();
    const uint64_t bumpOffset = trailerOffset + kTrailerSize;
    const bool bump = curve.Optimize != 0 && curve.BumpLeft != 0;
    const uint64_t total = bumpOffset + (bump ? kBumpSize : 0);
    if (total > INT_MAX) {
        curve.SetStatus(-1);
        return 0;
    }
    auto* out = static_cast<unsigned char*>(std::calloc(total, 1));
    if (!out) {
        curve.SetStatus(-1);
        return 0;
    }

    // Compatibility area.
    std::memcpy(out, kSignature, 4);
    for (size_t i = 0; i < kTableCount; ++i)
        out[kTable + i] = HalfPercentByte(table[i]);
    std::memset(out + kOnes, 1, kPairByteCount - kOnes);
    const size_t pairs = std::min(measured, kMaxCompatibilityPairs);
    StoreLittleEndianU32(out + kPairByteCount, static_cast<uint32_t>(2 * pairs));
    for (size_t i = 0; i < pairs; ++i) {
        out[kPairs + 2 * i] = HalfPercentByte(curve.MeasuredX[i]);
        out[kPairs + 2 * i + 1] = HalfPercentByte(curve.MeasuredY[i]);
    }
    out[kMinValue] = HalfPercentByte(curve.MinValue);
    out[kMaxValue] = HalfPercentByte(curve.MaxValue);
    out[kReferenceFlag] = curve.Reference.empty() ? 0 : 1;
    out[kKeep0] = curve.Keep0 != 0 ? 1 : 0;
    out[kKeep100] = curve.Keep100 != 0 ? 1 : 0;
    out[kKeep0Range] = HalfPercentByte(curve.Keep0Range);
    std::memcpy(out + kReferenceName, curve.Reference.data(),
                std::min(curve.Reference.size(), kReferenceNameSize));
    // The major version is always written as 0: this layout is version 0.x.
    out[kVersion] = static_cast<unsigned char>(curve.VersionMinor & 0x0F);

    // Header.
    StoreBigEndianU32(out + kMeasuredOffset, static_cast<uint32_t>(kHeaderEnd));
    StoreBigEndianU32(out + kMeasuredCount, static_cast<uint32_t>(measured));
    StoreBigEndianU32(out + kMeasuredRange, static_cast<uint32_t>(curve.MeasuredRange));
    StoreBigEndianU32(out + kCompensationOffset, static_cast<uint32_t>(compensationOffset));
    StoreBigEndianU32(out + kCompensationCount, static_cast<uint32_t>(compensation));
    StoreBigEndianU32(out + kCompensationRange, static_cast<uint32_t>(curve.CompensationRange));
    StoreBigEndianU32(out + kSegmentsOffset, static_cast<uint32_t>(segmentsOffset));
    StoreBigEndianU32(out + kSegmentCount, static_cast<uint32_t>(segments.size()));
    StoreBigEndianU32(out + kExtraDataOffset, static_cast<uint32_t>(extraOffset));
    StoreBigEndianU32(out + kExtraDataLength, static_cast<uint32_t>(curve.ExtraData.size()));
    StoreBigEndianU32(out + kAnnotationOffset, static_cast<uint32_t>(annotationOffset));
    StoreBigEndianU32(out + kAnnotationLength, static_cast<uint32_t>(curve.Annotation.size()));
    StoreBigEndianU32(out + kReferenceOffset, static_cast<uint32_t>(referenceOffset));
    StoreBigEndianU32(out + kReferenceLength, static_cast<uint32_t>(curve.Reference.size()));
    StoreBigEndianU32(out + kTrailerOffset, static_cast<uint32_t>(trailerOffset));
    StoreBigEndianU32(out + kBumpOffset, static_cast<uint32_t>(bumpOffset));

    // Sections.
    const double measuredScale = curve.MeasuredRange / 100.0;
    for (size_t i = 0; i < measured; ++i) {
        StoreI32(out + kHeaderEnd + 8 * i, curve.MeasuredX[i] * measuredScale);
        StoreI32(out + kHeaderEnd + 8 * i + 4, curve.MeasuredY[i] * measuredScale);
    }
    const double s = curve.CompensationRange / 100.0;
    for (size_t i = 0; i < compensation; ++i) {
        const double v = i < curve.CompensationValues.size() ? curve.CompensationValues[i] : 0.0;
        StoreI32(out + compensationOffset + 4 * i, v * s);
    }
    unsigned char* at = out + segmentsOffset;
    for (size_t i = 0; i < segments.size(); ++i) {
        const _dgc_tcurve_segment* segment = segments[i];
        for (double coefficient : {segment->a, segment->b, segment->c, segment->d}) {
            StoreBigEndianDouble(at, coefficient);
            at += 8;
        }
        if (i + 1 < segments.size()) {
            StoreBigEndianDouble(at, segment->Xe);
            at += 8;
        }
    }
    if (!curve.ExtraData.empty())
        std::memcpy(out + extraOffset, curve.ExtraData.data(), curve.ExtraData.size());
    if (!curve.Annotation.empty())
        std::memcpy(out + annotationOffset, curve.Annotation.data(), curve.Annotation.size());
    if (!curve.Reference.empty())
        std::memcpy(out + referenceOffset, curve.Reference.data(), curve.Reference.size());

    // Trailer and left bump block.
    unsigned char* trailer = out + trailerOffset;
    StoreI32(trailer, curve.MinValue * s);
    StoreI32(trailer + 4, curve.MaxValue * s);
    StoreI32(trailer + 8, curve.Keep0Range * s);
    StoreI32(trailer + 12, curve.MaxDensity * s);
    StoreI32(trailer + 16, curve.SmoothingFactor * s * 100.0);
    trailer[kTrailerFlags] = ComposeFlagByte(curve);
    trailer[kTrailerOptimize] = ComposeOptimizeByte(curve);
    if (bump) {
        StoreBigEndianDouble(out + bumpOffset, curve.LeftDerivativeValue);
        StoreBigEndianDouble(out + bumpOffset + 8, curve.LeftBumpRange);
    }
    *buffer = reinterpret_cast<char*>(out);
    return static_cast<int>(total);
}

} // namespace Sarnith
