// The hole centres of a supercell's dot cells, for the pixels of the standard fill that must look
// for the nearest hole among every dot. A bucket grid over the centres' periodic images (the nine
// lattice offsets that the tile's shortest distance tries) gives the few holes near a pixel; the
// caller then measures those with the tile's own distance in dot order, so that the nearest and
// its tie order (the first dot among equal distances) are those of a walk over every dot.
#pragma once

#include <Dottavel/ScreenSquare.h>

#include <vector>

class NearestHoles {
public:
    struct Hole {
        int dot;
        double v;
        double h;
    };

    // holes: each dot's hole centre as the tile gives it, in dot order.
    NearestHoles(const ScreenSquare& tile, const std::vector<Hole>& holes, double spacing);

    // The dots, ascending, whose hole lies nearest to (v, h) up to rounding; empty when there is
    // no hole.
    void Candidates(double v, double h, std::vector<int>& dots) const;

private:
    struct Image {
        int dot;
        double v;
        double h;
    };
    int bucketOf(double x) const;

    const ScreenSquare& m_tile;
    double m_origin = 0;
    double m_size = 1;
    int m_across = 1;
    std::vector<int> m_first; // per bucket (row-major) its first image; one more at the end
    std::vector<Image> m_images;
};
