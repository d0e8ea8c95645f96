// Blocks the exports hand to their callers: in the caller's memory zone, or on the C heap
// without one. A Block is released again unless it is handed over.
#pragma once

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/Dottavel_export.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ScrGen {

// The header block: 256 bytes holding a csbheader.
constexpr size_t kHeaderBlock = 256;

inline void* Allocate(cdl_zone* zone, size_t size)
{
    if (size == 0)
        return nullptr;
    return zone != nullptr ? cdl_zalloc(zone, size) : std::calloc(1, size);
}

inline void Free(cdl_zone* zone, void* block, size_t size)
{
    if (block == nullptr)
        return;
    if (zone != nullptr)
        cdl_zfree(zone, block, size);
    else
        std::free(block);
}

class Block {
public:
    Block(cdl_zone* zone, size_t size) : m_zone(zone), m_size(size), m_block(Allocate(zone, size)) {}
    ~Block() { Free(m_zone, m_block, m_size); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    explicit operator bool() const { return m_block != nullptr; }
    void* get() const { return m_block; }
    unsigned char* bytes() const { return static_cast<unsigned char*>(m_block); }
    void* release()
    {
        void* b = m_block;
        m_block = nullptr;
        return b;
    }

private:
    cdl_zone* m_zone;
    size_t m_size;
    void* m_block;
};

// The angle a dot-name export generates at for the requested angle and angle conversion.
DOTTAVEL_EXPORT double ConvertedAngle(double angle, const char* dot, int angleConversion);
// The sample file body after its open: false when it is short, empty or holds more than capacity
// values.
DOTTAVEL_EXPORT bool ReadSamples(fdbtyp* file, int capacity, std::vector<uint16_t>& matrix, int& width, int& height);

} // namespace ScrGen
