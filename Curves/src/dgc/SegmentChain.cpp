// Chains of cubic segments: building, copying, evaluating and releasing.
#include "dgc/SegmentChain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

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

_dgc_tcurve_segment* RefillSegmentChain(_dgc_tcurve_segment** spare, const double* records, int count)
{
    _dgc_tcurve_segment* first = nullptr;
    _dgc_tcurve_segment** link = &first;
    for (int i = 0; i < count; ++i) {
        _dgc_tcurve_segment* node = *spare;
        if (node != nullptr) {
            *spare = node->next;
        } else {
            node = static_cast<_dgc_tcurve_segment*>(std::malloc(sizeof(_dgc_tcurve_segment)));
            if (node == nullptr) {
                FreeSegmentChain(first, false);
                return nullptr;
            }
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

bool SegmentChainIndex::Current(const _dgc_tcurve_segment* chain, int count)
{
    if (chain == nullptr)
        return false;
    if (chain == head && count == nodes && std::memcmp(chain, &first, sizeof first) == 0)
        return true;
    segments.clear();
    reach.clear();
    endReach.clear();
    pastEndAt = -1;
    double running = -std::numeric_limits<double>::infinity();
    double runningEnd = running;
    for (const _dgc_tcurve_segment* s = chain; s != nullptr; s = s->next) {
        if (pastEndAt < 0 && s->Xb >= 100.0)
            pastEndAt = static_cast<int>(segments.size());
        if (s->Xe > running)
            running = s->Xe;
        const double atEnd = ((s->a * s->Xe + s->b) * s->Xe + s->c) * s->Xe + s->d;
        if (atEnd > runningEnd)
            runningEnd = atEnd;
        segments.push_back(*s);
        reach.push_back(running);
        endReach.push_back(runningEnd);
    }
    head = chain;
    nodes = count;
    std::memcpy(&first, chain, sizeof first);
    return true;
}

bool SegmentChainIndex::Evaluate(const _dgc_tcurve_segment* chain, int count, double x, double* value)
{
    if (std::isnan(x))
        return false;
    if (!Current(chain, count))
        return false;
    x = std::clamp(x, 0.0, 100.0);
    // The first running maximum at or above x is the first segment whose own Xe is.
    const auto at = std::lower_bound(reach.begin(), reach.end(), x);
    if (at == reach.end())
        return false;
    const _dgc_tcurve_segment* s = &segments[static_cast<std::size_t>(at - reach.begin())];
    *value = ((s->a * x + s->b) * x + s->c) * x + s->d;
    return true;
}

int SegmentChainIndex::FindInverse(const _dgc_tcurve_segment* chain, int count, double y, bool* pastEnd,
                                   const _dgc_tcurve_segment** segment, const _dgc_tcurve_segment** last)
{
    *pastEnd = false;
    *segment = nullptr;
    *last = nullptr;
    if (!Current(chain, count))
        return -1;
    int found = -1;
    if (!std::isnan(y)) {
        const auto at = std::lower_bound(endReach.begin(), endReach.end(), y);
        if (at != endReach.end())
            found = static_cast<int>(at - endReach.begin());
    }
    if (pastEndAt >= 0 && (found < 0 || pastEndAt <= found)) {
        *pastEnd = true;
        *segment = &segments[static_cast<std::size_t>(pastEndAt)];
        return pastEndAt;
    }
    if (found < 0) {
        *last = &segments.back();
        return -1;
    }
    *segment = &segments[static_cast<std::size_t>(found)];
    return found;
}

void FreeCompensationCurveSegments(_dgc_tcurve_segment* chain)
{
    FreeSegmentChain(chain, false);
}

} // namespace Sarnith
