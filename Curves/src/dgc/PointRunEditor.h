// A curve's point list edited in a pass that deletes points near a position it moves step by
// step: the points are kept in two runs with the gap between them at that position, so that a
// deletion moves a few pointers instead of the rest of the list.
#pragma once

#include "dgc/DGC_TCurvePoint.h"

#include <algorithm>
#include <vector>

namespace Sarnith {

class PointRunEditor {
public:
    // The count points of the list; deleted points go to dropped in the order of deletion.
    PointRunEditor(DGC_TCurvePoint** points, int count, std::vector<DGC_TCurvePoint*>& dropped)
        : points(points), total(count), left(count), right(count), dropped(dropped)
    {
    }
    PointRunEditor(const PointRunEditor&) = delete;
    PointRunEditor& operator=(const PointRunEditor&) = delete;

    int Count() const { return left + (total - right); }
    DGC_TCurvePoint& At(int i) const { return *points[i < left ? i : i - left + right]; }
    double X(int i) const { return At(i).X; }
    double Y(int i) const { return At(i).Y; }
    // Puts the gap before point i (0 <= i <= Count()).
    void MoveTo(int i)
    {
        if (left == right) {
            left = right = i;
            return;
        }
        while (left < i)
            points[left++] = points[right++];
        while (left > i)
            points[--right] = points[--left];
    }
    void Delete(int i)
    {
        dropped.push_back(&At(i));
        if (i < left) {
            std::copy(points + i + 1, points + left, points + i);
            --left;
        } else {
            const int at = i - left + right;
            std::copy_backward(points + right, points + at, points + at + 1);
            ++right;
        }
    }
    // Closes the gap; the slots after the points left are emptied. Returns the count.
    int Done()
    {
        std::copy(points + right, points + total, points + left);
        const int count = Count();
        std::fill(points + count, points + total, nullptr);
        left = right = total = count;
        return count;
    }

private:
    DGC_TCurvePoint** points;
    int total; // the slots in use: the left run, the gap, the right run
    int left;  // the left run is points[0, left)
    int right; // the right run is points[right, total)
    std::vector<DGC_TCurvePoint*>& dropped;
};

} // namespace Sarnith
