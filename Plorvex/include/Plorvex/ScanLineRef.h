// A reference to one line of a larger raster held elsewhere.
#pragma once

#include <Plorvex/RawChunkRef.h>

namespace RasterOutput {

class PLORVEX_EXPORT ScanLineRef : public RawChunkRef {
public:
    ScanLineRef() { m_height = 1; }
    // Plane i starts at sources[i].begin() + stride x row + offset and spans one line; with no
    // sources the reference has no planes.
    ScanLineRef(std::uint32_t components, std::uint32_t planar, std::uint32_t bits, const std::vector<DataRef>& sources,
                std::uint32_t stride, std::uint32_t offset, std::int32_t width, std::uint32_t row);
    // A stride of 0 drops the planes; any other re-creates them empty.
    void Reset(std::uint32_t stride, std::uint32_t row);
    std::uint32_t Stride() const { return m_stride; }
    std::uint32_t Row() const { return m_row; }
    // Moves every plane by delta bytes (the band handler's walk from line to line).
    void AdvancePlanes(std::size_t delta);
    // Sets the format fields of a line reference (height 1, no planes).
    void SetFormat(std::uint32_t components, std::uint32_t planar, std::uint32_t bits, std::int32_t width);

private:
    std::uint32_t m_stride = 0;
    std::uint32_t m_row = 0;
};

} // namespace RasterOutput
