// Chunk references: line sizes, uniformity, comparisons and the dump.
#include <Plorvex/RawChunkRef.h>

#include <Mellorax/ByteRuns.h>

#include <cstring>
#include <ostream>

namespace RasterOutput {

unsigned BytesPerLine(std::int32_t width, std::uint32_t components, std::uint32_t planar, std::uint32_t bits)
{
    const unsigned n = planar ? static_cast<unsigned>(width) : static_cast<unsigned>(width) * components;
    return bits == 1 ? (n + 7) / 8 : n;
}

unsigned AlignedBytesPerLine(std::int32_t width, std::uint32_t components, std::uint32_t planar, std::uint32_t bits,
                             std::uint32_t alignment)
{
    if (alignment < 1)
        alignment = 1;
    const unsigned bytes = BytesPerLine(width, components, planar, bits);
    return (bytes + alignment - 1) / alignment * alignment;
}

bool IsConstantRange(const unsigned char* begin, const unsigned char* end)
{
    return begin < end && Mellorax::findFirstNotEqual(begin, end, *begin) == end;
}

RawChunkRef::RawChunkRef(std::uint32_t components, std::uint32_t planar, std::uint32_t bits, std::int32_t width,
                         std::int32_t height)
    : m_components(components), m_bits(bits), m_planar(planar), m_width(width), m_height(height)
{
}

RawChunkRef::~RawChunkRef() = default;

unsigned RawChunkRef::BytesPerLine() const
{
    return RasterOutput::BytesPerLine(m_width, m_components, m_planar, m_bits);
}

bool RawChunkRef::ResetPlanes()
{
    m_planes.assign(NumberOfPlanes(), DataRef());
    m_uniform = m_uniformityKnown = m_planes.empty();
    return m_planes.empty();
}

void RawChunkRef::SetPlane(std::size_t index, const DataRef& plane)
{
    m_planes.at(index).Assign(plane.begin(), plane.end());
}

void RawChunkRef::TestUniformity()
{
    m_uniform = false;
    m_uniformityKnown = true;
    for (const DataRef& plane : m_planes) {
        if (plane.begin() >= plane.end())
            continue;
        const unsigned char first = *plane.begin();
        const unsigned char* stop;
        if (first != 0) {
            // A 1-bit plane can only be uniform when it is all ink.
            if (m_bits == 1 && first < 255)
                return;
            stop = Mellorax::findFirstNotEqual(plane.begin(), plane.end(), first);
        } else {
            stop = Mellorax::findFirstNotZero(plane.begin(), plane.end());
        }
        if (stop != plane.end())
            return;
    }
    m_uniform = true;
}

bool RawChunkRef::sameFormat(const RawChunkRef& other) const
{
    return m_components == other.m_components && m_bits == other.m_bits && m_planar == other.m_planar &&
           m_width == other.m_width && m_height == other.m_height && m_planes.size() == other.m_planes.size();
}

bool RawChunkRef::IsIdentical(const RawChunkRef& other) const
{
    if (!sameFormat(other))
        return false;
    for (std::size_t i = 0; i < m_planes.size(); ++i)
        if (m_planes[i].begin() != other.m_planes[i].begin() || m_planes[i].end() != other.m_planes[i].end())
            return false;
    return true;
}

bool RawChunkRef::HasSameContent(const RawChunkRef& other) const
{
    if (!sameFormat(other))
        return false;
    for (std::size_t i = 0; i < m_planes.size(); ++i) {
        const DataRef& a = m_planes[i];
        const DataRef& b = other.m_planes[i];
        if (a.begin() == b.begin() && a.end() == b.end())
            continue;
        if (a.size() != b.size() || (a.size() && std::memcmp(a.begin(), b.begin(), a.size()) != 0))
            return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const RawChunkRef& chunk)
{
    out << "RawChunkRef\n"
        << "RawChunkRef.GetWidth(): " << chunk.GetWidth() << '\n'
        << "RawChunkRef.GetHeight(): " << chunk.GetHeight() << '\n'
        << "RawChunkRef.NumberOfPlanes(): " << chunk.NumberOfPlanes() << '\n'
        << "RawChunkRef.BitsPerComponent(): " << chunk.BitsPerComponent() << '\n'
        << "RawChunkRef.ComponentsPerSample(): " << chunk.ComponentsPerSample() << '\n'
        << "RawChunkRef.IsInterleaved(): " << (chunk.IsInterleaved() ? 1 : 0) << '\n'
        << "RawChunkRef.size(): " << chunk.size() << '\n';
    for (std::size_t i = 0; i < chunk.size(); ++i)
        out << "RawChunkRef[" << i << "].size(): " << chunk[i].size() << '\n';
    return out;
}

} // namespace RasterOutput
