// VHCoord: a pixel position (row V, column H).
#pragma once

#include <Dottavel/Dottavel_export.h>

class DOTTAVEL_EXPORT VHCoord {
public:
    VHCoord() = default;
    VHCoord(int v, int h) : V(v), H(h) {}
    VHCoord& operator+=(const VHCoord& other)
    {
        V += other.V;
        H += other.H;
        return *this;
    }
    VHCoord& operator-=(const VHCoord& other)
    {
        V -= other.V;
        H -= other.H;
        return *this;
    }

    int V = 0;
    int H = 0;
};
