// The screen statistics table: its order and the union of bounds.
#include "ScreenStatistics.h"

#include <algorithm>
#include <strings.h>

bool CScreenStatisticsOrder::operator()(const CScreenStatisticsKey& a, const CScreenStatisticsKey& b) const
{
    const int byCode = strcasecmp(a.dotCode.c_str(), b.dotCode.c_str());
    if (byCode != 0)
        return byCode < 0;
    if (a.angle != b.angle)
        return a.angle > b.angle;
    return a.ruling > b.ruling;
}

void CScreenStatisticsEntry::Unite(int l, int r, int b, int t)
{
    if (l == r || b == t)
        return;
    if (!HasBound()) {
        left = l;
        right = r;
        bottom = b;
        top = t;
        return;
    }
    left = std::min(left, l);
    right = std::max(right, r);
    bottom = std::min(bottom, b);
    top = std::max(top, t);
}

void AddScreenStatistics(CScreenStatistics& table, const CScreenStatisticsKey& key, int left, int right, int bottom,
                         int top, std::int64_t area)
{
    auto it = table.find(key);
    if (it == table.end()) {
        CScreenStatisticsEntry entry;
        entry.key = key.dotCode;
        entry.angle = key.angle;
        entry.ruling = key.ruling;
        it = table.emplace(key, entry).first;
    }
    it->second.Unite(left, right, bottom, top);
    it->second.area += area;
}
