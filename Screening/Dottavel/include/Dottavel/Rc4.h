// CRc4: the RC4 stream cipher, used for the data block of the screen database file.
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT CRc4 {
public:
    CRc4();
    // A key of at least one byte; a missing key leaves the identity permutation.
    void SetKey(const unsigned char* key, int length);
    // Enciphers or deciphers in place.
    void Crypt(unsigned char* data, int length);
    unsigned char NextByte();

private:
    unsigned char m_state[256];
    unsigned m_i;
    unsigned m_j;
};
