// The screen statistics of one generator run: per screen the union of its samples' bounds and
// the sum of their pixel areas, read by the LEN writer's screen-information tag.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct CScreenStatisticsKey {
    std::string dotCode; // "CPP" for patterns and bitmaps, "SOLIDS" for other images
    double angle = 0.0;  // degrees
    double ruling = 0.0; // lines per inch at the output resolution
};

// Dot code ascending without regard to case, then angle descending, then ruling descending.
struct CScreenStatisticsOrder {
    bool operator()(const CScreenStatisticsKey& a, const CScreenStatisticsKey& b) const;
};

struct CScreenStatisticsEntry {
    std::string key; // the dot code text
    double angle = 0.0;
    double ruling = 0.0;
    int left = -1;
    int right = -1;
    int bottom = -1;
    int top = -1;
    std::int64_t area = 0;

    bool HasBound() const { return left != right && bottom != top && left >= 0; }
    // Unites the bound (left, right, bottom, top) into this entry's bound; empty bounds are ignored.
    void Unite(int l, int r, int b, int t);
};

using CScreenStatistics = std::map<CScreenStatisticsKey, CScreenStatisticsEntry, CScreenStatisticsOrder>;

// Adds a sample's bound and area under key.
void AddScreenStatistics(CScreenStatistics& table, const CScreenStatisticsKey& key, int left, int right, int bottom,
                         int top, std::int64_t area);
