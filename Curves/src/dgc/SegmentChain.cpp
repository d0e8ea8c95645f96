// Chains of cubic segments: building, copying, evaluating and releasing.
#include "dgc/SegmentChain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Sarnith {

_dgc_tcurve_segment* MakeSegmentChain(const double* records, int count)
{
    _dgc_tcurve_segment* first = nullptr;
    _dgc_tcurve_segment** link = &first;
    for (int i = 0; i < count; ++i) {
        auto* node = static_cast<_dgc_tcurve_segment*>(std::malloc(sizeof(_dgc_tcurve_segment)));
        if (node == nullptr) {
            FreeSegmentChain(first, false);
            return nullptr;
        }
        const double* r = records + 6 * i;
        *node = _dgc_tcurve_segment{r[0], r[1], r[2], r[3], r[4], r[5], nullptr};
        *link = node;
        link = &node->next;
    }
    return first;
}

_dgc_tcurve_segment* MakeSegmentBlock(const double* records, int count)
{
    if (count < 1)
        return nullptr;
    auto* block =
        static_cast<_dgc_tcurve_segment*>(std::malloc(sizeof(_dgc_tcurve_segment) * static_cast<std::size_t>(count)));
    if (block == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        const double* r = records + 6 * i;
        block[i] = _dgc_tcurve_segment{r[0], r[1], r[2], r[3], r[4], r[5], i + 1 < count ? block + i + 1 : nullptr};
    }
    return block;
}

int CountSegments(const _dgc_tcurve_segment* chain)
{
    int n = 0;
    for (; chain != nullptr; chain = chain->next)
        ++n;
    return n;
}

void FreeSegmentChain(_dgc_tcurve_segment* chain, bool oneBlock)
{
    if (oneBlock) {
        std::free(chain);
        return;
    }
    while (chain != nullptr) {
        _dgc_tcurve_segment* next = chain->next;
        std::free(chain);
        chain = next;
    }
}

_dgc_tcurve_segment* CopySegmentChain(const _dgc_tcurve_segment* chain, double scale)
{
    const bool scaled = std::fabs(scale - 100.0) > 0.001;
    const double g = scale / 100.0;
    const double f = scaled ? 100.0 / scale : 1.0;
    _dgc_tcurve_segment* first = nullptr;
    _dgc_tcurve_segment** link = &first;
    for (; chain != nullptr; chain = chain->next) {
        auto* node = static_cast<_dgc_tcurve_segment*>(std::malloc(sizeof(_dgc_tcurve_segment)));
        if (node == nullptr) {
            FreeSegmentChain(first, false);
            return nullptr;
        }
        *node = *chain;
        node->next = nullptr;
        if (scaled) {
            node->Xb = chain->Xb * g;
            node->Xe = chain->Xe * g;
            node->a = chain->a * f * f;
            node->b = chain->b * f;
            node->d = chain->d * g;
        }
        *link = node;
        link = &node->next;
    }
    return first;
}

bool EvaluateSegmentChain(const _dgc_tcurve_segment* chain, double x, double* value)
{
    SegmentChainWalker walker;
    return walker.Evaluate(chain, x, value);
}

bool SegmentChainWalker::Evaluate(const _dgc_tcurve_segment* chain, double x, double* value)
{
    // No segment ends at or after NaN.
    if (std::isnan(x))
        return false;
    x = std::clamp(x, 0.0, 100.0);
    if (chain != mHead || x < mLast) {
        mHead = chain;
        mAt = chain;
    }
    mLast = x;
    // A segment whose end is NaN is passed over, as no input reaches it.
    while (mAt != nullptr && !(mAt->Xe >= x))
        mAt = mAt->next;
    if (mAt == nullptr)
        return false;
    *value = ((mAt->a * x + mAt->b) * x + mAt->c) * x + mAt->d;
    return true;
}

void FreeCompensationCurveSegments(_dgc_tcurve_segment* chain)
{
    FreeSegmentChain(chain, false);
}

} // namespace Sarnith
