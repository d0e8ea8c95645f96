// A chunk of raster data (line, band or tile) referenced in client memory, one range per plane.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include <Plorvex/DataRef.h>
#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

// Bytes of one line: width samples per plane (width x components when interleaved), 1-bit data
// rounded up to whole bytes.
PLORVEX_EXPORT unsigned BytesPerLine(std::int32_t width, std::uint32_t components, std::uint32_t planar,
                                     std::uint32_t bits);
// BytesPerLine rounded up to a multiple of alignment (at least 1).
PLORVEX_EXPORT unsigned AlignedBytesPerLine(std::int32_t width, std::uint32_t components, std::uint32_t planar,
                                            std::uint32_t bits, std::uint32_t alignment);
// True for a non-empty range whose bytes all equal the first.
PLORVEX_EXPORT bool IsConstantRange(const unsigned char* begin, const unsigned char* end);

class PLORVEX_EXPORT RawChunkRef {
public:
    RawChunkRef() = default;
    RawChunkRef(std::uint32_t components, std::uint32_t planar, std::uint32_t bits, std::int32_t width,
                std::int32_t height);
    RawChunkRef(const RawChunkRef&) = default;
    RawChunkRef& operator=(const RawChunkRef&) = default;
    virtual ~RawChunkRef();
    virtual unsigned BytesPerLine() const;

    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }
    std::uint32_t NumberOfPlanes() const { return m_planar ? m_components : 1; }
    std::uint32_t BitsPerComponent() const { return m_bits; }
    std::uint32_t ComponentsPerSample() const { return m_components; }
    std::uint32_t Planar() const { return m_planar; }
    bool IsInterleaved() const { return m_planar == 0; }
    std::size_t size() const { return m_planes.size(); }
    const DataRef& operator[](std::size_t index) const { return m_planes[index]; }

    // Re-creates NumberOfPlanes() empty ranges; both uniformity flags become "no planes".
    bool ResetPlanes();
    void SetPlane(std::size_t index, const DataRef& plane);
    void TestUniformity();
    bool IsUniform() const { return m_uniform; }
    bool IsUniformityKnown() const { return m_uniformityKnown; }

    // Same format and the same memory.
    bool IsIdentical(const RawChunkRef& other) const;
    // Same format and, plane by plane, the same memory or equal bytes.
    bool HasSameContent(const RawChunkRef& other) const;

protected:
    std::vector<DataRef> m_planes;
    std::uint32_t m_components = 0;
    std::uint32_t m_bits = 0;
    std::uint32_t m_planar = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_uniform = false;
    bool m_uniformityKnown = false;

    bool sameFormat(const RawChunkRef& other) const;
};

// The diagnostic dump, one "RawChunkRef..." line per property and per plane.
PLORVEX_EXPORT std::ostream& operator<<(std::ostream& out, const RawChunkRef& chunk);

} // namespace RasterOutput
