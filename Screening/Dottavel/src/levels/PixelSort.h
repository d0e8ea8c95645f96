// The pixel sort of the orderings: an in-place quicksort with a fixed pivot generator (so equal
// input gives equal order on every run), insertion for short ranges and an explicit stack.
#pragma once

#include <Dottavel/Ssb.h>

#include <cstddef>
#include <cstdio>

namespace PixelSort {

constexpr int kStackEntries = 50;

// Sorts a[1..n] by height, ascending or descending (a[0] is never touched). false, after the
// line "NSTACK too small in QCKSORT", when the sort would need more than stackEntries entries;
// the array then holds the same pixels in some order.
inline bool Sort(Ssb::pixel** a, std::ptrdiff_t n, bool descending, int stackEntries = kStackEntries)
{
    auto after = [descending](const Ssb::pixel* x, const Ssb::pixel* y) {
        return descending ? x->height < y->height : x->height > y->height;
    };
    std::ptrdiff_t stack[kStackEntries + 1];
    if (stackEntries > kStackEntries)
        stackEntries = kStackEntries;
    int top = 0;
    std::ptrdiff_t l = 1;
    std::ptrdiff_t ir = n;
    long long s = 0;
    for (;;) {
        if (ir - l + 1 < 7) {
            for (std::ptrdiff_t j = l + 1; j <= ir; ++j) {
                Ssb::pixel* x = a[j];
                std::ptrdiff_t i = j - 1;
                while (i > 0 && i >= l && after(a[i], x)) {
                    a[i + 1] = a[i];
                    --i;
                }
                a[i + 1] = x;
            }
            if (top == 0)
                return true;
            ir = stack[top--];
            l = stack[top--];
            continue;
        }
        std::ptrdiff_t i = l;
        std::ptrdiff_t j = ir;
        s = (s * 211 + 1663) % 7875;
        const std::ptrdiff_t q = l + static_cast<std::ptrdiff_t>(((ir - l + 1) * s) / 7875);
        Ssb::pixel* pivot = a[q];
        a[q] = a[l];
        for (;;) {
            while (j > 0 && after(a[j], pivot))
                --j;
            if (j <= i) {
                a[i] = pivot;
                break;
            }
            a[i++] = a[j];
            while (i <= n && after(pivot, a[i]))
                ++i;
            if (j <= i) {
                i = j;
                a[i] = pivot;
                break;
            }
            a[j--] = a[i];
        }
        if (top + 2 > stackEntries) {
            std::printf("NSTACK too small in QCKSORT\n");
            return false;
        }
        if (ir - i >= i - l) {
            stack[++top] = i + 1;
            stack[++top] = ir;
            ir = i - 1;
        } else {
            stack[++top] = l;
            stack[++top] = i - 1;
            l = i + 1;
        }
    }
}

} // namespace PixelSort
