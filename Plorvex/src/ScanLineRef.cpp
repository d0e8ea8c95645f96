// Line references into a client's raster.
#include <Plorvex/ScanLineRef.h>

namespace RasterOutput {

ScanLineRef::ScanLineRef(std::uint32_t components, std::uint32_t planar, std::uint32_t bits,
                         const std::vector<DataRef>& sources, std::uint32_t stride, std::uint32_t offset,
                         std::int32_t width, std::uint32_t row)
    : RawChunkRef(components, planar, bits, width, 1), m_stride(stride), m_row(row)
{
    if (sources.empty()) {
        m_uniform = m_uniformityKnown = true;
        return;
    }
    ResetPlanes();
    const unsigned bytes = RasterOutput::BytesPerLine(width, components, planar, bits);
    const std::size_t start = static_cast<std::size_t>(stride) * row + offset;
    for (std::size_t i = 0; i < sources.size() && i < m_planes.size(); ++i) {
        const unsigned char* begin = sources[i].begin() + start;
        m_planes[i].Assign(begin, begin + bytes);
    }
}

void ScanLineRef::Reset(std::uint32_t stride, std::uint32_t row)
{
    m_stride = stride;
    m_row = row;
    if (stride == 0) {
        m_planes.clear();
        m_uniform = m_uniformityKnown = true;
    } else {
        ResetPlanes();
    }
}

void ScanLineRef::AdvancePlanes(std::size_t delta)
{
    for (DataRef& plane : m_planes)
        plane.Assign(plane.begin() + delta, plane.end() + delta);
}

void ScanLineRef::SetFormat(std::uint32_t components, std::uint32_t planar, std::uint32_t bits, std::int32_t width)
{
    m_components = components;
    m_planar = planar;
    m_bits = bits;
    m_width = width;
    m_height = 1;
    m_planes.clear();
}

} // namespace RasterOutput
