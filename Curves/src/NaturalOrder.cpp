// Natural comparison of file names for resource lists.
#include "NaturalOrder.h"

namespace Sarnith {

namespace {

bool IsFigure(signed char c)
{
    return c >= '0' && c <= '9';
}
signed char UpperOrderChar(signed char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<signed char>(c - 'a' + 'A') : c;
}
signed char Lower(signed char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<signed char>(c - 'A' + 'a') : c;
}

// Compares the runs of figures starting at a and b: the longer run is the bigger number, runs of
// equal length are decided by their first differing figure.
int CompareRuns(const signed char* a, const signed char* b)
{
    int bias = 0;
    for (;; ++a, ++b) {
        if (!IsFigure(*a))
            return IsFigure(*b) ? -1 : bias;
        if (!IsFigure(*b))
            return +1;
        if (*a < *b && bias == 0)
            bias = -1;
        else if (*a > *b && bias == 0)
            bias = +1;
    }
}

} // namespace

bool NaturalLess(const char* aText, const char* bText)
{
    const signed char empty[1] = {0};
    const auto* a = aText ? reinterpret_cast<const signed char*>(aText) : empty;
    const auto* b = bText ? reinterpret_cast<const signed char*>(bText) : empty;
    // Zeros skipped over the whole comparison: of names differing only there, more zeros first.
    int za = 0;
    int zb = 0;
    for (;;) {
        while (*a == '0') {
            ++a;
            ++za;
        }
        while (*b == '0') {
            ++b;
            ++zb;
        }
        if (IsFigure(*a) && IsFigure(*b)) {
            int result = CompareRuns(a, b);
            if (result != 0)
                return result < 0;
        }
        if (*a == 0 && *b == 0)
            return zb < za;
        if (*a != *b) {
            signed char ua = UpperOrderChar(*a);
            signed char ub = UpperOrderChar(*b);
            if (ua != ub) {
                signed char la = Lower(ua);
                signed char lb = Lower(ub);
                if (la != lb)
                    return la < lb;
            }
        }
        // Both NUL was handled above; one NUL differs from any other byte and returned.
        ++a;
        ++b;
    }
}

} // namespace Sarnith
