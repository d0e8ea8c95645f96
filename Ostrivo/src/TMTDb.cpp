// TMTDb: the place records and the sample map built from a description, the measuring walk's
// current sample, device values by the counter wheel, and the search by device values.
#include <Ostrivo/TMTDb.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include <Nucleorin/RdbError.h>
#include <NumberText/NumberText.h>

TMTDb::TMTDb(const char* layoutName) : m_layoutName(layoutName ? layoutName : "") {}

TMTDb::~TMTDb() = default;

void TMTDb::Report(const char* format, ...) const
{
    if (m_quiet)
        return;
    va_list args;
    va_start(args, format);
    const std::string message = NumberText::vformat(format, args);
    va_end(args);
    xjcms_rdb_err(" MTDB Error : %s \n", message.c_str());
}

int TMTDb::InitLists()
{
    m_nrInks = -1;
    GetNrInks();
    m_places.clear();
    m_map.assign(1, Indices());
    m_tableStart.assign(1, 0);
    m_nrSamples = -1;
    const auto tooLarge = [this]() {
        Report("[TMTDb::InitLists]: a table, page, place, column or row number above %d", kMaxNumber);
        return -1;
    };

    const int tables = GetNrTables();
    if (tables < 0) {
        Report("[TMTDb::InitLists]: error retrieving number of tables");
        return -1;
    }
    if (tables > kMaxNumber)
        return tooLarge();
    long samples = 0;
    int places = 0;
    m_places.resize(static_cast<std::size_t>(tables));
    for (int t = 1; t <= tables; ++t) {
        m_tableStart.push_back(static_cast<int>(samples) + 1);
        const int pages = GetNrPages(t);
        if (pages < 0) {
            Report("[TMTDb::InitLists]: Error retrieving number of pages");
            return -1;
        }
        if (pages > kMaxNumber)
            return tooLarge();
        auto& tablePlaces = m_places[static_cast<std::size_t>(t - 1)];
        tablePlaces.resize(static_cast<std::size_t>(pages));
        for (int p = 1; p <= pages; ++p) {
            const int count = GetNrPlaces(t, p);
            if (count < 0) {
                Report("[TMTDb::InitLists]: Error retrieving nr of locations");
                return -1;
            }
            if (count > kMaxNumber)
                return tooLarge();
            places += count;
            if (places > kMaxPlaces) {
                Report("[TMTDb::InitLists]: more than %d locations", kMaxPlaces);
                return -1;
            }
            auto& pagePlaces = tablePlaces[static_cast<std::size_t>(p - 1)];
            pagePlaces.resize(static_cast<std::size_t>(count));
            for (int l = 1; l <= count; ++l) {
                Place& place = pagePlaces[static_cast<std::size_t>(l - 1)];
                if (GetNrPatterns(t, p, l, &place.nx, &place.ny) != 0 || place.nx < 0 || place.ny < 0) {
                    Report("[TMTDb::InitLists]: Error retrieving nr of patterns");
                    return -1;
                }
                if (place.nx > kMaxNumber || place.ny > kMaxNumber)
                    return tooLarge();
                if (samples + static_cast<long>(place.nx) * place.ny > kMaxSamples) {
                    Report("[TMTDb::InitLists]: more than %d patterns", kMaxSamples);
                    return -1;
                }
                if (GetPatternSize(t, p, l, &place.patternWidth, &place.patternHeight) != 0) {
                    Report("[TMTDb::InitLists]: Error retrieving pattern size");
                    return -1;
                }
                // Gaps are optional: without them the patterns touch.
                m_quiet = true;
                if (GetGapSize(t, p, l, &place.gapWidth, &place.gapHeight) != 0)
                    place.gapWidth = place.gapHeight = 0.0;
                m_quiet = false;
                place.patchWidth = place.patternWidth - place.gapWidth;
                place.patchHeight = place.patternHeight - place.gapHeight;
                place.firstSample = static_cast<int>(samples) + 1;
                Indices index;
                index.table = static_cast<unsigned char>(t);
                index.page = static_cast<unsigned char>(p);
                index.place = static_cast<unsigned char>(l);
                for (int r = 1; r <= place.ny; ++r)
                    for (int c = 1; c <= place.nx; ++c) {
                        index.row = static_cast<unsigned char>(r);
                        index.column = static_cast<unsigned char>(c);
                        m_map.push_back(index);
                    }
                samples += static_cast<long>(place.nx) * place.ny;
            }
        }
    }
    m_nrSamples = static_cast<int>(samples);
    return 0;
}

int TMTDb::CountSamples()
{
    const int tables = GetNrTables();
    if (tables < 0 || tables > kMaxNumber)
        return -1;
    long samples = 0;
    for (int t = 1; t <= tables; ++t) {
        const int pages = GetNrPages(t);
        if (pages < 0 || pages > kMaxNumber)
            return -1;
        for (int p = 1; p <= pages; ++p) {
            const int places = GetNrPlaces(t, p);
            if (places < 0 || places > kMaxNumber)
                return -1;
            for (int l = 1; l <= places; ++l) {
                int nx = 0, ny = 0;
                if (GetNrPatterns(t, p, l, &nx, &ny) != 0 || nx < 0 || ny < 0 || nx > kMaxNumber || ny > kMaxNumber)
                    return -1;
                samples += static_cast<long>(nx) * ny;
                if (samples > kMaxSamples)
                    return -1;
            }
        }
    }
    return static_cast<int>(samples);
}

int TMTDb::GetNrSamples()
{
    if (m_nrSamples < 0)
        m_nrSamples = CountSamples();
    return m_nrSamples;
}

int TMTDb::GetNrInks()
{
    if (m_nrInks < 0)
        m_nrInks = GetNrInksOfChart();
    return m_nrInks;
}

bool TMTDb::IsSample(int n) const
{
    return n >= 1 && static_cast<std::size_t>(n) < m_map.size();
}

TMTDb::Place* TMTDb::PlaceOf(const Indices& i)
{
    return const_cast<Place*>(static_cast<const TMTDb*>(this)->PlaceOf(i));
}

const TMTDb::Place* TMTDb::PlaceOf(const Indices& i) const
{
    if (i.table < 1 || i.table > m_places.size())
        return nullptr;
    const auto& pages = m_places[i.table - 1u];
    if (i.page < 1 || i.page > pages.size())
        return nullptr;
    const auto& places = pages[i.page - 1u];
    if (i.place < 1 || i.place > places.size())
        return nullptr;
    return &places[i.place - 1u];
}

TMTDb::Place* TMTDb::CurrentPlace()
{
    return IsSample(m_current) ? PlaceOf(m_map[static_cast<std::size_t>(m_current)]) : nullptr;
}

int TMTDb::SetCurrentSample(int n)
{
    const int count = GetNrSamples();
    if (n < 0 || n > count || static_cast<std::size_t>(n) >= m_map.size())
        return -1;
    m_current = n;
    signalCurrentSample(n - 1);
    return 0;
}

int TMTDb::GetRowStartSample(int n)
{
    if (!IsSample(n))
        return -1;
    return n - (m_map[static_cast<std::size_t>(n)].column - 1);
}

int TMTDb::GetPlaceStartSample(int n)
{
    if (!IsSample(n))
        return -1;
    const Place* place = PlaceOf(m_map[static_cast<std::size_t>(n)]);
    if (!place || SetCurrentSample(place->firstSample) != 0)
        return -1;
    return place->firstSample;
}

int TMTDb::SetColumnCount(int c)
{
    if (c < 2)
        return -1;
    int nx = 0, ny = 0;
    double width = 0.0, height = 0.0;
    if (GetNrPatterns(1, 1, 1, &nx, &ny) != 0 || GetPatternSize(1, 1, 1, &width, &height) != 0)
        return -1;
    m_columnOverride = c;
    m_widthOverride = (nx - 1) * width / (c - 1);
    if (InitLists() != 0) {
        SetErrorMark();
        m_current = 0;
        return -1;
    }
    if (!IsSample(m_current))
        m_current = 0;
    return 0;
}

bool TMTDb::ReadDeviceValues(const Indices& i, Place& place)
{
    if (place.valuesRead)
        return true;
    const int inks = GetNrInks();
    if (inks < 1 || inks > kMaxInks)
        return false;
    std::vector<double> start(static_cast<std::size_t>(inks), 0.0), step(start);
    if (GetStartDeviceValues(i.table, i.page, i.place, start.data()) != 0 ||
        GetDeviceValueSteps(i.table, i.page, i.place, step.data()) != 0)
        return false;
    place.start = std::move(start);
    place.step = std::move(step);
    place.valuesRead = true;
    return true;
}

void TMTDb::Advance(std::vector<double>& values, const std::vector<double>& steps)
{
    // A counter wheel: an ink that passes 100 (or 0) starts again and carries the last
    // non-zero step into the next ink.
    const std::size_t n = values.size();
    double carry = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        values[k] += steps[k];
        if (std::fabs(steps[k]) > 0.01)
            carry = steps[k];
        if (values[k] > 100.0 + 0.01) {
            values[k] = 0.0;
            values[(k + 1) % n] += carry;
        } else if (values[k] < -0.01) {
            values[k] = 100.0;
            values[(k + 1) % n] += carry;
        }
    }
}

bool TMTDb::ValuesAt(int n, std::vector<double>& values)
{
    const Indices& index = m_map[static_cast<std::size_t>(n)];
    Place* place = PlaceOf(index);
    if (!place || !ReadDeviceValues(index, *place)) {
        Report("[TMTDb::InitLists]: Error retrieving CMYK values");
        return false;
    }
    values = place->start;
    const int steps = (index.row - 1) * place->nx + (index.column - 1);
    for (int s = 0; s < steps; ++s)
        Advance(values, place->step);
    return true;
}

int TMTDb::GetSampleDeviceValues(int n, double* values)
{
    if (n < 0 || !IsSample(n + 1) || !values) {
        Report("Error: unable to get CMYK-value");
        return -1;
    }
    std::vector<double> v;
    if (ValuesAt(n + 1, v))
        std::copy(v.begin(), v.end(), values);
    return 0;
}

int TMTDb::SearchSamples(int from, int to, const double* values, int count)
{
    std::vector<double> v;
    bool known = false;
    for (int s = from; s < to; ++s) {
        const Indices& index = m_map[static_cast<std::size_t>(s)];
        const Place* place = PlaceOf(index);
        // Within a place each patch follows from the one before.
        if (known && place && s != place->firstSample)
            Advance(v, place->step);
        else
            known = ValuesAt(s, v);
        if (!known) {
            // A place whose device values cannot be read has none for any of its patches.
            if (place)
                s = std::max(s, place->firstSample + place->nx * place->ny - 1);
            continue;
        }
        double difference = 0.0;
        for (int k = 0; k < count; ++k)
            difference += std::fabs(v[static_cast<std::size_t>(k)] - values[k]);
        if (difference < 0.5)
            return s;
    }
    return -1;
}

int TMTDb::FindSampleByDeviceValues(const double* values, int count, int* sample)
{
    const int inks = GetNrInks();
    if (!values || count < 1 || inks < 1)
        return -1;
    if (count > inks)
        count = inks;
    const int end = static_cast<int>(m_map.size());
    int from = 1, tableStart = 1;
    if (const Place* place = CurrentPlace()) {
        from = place->firstSample;
        tableStart = m_tableStart[m_map[static_cast<std::size_t>(m_current)].table];
    }
    int found = SearchSamples(from, end, values, count);
    if (found < 0)
        found = SearchSamples(1, tableStart, values, count);
    if (found < 0)
        return -1;
    if (sample)
        *sample = found - 1;
    return 0;
}

int TMTDb::CurrentPredicate(int which)
{
    const Place* place = CurrentPlace();
    if (!place) {
        Report("Error: unable to get num_patterns");
        return -1;
    }
    const Indices& i = m_map[static_cast<std::size_t>(m_current)];
    switch (which) {
    case 0:
        return i.column == 1 ? 1 : 0;
    case 1:
        return i.column == place->nx ? 1 : 0;
    case 2:
        return i.column == 1 && i.row == 1 ? 1 : 0;
    case 3:
        return i.column == place->nx && i.row == place->ny ? 1 : 0;
    default: {
        const std::size_t next = static_cast<std::size_t>(m_current) + 1;
        return next >= m_map.size() || m_map[next].table != i.table ? 1 : 0;
    }
    }
}

int TMTDb::IsFirstInRow() { return CurrentPredicate(0); }
int TMTDb::IsLastInRow() { return CurrentPredicate(1); }
int TMTDb::IsFirstInPlace() { return CurrentPredicate(2); }
int TMTDb::IsLastInPlace() { return CurrentPredicate(3); }
int TMTDb::IsLastInTable() { return CurrentPredicate(4); }

int TMTDb::GetPlaceGeometry(int* nx, int* ny, double* patternWidth, double* patternHeight, double* gapWidth,
                            double* gapHeight)
{
    const Place* place = CurrentPlace();
    if (!place)
        return -1;
    if (nx)
        *nx = place->nx;
    if (ny)
        *ny = place->ny;
    if (patternWidth)
        *patternWidth = place->patternWidth;
    if (patternHeight)
        *patternHeight = place->patternHeight;
    if (gapWidth)
        *gapWidth = place->gapWidth;
    if (gapHeight)
        *gapHeight = place->gapHeight;
    return 0;
}

int TMTDb::GetCurrentIndices(Indices* indices) const
{
    return GetSampleIndices(m_current, indices);
}

int TMTDb::GetSampleIndices(int n, Indices* indices) const
{
    if (!IsSample(n) || !indices)
        return -1;
    *indices = m_map[static_cast<std::size_t>(n)];
    return 0;
}

int TMTDb::FindSample(int table, int page, int place, int column, int row) const
{
    if (table < 1 || page < 1 || place < 1 || table > kMaxNumber || page > kMaxNumber || place > kMaxNumber)
        return -1;
    Indices i;
    i.table = static_cast<unsigned char>(table);
    i.page = static_cast<unsigned char>(page);
    i.place = static_cast<unsigned char>(place);
    const Place* p = PlaceOf(i);
    if (!p || column < 1 || column > p->nx || row < 1 || row > p->ny)
        return -1;
    return p->firstSample + (row - 1) * p->nx + (column - 1);
}

int TMTDb::GetPlaceOrigin(double* x, double* y)
{
    Place* place = CurrentPlace();
    if (!place) {
        Report("Error: unable to calc position");
        return -1;
    }
    const Indices& i = m_map[static_cast<std::size_t>(m_current)];
    double px = 0.0, py = 0.0;
    if (GetOnePlace(i.table, i.page, i.place, &px, &py) != 0) {
        Report("Error: unable to calc position");
        return -1;
    }
    place->x = px;
    place->y = py;
    if (x)
        *x = px;
    if (y)
        *y = py;
    return 0;
}

int TMTDb::GetPlaceStartAndReference(double* x, double* y, double* refX, double* refY)
{
    Place* place = CurrentPlace();
    if (!place) {
        Report("Error: unable to calc position");
        return -1;
    }
    if (!place->referenceRead) {
        const Indices& i = m_map[static_cast<std::size_t>(m_current)];
        double rx = 0.0, ry = 0.0, px = 0.0, py = 0.0;
        if (GetRefPlace(i.table, i.page, 0, &rx, &ry) != 0 || GetOnePlace(i.table, i.page, i.place, &px, &py) != 0) {
            Report("Error: unable to calc position");
            return -1;
        }
        place->refX = rx;
        place->refY = ry;
        place->x = px;
        place->y = py;
        place->referenceRead = true;
    }
    if (x)
        *x = place->x;
    if (y)
        *y = place->y;
    if (refX)
        *refX = place->refX;
    if (refY)
        *refY = place->refY;
    return 0;
}

Ostrivo::TLayoutPatternList TMTDb::GetPatternList()
{
    Ostrivo::TLayoutPatternList list;
    const int tables = GetNrTables();
    if (tables < 0 || tables > kMaxNumber)
        return list;
    int places = 0;
    for (int t = 1; t <= tables; ++t) {
        list.emplace_back();
        const int pages = GetNrPages(t);
        if (pages < 0 || pages > kMaxNumber)
            return list;
        for (int p = 1; p <= pages; ++p) {
            list.back().emplace_back();
            const int count = GetNrPlaces(t, p);
            if (count < 0 || count > kMaxNumber || (places += count) > kMaxPlaces)
                return list;
            for (int l = 1; l <= count; ++l) {
                Ostrivo::TLayoutPattern pattern;
                if (GetOnePlace(t, p, l, &pattern.x, &pattern.y) != 0 ||
                    GetNrPatterns(t, p, l, &pattern.nx, &pattern.ny) != 0 ||
                    GetPatternSize(t, p, l, &pattern.patternWidth, &pattern.patternHeight) != 0 ||
                    GetGapSize(t, p, l, &pattern.gapWidth, &pattern.gapHeight) != 0)
                    return list;
                list.back().back().push_back(pattern);
            }
        }
    }
    return list;
}
