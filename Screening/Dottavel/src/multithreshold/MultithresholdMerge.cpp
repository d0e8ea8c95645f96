// CMultithresholdSsb: merging the flips of a second array (another effect's result on a copy of
// the tile) into the tile's own flips over a tone range.
#include <Dottavel/MultithresholdSsb.h>

#include <cmath>

namespace {

// Index of the first flip at least level (count when none).
int firstAtLeast(const flippix& cell, int level)
{
    int i = 0;
    while (i < cell.nflips && cell.flips[i] < level)
        ++i;
    return i;
}

// The list's state at level: a flip exactly at level counts.
bool stateAt(const flippix& cell, int level)
{
    const int i = firstAtLeast(cell, level);
    if (i < cell.nflips && cell.flips[i] == level)
        return i % 2 == 0;
    return i % 2 == 1;
}

bool hasFlipAt(const flippix& cell, int level)
{
    const int i = firstAtLeast(cell, level);
    return i < cell.nflips && cell.flips[i] == level;
}

bool isOn(const flippix& cell)
{
    return cell.nflips % 2 == 1;
}

} // namespace

namespace {

// Appends through the storage rule; false (error recorded) when the list cannot grow.
bool append(CMultithresholdSsb& tile, flippix& cell, int level)
{
    if (tile.Alloc4Flips(&cell) != 0) {
        tile.AppendError("CMultithresholdSsb::MergeFlips", 0, "Error in Alloc4Flips");
        return false;
    }
    cell.flips[cell.nflips++] = level;
    return true;
}

void replace(flippix& own, flippix& fresh)
{
    delete[] own.flips;
    own = fresh;
    fresh = flippix{};
}

} // namespace

int CMultithresholdSsb::MergeFlips(flippix** other, int from, int to)
{
    if (arrf == nullptr && ConvertToFlips() != 0)
        return AppendError("CMultithresholdSsb::MergeFlips", 0, "Error in ConvertToFlips()");
    const int lo = from > 0 ? from : 0;
    const int hi = to >= 0 ? to : maxlevel;
    if (hi < lo)
        return 0;
    int largest = 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& own = arrf[v][h];
            if (own.nflips < 1)
                continue;
            const flippix& oth = other[v][h];
            if (oth.nflips < 1)
                return SetError("CMultithresholdSsb::MergeFlips", 13004, "Error in merging Highlight and Shadow effects");
            flippix fresh;
            bool ok = true;
            int j = 0;
            if (lo >= 1) {
                for (int k = 0; ok && k < own.nflips && own.flips[k] < lo; ++k)
                    ok = append(*this, fresh, own.flips[k]);
                j = firstAtLeast(oth, lo);
                if (ok && stateAt(oth, lo) != isOn(fresh) && !hasFlipAt(oth, lo))
                    ok = append(*this, fresh, lo);
            }
            if (hi < maxlevel) {
                for (; ok && j < oth.nflips && oth.flips[j] <= hi; ++j)
                    ok = append(*this, fresh, oth.flips[j]);
                int k = firstAtLeast(own, hi + 1);
                const bool exact = k < own.nflips && own.flips[k] == hi + 1;
                if (exact && isOn(fresh) == stateAt(own, hi + 1))
                    ++k;
                else if (ok && !exact && isOn(fresh) != stateAt(own, hi + 1))
                    ok = append(*this, fresh, hi + 1);
                for (; ok && k < own.nflips; ++k)
                    ok = append(*this, fresh, own.flips[k]);
            } else {
                for (; ok && j < oth.nflips; ++j)
                    ok = append(*this, fresh, oth.flips[j]);
            }
            if (ok && fresh.nflips % 2 == 0)
                ok = append(*this, fresh, maxlevel);
            if (!ok) {
                delete[] fresh.flips;
                return GetErrorNr();
            }
            replace(own, fresh);
            if (own.nflips > largest)
                largest = own.nflips;
        }
    ShowInfo(1, "MergeFlips: Maximum number of flips after merge: %d\n", largest);
    return 0;
}

int CMultithresholdSsb::MergeFlips_AMHighlightRange(flippix** other, int level, double scale)
{
    if (arrf == nullptr && ConvertToFlips() != 0)
        return AppendError("CMultithresholdSsb::MergeFlips_AMHighlightRange", 0, "Error in ConvertToFlips()");
    const double factor = scale > 0 ? scale : 1.0;
    int largest = 0;
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            flippix& own = arrf[v][h];
            if (own.nflips < 1)
                continue;
            const flippix& oth = other[v][h];
            if (oth.nflips < 1)
                return SetError("CMultithresholdSsb::MergeFlips_AMHighlightRange", 13004,
                                "Error in merging Highlight and Shadow effects");
            const bool below = firstAtLeast(own, level) % 2 == 1; // own state just below level
            const bool scaled = arrp[v][h].thr < level;
            flippix fresh;
            bool ok = true;
            for (int j = 0; ok && j < oth.nflips; ++j) {
                int f = oth.flips[j];
                if (scaled) {
                    const double x = f * factor;
                    f = static_cast<int>(x >= 0 ? std::trunc(x + 0.5) : -std::trunc(-x + 0.5));
                }
                if (f >= level)
                    break;
                ok = append(*this, fresh, f);
            }
            if (ok && isOn(fresh) != below)
                ok = append(*this, fresh, level);
            for (int k = firstAtLeast(own, level); ok && k < own.nflips; ++k)
                ok = append(*this, fresh, own.flips[k]);
            if (ok && fresh.nflips % 2 == 0)
                ok = append(*this, fresh, maxlevel);
            if (!ok) {
                delete[] fresh.flips;
                return GetErrorNr();
            }
            replace(own, fresh);
            if (own.nflips > largest)
                largest = own.nflips;
        }
    ShowInfo(1, "MergeFlips: Maximum number of flips after merge: %d\n", largest);
    return 0;
}
