// Reading a binary ".dgc" file into a DGC record; every offset, count and length is checked first.
#include "files/BigEndian.h"
#include "files/DgcBinaryLayout.h"
#include "files/DgcFiles.h"

#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <Sarnith/ResourceMgr.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace Sarnith {

namespace {

using namespace DgcLayout;

std::string VersionText(int major, int minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

// The header fields that locate the sections, as stored.
struct Sections {
    uint32_t measuredOffset, measuredCount, measuredRange;
    uint32_t compensationOffset, compensationCount, compensationRange;
    uint32_t segmentsOffset, segmentCount;
    uint32_t extraOffset, extraLength;
    uint32_t annotationOffset, annotationLength;
    uint32_t referenceOffset, referenceLength;
    uint32_t trailerOffset, bumpOffset;
};

// An empty text when the header fits the data, else what does not.
std::string CheckSections(const ByteView& view, const Sections& s)
{
    if (s.measuredCount > INT32_MAX || !view.HoldsItems(s.measuredOffset, s.measuredCount, 8))
        return "measured values lie outside the file";
    if (s.measuredCount > 0 && (s.measuredRange == 0 || s.measuredRange > INT32_MAX))
        return "invalid range of the measured values";
    // The stored compensation values are not read, but the table is made at their number.
    if (s.compensationCount > INT32_MAX || !view.HoldsItems(s.compensationOffset, s.compensationCount, 4))
        return "invalid number of compensation values";
    if (s.compensationRange == 0 || s.compensationRange > INT32_MAX)
        return "invalid range of the compensation values";
    if (s.segmentCount > INT32_MAX ||
        (s.segmentCount > 0 && !view.Holds(s.segmentsOffset, uint64_t(kSegmentRecord) * s.segmentCount - 8)))
        return "segments lie outside the file";
    if (!view.Holds(s.extraOffset, s.extraLength))
        return "extra data lie outside the file";
    if (!view.Holds(s.annotationOffset, s.annotationLength))
        return "the annotation lies outside the file";
    if (!view.Holds(s.referenceOffset, s.referenceLength))
        return "the reference name lies outside the file";
    if (!view.Holds(s.trailerOffset, kTrailerSize))
        return "the trailer lies outside the file";
    return {};
}

bool Damaged(DGC_TDGC& curve, Sarnith_TResourceMgr* manager, const std::string& what)
{
    LogError("The DGC file is damaged: " + what);
    curve.SetStatus(-53);
    if (manager)
        manager->SetLastError(-53);
    return false;
}

} // namespace

bool ReadBinary(DGC_TDGC& curve, const char* bytes, size_t size, Sarnith_TResourceMgr* manager)
{
    const ByteView view(reinterpret_cast<const unsigned char*>(bytes), bytes ? size : 0);
    uint8_t version = 0;
    if (!view.U8(kVersion, version))
        return Damaged(curve, manager, "the file is shorter than its header");
    curve.VersionMajor = version >> 4;
    curve.VersionMinor = version & 0x0F;
    const int major = curve.VersionMajor;
    const int minor = curve.VersionMinor;
    if (major != 0) {
        LogError("Version of the DGC file (version " + VersionText(major, minor) +
                 ") is higher than the version this software can handle (version " +
                 VersionText(0, kDgcHighestMinorVersion) + ").");
        curve.SetStatus(-55);
        if (manager)
            manager->SetLastError(-55);
        return false;
    }
    if (minor == 1) {
        LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                   "DGC file written by Mondavel 1.0 editor (version 0.1)");
        LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                   "Upgrading to MondavelPro 2.0 DGC file format (version 0.2)...");
    } else if (minor > kDgcHighestMinorVersion) {
        LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                   "Minor version of the DGC file (version " + VersionText(major, minor) +
                       ") is higher than the current version of the software (version " +
                       VersionText(0, kDgcHighestMinorVersion) + ").");
        LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                   "This higher version is compatible and should give correct output.");
        curve.SetStatus(-54);
        if (manager)
            manager->SetLastError(-54);
    }
    if (view.size() < kHeaderEnd)
        return Damaged(curve, manager, "the file is shorter than its header");

    Sections s{};
    view.U32(kMeasuredOffset, s.measuredOffset);
    view.U32(kMeasuredCount, s.measuredCount);
    view.U32(kMeasuredRange, s.measuredRange);
    view.U32(kCompensationOffset, s.compensationOffset);
    view.U32(kCompensationCount, s.compensationCount);
    view.U32(kCompensationRange, s.compensationRange);
    view.U32(kSegmentsOffset, s.segmentsOffset);
    view.U32(kSegmentCount, s.segmentCount);
    view.U32(kExtraDataOffset, s.extraOffset);
    view.U32(kExtraDataLength, s.extraLength);
    view.U32(kAnnotationOffset, s.annotationOffset);
    view.U32(kAnnotationLength, s.annotationLength);
    view.U32(kReferenceOffset, s.referenceOffset);
    view.U32(kReferenceLength, s.referenceLength);
    view.U32(kTrailerOffset, s.trailerOffset);
    view.U32(kBumpOffset, s.bumpOffset);
    const std::string problem = CheckSections(view, s);
    if (!problem.empty())
        return Damaged(curve, manager, problem);

    try {
        // Measured values.
        curve.NrOfMeasuredValues = static_cast<int>(s.measuredCount);
        // A file without pairs may store the range 0, which scales nothing: the record keeps its
        // initial range, as the XML form reads a missing or zero range.
        if (s.measuredRange != 0)
            curve.MeasuredRange = static_cast<int>(s.measuredRange);
        curve.MeasuredX.assign(s.measuredCount, 0.0);
        curve.MeasuredY.assign(s.measuredCount, 0.0);
        const double measuredScale = curve.MeasuredRange / 100.0;
        for (uint32_t i = 0; i < s.measuredCount; ++i) {
            int32_t x = 0, y = 0;
            view.I32(uint64_t(s.measuredOffset) + 8 * uint64_t(i), x);
            view.I32(uint64_t(s.measuredOffset) + 8 * uint64_t(i) + 4, y);
            curve.MeasuredX[i] = x / measuredScale;
            curve.MeasuredY[i] = y / measuredScale;
        }

        // The compensation table is refilled from the segments when first needed.
        curve.NrOfCompensationValues = static_cast<int>(s.compensationCount);
        curve.CompensationRange = static_cast<int>(s.compensationRange);
        curve.CompensationValues.clear();

        // Segments, one block chained in file order.
        if (s.segmentCount > 0) {
            auto* block =
                static_cast<_dgc_tcurve_segment*>(std::calloc(s.segmentCount, sizeof(_dgc_tcurve_segment)));
            if (!block) {
                curve.SetStatus(-1);
                return false;
            }
            curve.Segments = block;
            curve.SegmentsInOneBlock = true;
            curve.NrOfSegments = static_cast<int>(s.segmentCount);
            uint64_t at = s.segmentsOffset;
            double start = 0.0;
            for (uint32_t i = 0; i < s.segmentCount; ++i) {
                _dgc_tcurve_segment& segment = block[i];
                view.Double(at, segment.a);
                view.Double(at + 8, segment.b);
                view.Double(at + 16, segment.c);
                view.Double(at + 24, segment.d);
                at += 32;
                segment.Xb = start;
                if (i + 1 < s.segmentCount) {
                    view.Double(at, segment.Xe);
                    at += 8;
                    segment.next = &block[i + 1];
                } else {
                    segment.Xe = 100.0;
                    segment.next = nullptr;
                }
                start = segment.Xe;
                // The doubles of the file are taken as the XML form takes its numbers: finite.
                for (const double value : {segment.a, segment.b, segment.c, segment.d, segment.Xe})
                    if (!std::isfinite(value))
                        return Damaged(curve, manager,
                                       "segment " + std::to_string(i + 1) + " holds a number that is not finite");
            }
        }

        const unsigned char* base = view.At(0);
        curve.ExtraData.assign(base + s.extraOffset, base + s.extraOffset + s.extraLength);
        curve.Annotation.assign(base + s.annotationOffset, base + s.annotationOffset + s.annotationLength);

        // Trailer.
        const double scale = curve.CompensationRange / 100.0;
        int32_t minValue = 0, maxValue = 0, keep0Range = 0, maxDensity = 0, smoothing = 0;
        view.I32(s.trailerOffset, minValue);
        view.I32(s.trailerOffset + 4, maxValue);
        view.I32(s.trailerOffset + 8, keep0Range);
        view.I32(s.trailerOffset + 12, maxDensity);
        view.I32(s.trailerOffset + 16, smoothing);
        curve.MinValue = minValue / scale;
        curve.MaxValue = maxValue / scale;
        curve.Keep0Range = keep0Range / scale;
        curve.MaxDensity = maxDensity / scale;
        curve.SmoothingFactor = smoothing / (scale * 100.0);
        std::memcpy(curve.GUIFlags, base + s.trailerOffset + kTrailerFlags, 8);
        const uint8_t flags = curve.GUIFlags[0];
        ApplyFlagBytes(curve, flags, curve.GUIFlags[1]);

        // Reference.
        if ((flags & 0x80) != 0 && s.referenceLength > 0) {
            curve.Reference.assign(reinterpret_cast<const char*>(base + s.referenceOffset),
                                   s.referenceLength);
            if (!LoadReferenceCurve(curve, manager))
                return false;
        }

        // Left bump block.
        if (curve.Optimize != 0 && curve.BumpLeft != 0) {
            if (!view.Holds(s.bumpOffset, kBumpSize))
                return Damaged(curve, manager, "the left bump block lies outside the file");
            view.Double(s.bumpOffset, curve.LeftDerivativeValue);
            view.Double(s.bumpOffset + 8, curve.LeftBumpRange);
            if (!std::isfinite(curve.LeftDerivativeValue) || !std::isfinite(curve.LeftBumpRange))
                return Damaged(curve, manager, "the left bump block holds a number that is not finite");
        }
    } catch (const std::bad_alloc&) {
        curve.SetStatus(-1);
        return false;
    }
    return true;
}

} // namespace Sarnith
