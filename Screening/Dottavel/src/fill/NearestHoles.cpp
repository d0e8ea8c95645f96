#include "NearestHoles.h"

#include "../tiles/LatticeImages.h"

#include <algorithm>
#include <cmath>

NearestHoles::NearestHoles(const ScreenSquare& tile, const std::vector<Hole>& holes, double spacing)
    : m_tile(tile)
{
    const double A = tile.getA();
    const double B = tile.getB();
    const auto offsets = LatticeImages(A, B);
    // Normalised centres lie in the box of A + B; their images within one box width of it.
    const double side = A + B;
    m_origin = -side - 1;
    m_size = std::max(2.0, spacing);
    m_across = static_cast<int>(std::ceil((3 * side + 2) / m_size)) + 1;
    std::vector<Image> images;
    images.reserve(holes.size() * 9);
    for (const Hole& hole : holes) {
        double v = hole.v;
        double h = hole.h;
        tile.Normalise(v, h);
        for (const auto& o : offsets)
            images.push_back(Image{hole.dot, v + o[0], h + o[1]});
    }
    const size_t buckets = static_cast<size_t>(m_across) * m_across;
    m_first.assign(buckets + 1, 0);
    for (const Image& image : images)
        ++m_first[static_cast<size_t>(bucketOf(image.v)) * m_across + bucketOf(image.h) + 1];
    for (size_t b = 0; b < buckets; ++b)
        m_first[b + 1] += m_first[b];
    std::vector<int> next(m_first.begin(), m_first.end() - 1);
    m_images.resize(images.size());
    for (const Image& image : images)
        m_images[static_cast<size_t>(next[static_cast<size_t>(bucketOf(image.v)) * m_across + bucketOf(image.h)]++)] =
            image;
}

int NearestHoles::bucketOf(double x) const
{
    const double b = std::floor((x - m_origin) / m_size);
    return b < 0 ? 0 : (b >= m_across ? m_across - 1 : static_cast<int>(b));
}

void NearestHoles::Candidates(double v, double h, std::vector<int>& dots) const
{
    dots.clear();
    m_tile.Normalise(v, h);
    const int qv = bucketOf(v);
    const int qh = bucketOf(h);
    // Rings of buckets around the pixel's bucket: an image k rings away lies more than (k - 1)
    // bucket sizes from the pixel, so the search ends with the first ring beyond the nearest
    // image found. Images within a hair of the nearest are kept for the caller's exact measure.
    struct Seen {
        double d;
        int dot;
    };
    std::vector<Seen> seen;
    double best = -1;
    auto visit = [&](int bv, int bh) {
        if (bv < 0 || bh < 0 || bv >= m_across || bh >= m_across)
            return;
        const size_t b = static_cast<size_t>(bv) * m_across + bh;
        for (int i = m_first[b]; i < m_first[b + 1]; ++i) {
            const Image& image = m_images[static_cast<size_t>(i)];
            const double ev = image.v - v;
            const double eh = image.h - h;
            const double d = ev * ev + eh * eh;
            seen.push_back(Seen{d, image.dot});
            if (best < 0 || d < best)
                best = d;
        }
    };
    for (int k = 0; k < m_across; ++k) {
        if (best >= 0) {
            const double reach = (k - 1) * m_size;
            if (k > 1 && reach * reach > best * (1 + 1e-9) + 1e-9)
                break;
        }
        if (k == 0) {
            visit(qv, qh);
            continue;
        }
        for (int dh = -k; dh <= k; ++dh) {
            visit(qv - k, qh + dh);
            visit(qv + k, qh + dh);
        }
        for (int dv = -k + 1; dv <= k - 1; ++dv) {
            visit(qv + dv, qh - k);
            visit(qv + dv, qh + k);
        }
    }
    if (best < 0)
        return;
    const double limit = best * (1 + 1e-9) + 1e-9;
    for (const Seen& s : seen)
        if (s.d <= limit)
            dots.push_back(s.dot);
    std::sort(dots.begin(), dots.end());
    dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
}
