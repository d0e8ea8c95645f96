// The concentric ring generator: ring-level table, dot growth order, pixel lists.
#include "ConcentricGenerator.h"
#include "../tiles/TileMemory.h"
#include "../utilities/Rounding.h"
#include "ConcentricGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <numeric>
#include <unordered_map>

namespace {

constexpr int32_t kLevels = 4096;

// The large work arrays of a build honour the tiles' allocation failure switch.
void claimMemory()
{
    if (TileMemory_NextFails())
        throw std::bad_alloc();
}

int32_t clampLevel(int64_t level)
{
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(level, 0), kLevels - 1));
}

} // namespace

namespace GenerateConcentric {

ostrumSpotFunction::ostrumSpotFunction()
{
    m_table.Alloc(kLevels);
}

ostrumSpotFunction::~ostrumSpotFunction() = default;

Concentric::~Concentric()
{
    m_table.Free();
}

void Concentric::SpotValues(DoubleList& out, double x, double y) const
{
    const int32_t h = m_spot.Height(x, y);
    const int32_t level = clampLevel(int64_t{m_maximumLevel} - h);
    out = m_table.GetLevel(level);
    for (double& v : out.values) {
        v *= m_maximumLevel;
        if (v == 0.0)
            v = 1.0;
    }
}

bool Concentric::MakeRingLevels(double f, double ring, double space, int32_t dotArea, std::string& error)
{
    const int32_t Lmax = m_maximumLevel;
    m_spot.Init(f, Lmax);
    m_frequency = f;
    m_ring = ring;
    m_space = space;
    m_dotArea = dotArea;

    std::vector<double> h(kLevels);
    for (int32_t i = 0; i < kLevels; ++i)
        h[static_cast<size_t>(i)] = static_cast<double>(i) / Lmax;
    LevelRingTable table;
    table.Alloc(kLevels);
    table.AppendSingletons(h.data(), kLevels);

    // Each round cuts the next ring edge; the stretch maps the heights above the inscribed disc
    // back onto the disc of the ring width.
    const double a = ring * f * std::sqrt(kPi);
    const double b = space * f * std::sqrt(kPi);
    const double S = (kPi / 4 - a * a) / (-(1 - kPi / 4));
    double d = a;
    int rounds = 0;
    std::vector<double> round(kLevels);
    for (;;) {
        bool positive = false;
        for (int32_t i = 0; i < kLevels; ++i) {
            const double hi = h[static_cast<size_t>(i)];
            const double hs = hi <= kPi / 4 ? hi : (hi - kPi / 4) * S + kPi / 4;
            const double e = std::sqrt(std::max(0.0, hs)) - d;
            round[static_cast<size_t>(i)] = e > 0 ? e * e : 0.0;
            positive = positive || e > 0;
        }
        if (!positive)
            break;
        if (rounds + 1 >= ConcentricScreenGenerator::kMaxLevelValues) {
            error = "Too many rings for one spot level";
            return false;
        }
        LevelRingTable next;
        next.Alloc(kLevels);
        for (int32_t i = 0; i < kLevels; ++i) {
            DoubleList one;
            one.values.push_back(round[static_cast<size_t>(i)]);
            next.AppendLevel(MergeSorted(table.GetLevel(i), one));
        }
        table = std::move(next);
        d += rounds % 2 == 0 ? b : a;
        ++rounds;
    }
    m_rounds = rounds;

    // Quantised to the levels.
    for (int32_t i = 0; i < table.levelsFilled(); ++i) {
        double* v = table.LevelValues(i);
        for (int32_t k = 0; k < table.LevelCount(i); ++k)
            v[k] = std::trunc(v[k] * (kLevels - 1));
    }

    // Gap filling: every level lists the integer levels its values pass on the way from the
    // level below, so that no crossing is lost between neighbouring heights.
    LevelRingTable filled;
    filled.Alloc(kLevels);
    const double zero = 0.0, top = kLevels - 1;
    filled.AppendLevel(&zero, 1);
    std::vector<int> state(static_cast<size_t>(table.LevelCount(0)), 2);
    std::vector<double> list;
    for (int32_t i = 1; i <= kLevels - 2; ++i) {
        list.clear();
        const int32_t n = std::min({table.LevelCount(i), table.LevelCount(0), table.LevelCount(i - 1),
                                    table.LevelCount(i + 1)});
        const double* pv = table.LevelValues(i - 1);
        const double* cv = table.LevelValues(i);
        const double* nv = table.LevelValues(i + 1);
        for (int32_t k = 0; k < n; ++k) {
            const double p = pv[k], c = cv[k], nx = nv[k];
            int& st = state[static_cast<size_t>(k)];
            if (c == 0 && nx > 0)
                list.push_back(0);
            if (c < p) {
                for (int64_t m = static_cast<int64_t>(c); m <= static_cast<int64_t>(p) - 1; ++m) {
                    list.push_back(static_cast<double>(m));
                    if (list.size() > static_cast<size_t>(ConcentricScreenGenerator::kMaxLevelValues))
                        break;
                }
                if (st > 0)
                    list.push_back(std::trunc(p));
                st = -1;
            } else if (c > p) {
                if (st < 0)
                    list.push_back(p);
                st = 1;
                for (int64_t m = static_cast<int64_t>(p) + 1; m <= static_cast<int64_t>(c); ++m) {
                    list.push_back(static_cast<double>(m));
                    if (list.size() > static_cast<size_t>(ConcentricScreenGenerator::kMaxLevelValues))
                        break;
                }
            }
            if (list.size() > static_cast<size_t>(ConcentricScreenGenerator::kMaxLevelValues)) {
                error = "More than 100 ring values for one spot level";
                return false;
            }
        }
        filled.AppendLevel(list.data(), static_cast<int32_t>(list.size()));
    }
    filled.AppendLevel(&top, 1);

    // Inversion: level j lists the spot levels whose filled list holds j, as signed magnitudes.
    std::vector<std::vector<int32_t>> holders(kLevels);
    for (int32_t i = 0; i < filled.levelsFilled(); ++i) {
        const double* v = filled.LevelValues(i);
        for (int32_t k = 0; k < filled.LevelCount(i); ++k) {
            const double j = v[k];
            if (!(j >= 0 && j <= kLevels - 1))
                continue;
            std::vector<int32_t>& hold = holders[static_cast<size_t>(j)];
            if (hold.empty() || hold.back() != i)
                hold.push_back(i);
        }
    }
    m_table.Alloc(kLevels);
    std::vector<double> entries;
    for (int32_t j = 0; j < kLevels; ++j) {
        std::vector<int32_t>& hold = holders[static_cast<size_t>(j)];
        if (hold.size() > static_cast<size_t>(ConcentricScreenGenerator::kMaxInversionValues)) {
            error = "More than 500 ring crossings for one spot level";
            return false;
        }
        if (hold.empty())
            hold.push_back(0);
        if (hold.size() % 2 == 0)
            hold.pop_back();
        entries.clear();
        for (size_t t = 0; t < hold.size(); ++t)
            entries.push_back(t % 2 == 0 ? static_cast<double>(kLevels - 1 - hold[t])
                                         : static_cast<double>(hold[t] - (kLevels - 1)));
        m_table.AppendLevel(entries.data(), static_cast<int32_t>(entries.size()));
    }
    m_table.Grow(m_table.valuesUsed());
    for (int32_t j = 0; j < m_table.levelsFilled(); ++j) {
        double* v = m_table.LevelValues(j);
        for (int32_t k = 0; k < m_table.LevelCount(j); ++k)
            v[k] /= (kLevels - 1);
    }
    return true;
}

} // namespace GenerateConcentric

ConcentricScreenGenerator::ConcentricScreenGenerator() = default;

void ConcentricScreenGenerator::SamplingOffset(int32_t K, int32_t L, int32_t M, double& e1, double& e2)
{
    e1 = e2 = 0;
    if (std::abs(K) == std::abs(L)) {
        e2 = 0.5;
    } else if ((K == 0 && L != 0 && (M / L) % 2 != 0) || (L == 0 && K != 0 && (M / K) % 2 != 0)) {
        e1 = e2 = 0.5;
    }
}

int ConcentricScreenGenerator::Build(LevelRingTable& out, const ConcentricTileRequest& request)
{
    m_error.clear();
    try {
        return build(out, request);
    } catch (const std::bad_alloc&) {
        m_error = "Not enough memory to build the concentric screen";
    } catch (const std::length_error&) {
        m_error = "Not enough memory to build the concentric screen";
    }
    return -1;
}

int ConcentricScreenGenerator::heightAt(int x, int y) const
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_M) + static_cast<size_t>(x);
    double u = 0, v = 0;
    pixelToCell(m_K, m_L, m_M, x + m_e1, y + m_e2, 0, 0, u, v);
    double p = u + m_dispX[at] + 0.5, q = v + m_dispY[at] + 0.5;
    wrapCellOffset(p, q);
    return std::min(std::max(m_spot.Height(p, q), 0), m_maximumLevel);
}

int ConcentricScreenGenerator::build(LevelRingTable& out, const ConcentricTileRequest& rq)
{
    if (rq.M < 1 || rq.M > 46340 || (rq.K == 0 && rq.L == 0) || std::abs(rq.K) > 46340 || std::abs(rq.L) > 46340) {
        m_error = "Invalid concentric tile geometry";
        return -1;
    }
    m_K = rq.K;
    m_L = rq.L;
    m_M = rq.M;
    m_ring = rq.ringThickness;
    m_space = rq.spaceThickness;
    m_dotArea = rq.dotArea;
    m_maximumLevel = 4095;
    tileAngleAndFrequency(m_K, m_L, m_M, m_angle, m_frequency);
    const size_t pixels = static_cast<size_t>(m_M) * static_cast<size_t>(m_M);
    claimMemory();
    m_dispX.assign(pixels, 0.0);
    m_dispY.assign(pixels, 0.0);
    makeDisplacementField(m_dispX.data(), m_dispY.data(), rq.displacementAmplitude, m_M, m_angle, m_frequency);
    claimMemory();
    m_pixels.Alloc(static_cast<int32_t>(pixels));
    if (!m_concentric.MakeRingLevels(m_frequency, m_ring, m_space, rq.dotArea == 0 ? 0 : 1, m_error))
        return -1;
    m_spot.Init(m_frequency, m_maximumLevel);
    SamplingOffset(m_K, m_L, m_M, m_e1, m_e2);

    if (!classify(rq))
        return -1;
    assignRanks();
    if (!lookupLists())
        return -1;
    if (m_dotArea == 0)
        remapToPixelArea();
    m_pixels.setFinished(true);
    // The generator is done with its pixel table: the copy takes it over.
    out = std::move(m_pixels);
    return 0;
}

namespace {

// Brings the pixels of a cell that straddles the tile edge together: at a rise of more than
// limit from one pixel to the next, the run before it and the non-decreasing stretch after it
// change places.
void joinAcrossEdge(std::vector<int32_t>& key, std::vector<int32_t>& other, int32_t limit)
{
    const size_t n = key.size();
    if (n < 2)
        return;
    size_t runStart = 0;
    size_t i = 1;
    while (i < n) {
        if (key[i] < key[i - 1]) {
            runStart = i++;
            continue;
        }
        if (key[i] - key[i - 1] > limit) {
            size_t end = i + 1;
            while (end < n && key[end] >= key[end - 1])
                ++end;
            std::rotate(key.begin() + static_cast<std::ptrdiff_t>(runStart), key.begin() + static_cast<std::ptrdiff_t>(i),
                        key.begin() + static_cast<std::ptrdiff_t>(end));
            std::rotate(other.begin() + static_cast<std::ptrdiff_t>(runStart),
                        other.begin() + static_cast<std::ptrdiff_t>(i), other.begin() + static_cast<std::ptrdiff_t>(end));
            runStart = end;
            i = end + 1;
            continue;
        }
        ++i;
    }
}

} // namespace

bool ConcentricScreenGenerator::classify(const ConcentricTileRequest&)
{
    const int64_t C = int64_t{m_K} * m_K + int64_t{m_L} * m_L;
    const size_t pixels = static_cast<size_t>(m_M) * static_cast<size_t>(m_M);
    claimMemory();
    m_rank.assign(pixels, 0);
    m_cells[0].clear();
    m_cells[1].clear();
    std::unordered_map<int64_t, int32_t> index[2];
    const int64_t a = m_K, b = -m_L, D = int64_t{m_K} * a - int64_t{m_L} * b;
    int prevClass = 0;
    int64_t prevI = 0, prevJ = 0;
    int32_t prevIndex = -1;
    std::vector<int32_t> heights(pixels);
    const double threshold = m_maximumLevel * m_classThreshold;
    for (int32_t y = 0; y < m_M; ++y)
        for (int32_t x = 0; x < m_M; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_M) + static_cast<size_t>(x);
            double u = 0, v = 0;
            pixelToCell(m_K, m_L, m_M, x + m_e1, y + m_e2, 0, 0, u, v);
            const double su = u + m_dispX[at] + 0.5, sv = v + m_dispY[at] + 0.5;
            double p = su, q = sv;
            wrapCellOffset(p, q);
            const int32_t H = std::min(std::max(m_spot.Height(p, q), 0), m_maximumLevel);
            heights[at] = H;
            const int cls = threshold >= H ? -1 : 1;
            int64_t i = cls < 0 ? roundAwayToInt(su + 0.5 + 1e-10) : roundAwayToInt(su + 1e-10);
            int64_t j = cls < 0 ? roundAwayToInt(sv + 0.5 + 1e-10) : roundAwayToInt(sv + 1e-10);
            const int64_t t1 = i * b - j * a;
            const int64_t t2 = j * m_L - i * m_K;
            if (t1 + D < 1) {
                i -= m_L;
                j -= m_K;
            } else if (t1 > 0) {
                i += m_L;
                j += m_K;
            }
            if (D + t2 < 1) {
                i -= a;
                j -= b;
            } else if (t2 >= 1) {
                i += a;
                j += b;
            }
            const int c = cls < 0 ? 0 : 1;
            int32_t idx = prevIndex;
            if (!(cls == prevClass && i == prevI && j == prevJ)) {
                const int64_t packed = (i + 0x40000000LL) * 0x80000000LL + (j + 0x40000000LL);
                auto found = index[c].find(packed);
                if (found == index[c].end()) {
                    if (static_cast<int64_t>(m_cells[c].size()) >= C) {
                        m_error = "More cells than the tile holds";
                        return false;
                    }
                    idx = static_cast<int32_t>(m_cells[c].size());
                    index[c].emplace(packed, idx);
                    m_cells[c].emplace_back();
                } else {
                    idx = found->second;
                }
            }
            prevClass = cls;
            prevI = i;
            prevJ = j;
            prevIndex = idx;
            m_rank[at] = (idx + 1) * cls;
            m_cells[c][static_cast<size_t>(idx)].x.push_back(x);
            m_cells[c][static_cast<size_t>(idx)].y.push_back(y);
        }

    // Holes first, then dots: cells cut by the tile edge are joined, then their pixels sorted so
    // that the next pixel to take (the last) is the hole's lowest or the dot's highest spot.
    for (int c : {0, 1})
        for (Cell& cell : m_cells[c]) {
            if (cell.x.size() > 1) {
                joinAcrossEdge(cell.x, cell.y, m_M / 2);
                joinAcrossEdge(cell.y, cell.x, 1);
            }
            const size_t n = cell.x.size();
            std::vector<int32_t> key(n);
            for (size_t k = 0; k < n; ++k) {
                const int32_t H = heights[static_cast<size_t>(cell.y[k]) * static_cast<size_t>(m_M) +
                                          static_cast<size_t>(cell.x[k])];
                key[k] = c == 0 ? H : m_maximumLevel - H;
            }
            std::vector<size_t> order(n);
            std::iota(order.begin(), order.end(), size_t{0});
            std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return key[l] < key[r]; });
            std::reverse(order.begin(), order.end());
            std::vector<int32_t> sx(n), sy(n);
            for (size_t k = 0; k < n; ++k) {
                sx[k] = cell.x[order[k]];
                sy[k] = cell.y[order[k]];
            }
            cell.x.swap(sx);
            cell.y.swap(sy);
            cell.next = 0;
        }
    return true;
}

void ConcentricScreenGenerator::dispersedOrder(int c, std::vector<int>& order)
{
    const std::vector<Cell>& cells = m_cells[c];
    const size_t n = cells.size();
    order.clear();
    std::vector<double> potential(n, 0.0);
    std::vector<int32_t> rx(n), ry(n);
    for (size_t k = 0; k < n; ++k) {
        rx[k] = cells[k].x.empty() ? 0 : cells[k].x.back();
        ry[k] = cells[k].y.empty() ? 0 : cells[k].y.back();
    }
    const int32_t half = m_M / 2;
    auto fold = [&](int32_t d) {
        if (d < -half)
            d += m_M;
        else if (d >= half)
            d -= m_M;
        return d;
    };
    for (size_t step = 0; step < n; ++step) {
        // The smallest potential wins, the first on ties; cells sharing a representative carry an
        // infinite potential and follow in index order.
        size_t chosen = n;
        for (size_t k = 0; k < n; ++k)
            if (potential[k] >= 0 && (chosen == n || potential[k] < potential[chosen]))
                chosen = k;
        if (chosen == n)
            break;
        potential[chosen] = -1;
        order.push_back(static_cast<int>(chosen));
        for (size_t k = 0; k < n; ++k) {
            if (potential[k] < 0)
                continue;
            const double dx = fold(rx[k] - rx[chosen]);
            const double dy = fold(ry[k] - ry[chosen]);
            potential[k] += 1.0 / (dx * dx + dy * dy);
        }
    }
}

void ConcentricScreenGenerator::assignRanks()
{
    std::vector<int> holes, dots;
    dispersedOrder(0, holes);
    dispersedOrder(1, dots);
    const int64_t total = int64_t{m_M} * m_M;
    const int64_t C = int64_t{m_K} * m_K + int64_t{m_L} * m_L;
    int64_t assigned = 0;
    int64_t t = 0;
    auto take = [&](Cell& cell, int32_t rank) {
        if (cell.next >= cell.x.size())
            return;
        const size_t k = cell.x.size() - 1 - cell.next;
        ++cell.next;
        m_rank[static_cast<size_t>(cell.y[k]) * static_cast<size_t>(m_M) + static_cast<size_t>(cell.x[k])] = rank;
        ++assigned;
    };
    while (assigned < total) {
        const int64_t before = assigned;
        for (int64_t s = 0; s < C && assigned < total; ++s) {
            if (s < static_cast<int64_t>(holes.size()))
                take(m_cells[0][static_cast<size_t>(holes[static_cast<size_t>(s)])],
                     static_cast<int32_t>(std::trunc(4095.0 * static_cast<double>(t) / static_cast<double>(total) + 1)));
            if (s < static_cast<int64_t>(dots.size()))
                take(m_cells[1][static_cast<size_t>(dots[static_cast<size_t>(s)])],
                     static_cast<int32_t>(std::trunc(static_cast<double>(total - 1 - t) * 4095.0 /
                                                         static_cast<double>(total) +
                                                     1)));
            ++t;
        }
        if (assigned == before)
            break;
    }
}

bool ConcentricScreenGenerator::lookupLists()
{
    const LevelRingTable& rings = m_concentric.ringLevels();
    const size_t pixels = m_rank.size();
    std::vector<double> list;
    for (size_t p = 0; p < pixels; ++p) {
        const int32_t level = clampLevel(int64_t{4095} - m_rank[p]);
        const int32_t n = rings.LevelCount(level);
        if (n > kMaxLevelValues) {
            m_error = "More than 100 ring values for one pixel";
            return false;
        }
        const double* v = rings.LevelValues(level);
        list.assign(v, v + n);
        for (double& value : list)
            value *= 4095;
        m_pixels.AppendLevel(list.data(), n);
    }
    m_pixels.Grow(m_pixels.valuesUsed());
    return true;
}

void ConcentricScreenGenerator::remapToPixelArea()
{
    // All values by magnitude, largest first, equal magnitudes in pixel order: a counting sort
    // over the whole levels, then a stable sort inside each (magnitudes are near whole levels).
    struct Entry {
        double magnitude;
        double value;
    };
    const int64_t F = m_pixels.valuesUsed();
    auto bucketOf = [](double magnitude) {
        return static_cast<size_t>(kLevels - 1 - clampLevel(static_cast<int64_t>(magnitude)));
    };
    std::vector<int64_t> start(kLevels + 1, 0);
    for (int32_t p = 0; p < m_pixels.levelsFilled(); ++p) {
        const double* v = m_pixels.LevelValues(p);
        for (int32_t k = 0; k < m_pixels.LevelCount(p); ++k)
            ++start[bucketOf(std::fabs(v[k])) + 1];
    }
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<Entry> all(static_cast<size_t>(F));
    std::vector<int64_t> at(start.begin(), start.end() - 1);
    for (int32_t p = 0; p < m_pixels.levelsFilled(); ++p) {
        const double* v = m_pixels.LevelValues(p);
        for (int32_t k = 0; k < m_pixels.LevelCount(p); ++k) {
            const double magnitude = std::fabs(v[k]);
            all[static_cast<size_t>(at[bucketOf(magnitude)]++)] = {magnitude, v[k]};
        }
    }
    for (size_t b = 0; b + 1 < start.size(); ++b)
        std::stable_sort(all.begin() + start[b], all.begin() + start[b + 1],
                         [](const Entry& l, const Entry& r) { return l.magnitude > r.magnitude; });
    const int64_t npix = m_pixels.levelsFilled();
    const int64_t step = F / 400;
    int64_t c = npix;
    std::vector<std::pair<int32_t, int32_t>> anchors;
    anchors.emplace_back(0, 0);
    for (size_t k = 0; k < all.size(); ++k) {
        c += all[k].value >= 1 ? -1 : 1;
        if (step == 0 || static_cast<int64_t>(k) % step == 0)
            anchors.emplace_back(static_cast<int32_t>(std::trunc(all[k].magnitude)),
                                 static_cast<int32_t>(std::trunc(4095.0 * static_cast<double>(c - 1) /
                                                                     static_cast<double>(npix) +
                                                                 1)));
    }
    anchors.emplace_back(4095, 4095);
    std::sort(anchors.begin(), anchors.end());
    m_levelMap.assign(static_cast<size_t>(m_maximumLevel) + 1, 0.0);
    for (size_t k = 0; k + 1 < anchors.size(); ++k) {
        const auto [x0, y0] = anchors[k];
        const auto [x1, y1] = anchors[k + 1];
        for (int32_t lv = std::max(x0, 0); lv < x1 && lv <= m_maximumLevel; ++lv)
            m_levelMap[static_cast<size_t>(lv)] = y0 + static_cast<double>(y1 - y0) * (lv - x0) / (x1 - x0);
    }
    // The map passes through its last anchor.
    m_levelMap[static_cast<size_t>(m_maximumLevel)] = m_maximumLevel;

    for (int32_t p = 0; p < m_pixels.levelsFilled(); ++p) {
        double* v = m_pixels.LevelValues(p);
        double previous = 10000;
        for (int32_t k = 0; k < m_pixels.LevelCount(p); ++k) {
            const int32_t magnitude = clampLevel(static_cast<int64_t>(std::fabs(std::trunc(v[k]))));
            const double sign = v[k] < 0 ? -1.0 : 1.0;
            double mapped = std::trunc(sign * m_levelMap[static_cast<size_t>(magnitude)]);
            if (mapped == previous)
                mapped -= 1;
            v[k] = mapped;
            previous = mapped;
        }
    }
}
