// CCrc32: the reflected CRC-32 of ISO-HDLC / IEEE 802.3 (polynomial 0xEDB88320 reflected), over
// tile data and the screen database file.
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT CCrc32 {
public:
    CCrc32(); // builds the table
    void InitTable();
    // The CRC-32 of length bytes (0 for none).
    unsigned Compute(const void* data, int length) const;
    // Advances a running value: no initial value, no final inversion.
    void Update(unsigned* crc, const void* data, int length) const;
    // The CRC-32 of a whole file; 0xFFFFFFFF when it cannot be opened or read.
    unsigned ComputeFile(const char* path) const;
    // value with its lowest bits bits in reverse order.
    static unsigned Reflect(unsigned value, int bits);

private:
    unsigned m_table[256];
};
