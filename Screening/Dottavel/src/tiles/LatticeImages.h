// The nine offsets of a tile position's images nearest to it on the tile lattice of A and B: the
// position itself and its eight neighbours, in the order in which shortest distances try them
// (the first of equal distances wins).
#pragma once

#include <array>

template <typename T> inline std::array<std::array<T, 2>, 9> LatticeImages(T A, T B)
{
    return {{{T(0), T(0)},
             {-A, B},
             {B - A, A + B},
             {B, A},
             {A + B, A - B},
             {A, -B},
             {A - B, -A - B},
             {-B, -A},
             {-A - B, B - A}}};
}
