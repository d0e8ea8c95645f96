// TMTDbCgats: tables, places, grids and reference places derived from a CGATS chart's rows,
// columns, row length and patch sizes.
#include <Ostrivo/TMTDbCgats.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <Ostrivo/Vocabulary.h>

namespace {

constexpr double kOriginX = 22.4, kOriginY = 33.1;
constexpr double kTableOriginX = 150.0, kTableOriginY = 125.0;

double sizeOr(double value, double fallback, bool positive)
{
    if (!std::isfinite(value) || (positive ? value <= 0.0 : value < 0.0))
        return fallback;
    return value;
}

int divideUp(long long a, long long b) { return static_cast<int>((a + b - 1) / b); }

} // namespace

TMTDbCgats::TMTDbCgats(const char* layoutName, const TCgats& chart, const char* instrument)
    : TMTDb(layoutName), m_chart(chart)
{
    if (m_chart.GetErrorCode() != 0)
        SetErrorMark();
    m_eyeOneIO = instrument && std::strcmp(instrument, Ostrivo::gGretagNameIO) == 0;
    m_swing = instrument && std::strcmp(instrument, Ostrivo::gBarbieriNameSwing) == 0;
    m_rows = m_chart.GetNrOfRows();
    m_columns = m_chart.GetNrOfCols();
    m_samples = m_chart.GetNrSamples(0);
    if (m_rows <= 0 || m_columns <= 0)
        SetErrorMark();
    if (!GetLayoutName().empty() && InitLists() != 0) {
        Report("[TMTDb::TMTDb] : MTDB failed to init iTPLXY-list");
        SetErrorMark();
    }
}

TMTDbCgats::~TMTDbCgats() = default;

void TMTDbCgats::SetCorners(const double* x, const double* y)
{
    if (!x || !y)
        return;
    for (int i = 0; i < 3; ++i) {
        m_cornerX[i] = x[i];
        m_cornerY[i] = y[i];
    }
    m_hasCorners = true;
}

int TMTDbCgats::GetColorModel() { return -1; }

int TMTDbCgats::GetPageSize(double* width, double* height)
{
    if (width)
        *width = m_eyeOneIO ? 320.0 : 310.0;
    if (height)
        *height = m_eyeOneIO ? 230.0 : 240.0;
    return 0;
}

int TMTDbCgats::GetNrTables()
{
    if (m_rows <= 0 || m_columns <= 0 || m_samples < 0)
        return -1;
    return divideUp(m_samples, static_cast<long long>(m_rows) * m_columns);
}

int TMTDbCgats::SamplesInTable(int table) const
{
    if (m_rows <= 0 || m_columns <= 0)
        return 0;
    const long long perTable = static_cast<long long>(m_rows) * m_columns;
    const int tables = divideUp(m_samples, perTable);
    if (table < 1 || table > tables)
        return 0;
    if (table < tables)
        return static_cast<int>(perTable);
    return static_cast<int>(m_samples - (tables - 1) * perTable);
}

int TMTDbCgats::RowLength() const
{
    return m_chart.IsZandorLayout() ? m_columns : m_chart.GetRowLength();
}

int TMTDbCgats::GetNrPages(int table)
{
    const int tables = GetNrTables();
    return table >= 1 && table <= tables ? 1 : -1;
}

int TMTDbCgats::GetNrPlaces(int table, int page)
{
    const int tables = GetNrTables();
    if (table < 1 || table > tables || page != 1)
        return -1;
    if (table < tables || m_singleLastPlace || m_swing)
        return 1;
    const int k = RowLength();
    if (k <= 0)
        return -1;
    const int m = SamplesInTable(table);
    if (m % k == 0)
        return 1;
    return m > k ? 2 : 1;
}

int TMTDbCgats::GetNrPatterns(int table, int page, int place, int* nx, int* ny)
{
    const int places = GetNrPlaces(table, page);
    if (places < 0 || place < 1 || place > places || !nx || !ny)
        return -1;
    if (table < GetNrTables()) {
        *nx = m_columns;
        *ny = m_rows;
        return 0;
    }
    const int m = SamplesInTable(table);
    const bool zandor = m_chart.IsZandorLayout();
    if (m_singleLastPlace) {
        *ny = m_rows;
        *nx = divideUp(m, m_rows);
    } else if (m_swing && zandor) {
        *nx = m_columns;
        *ny = divideUp(m, m_columns);
    } else if (zandor) {
        // Full rows first, the remainder as one short row.
        const int full = m / m_columns, rest = m % m_columns;
        if (place == 1 && full > 0) {
            *nx = m_columns;
            *ny = full;
        } else {
            *nx = rest;
            *ny = 1;
        }
    } else {
        const int k = RowLength();
        const int q = m / k, s = m % k;
        if (s == 0) {
            *ny = k;
            *nx = q;
        } else if (place == 1) {
            *ny = s;
            *nx = q + 1;
        } else {
            *ny = k - s;
            *nx = q;
        }
    }
    return 0;
}

int TMTDbCgats::GetPatternSize(int, int, int, double* width, double* height)
{
    if (width)
        *width = sizeOr(m_chart.GetPatchWidth(), 7.0, true);
    if (height)
        *height = sizeOr(m_chart.GetPatchHeight(), 7.0, true);
    return 0;
}

int TMTDbCgats::GetGapSize(int, int, int, double* width, double* height)
{
    if (width)
        *width = sizeOr(m_chart.GetGapSizeX(), 1.0, false);
    if (height)
        *height = sizeOr(m_chart.GetGapSizeY(), 1.0, false);
    return 0;
}

int TMTDbCgats::GetRefPlace(int table, int page, int ref, double* x, double* y)
{
    int nx = 0, ny = 0;
    double width = 0.0, height = 0.0;
    if (GetNrPatterns(table, page, 1, &nx, &ny) != 0 || GetPatternSize(table, page, 1, &width, &height) != 0)
        return -1;
    // The table instrument counts columns from the other side.
    const double direction = m_eyeOneIO ? -1.0 : 1.0;
    double px = m_eyeOneIO ? kTableOriginX : kOriginX;
    double py = m_eyeOneIO ? kTableOriginY : kOriginY;
    if (ref == 1 || ref == 2)
        px += direction * (nx - 1) * width;
    if (ref == 1 && IsSingleColumn(table, page)) {
        // A lone column has no row end: its second point is the column's last patch.
        py += (ny - 1) * height;
    } else if (ref == 2) {
        int rows = ny;
        int nx2 = 0, ny2 = 0;
        if (GetNrPlaces(table, page) == 2 && GetNrPatterns(table, page, 2, &nx2, &ny2) == 0)
            rows += ny2;
        py += (rows - 1) * height;
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
    return 0;
}

int TMTDbCgats::GetOnePlace(int table, int page, int place, double* x, double* y)
{
    const int places = GetNrPlaces(table, page);
    if (places < 0 || place < 1 || place > places)
        return -1;
    double px = 0.0, py = 0.0;
    if (GetRefPlace(table, page, 0, &px, &py) != 0)
        return -1;
    if (place == 2) {
        int nx = 0, ny = 0;
        double width = 0.0, height = 0.0;
        if (GetNrPatterns(table, page, 1, &nx, &ny) != 0 || GetPatternSize(table, page, 1, &width, &height) != 0)
            return -1;
        py += ny * height;
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
    return 0;
}

int TMTDbCgats::GetPlace(int, int, int, double* x, double* y)
{
    if (!m_hasCorners || !x || !y)
        return -1;
    for (int i = 0; i < 3; ++i) {
        x[i] = m_cornerX[i];
        y[i] = m_cornerY[i];
    }
    return 0;
}

int TMTDbCgats::GetPosition(const char* name, double* x, double* y, double* width, double* height)
{
    int table = 0, place = 0;
    if (!name || std::sscanf(name, "Table %d - Location %d", &table, &place) != 2)
        return -1;
    if (GetOnePlace(table, 1, place, x, y) != 0)
        return -1;
    return GetPatternSize(table, 1, place, width, height);
}

bool TMTDbCgats::IsSingleColumn(int table, int page)
{
    int nx = 0, ny = 0;
    return GetNrPlaces(table, page) == 1 && GetNrPatterns(table, page, 1, &nx, &ny) == 0 && nx == 1 && ny > 1;
}

bool TMTDbCgats::IsSingleRow(int table, int page)
{
    int nx = 0, ny = 0;
    return GetNrPlaces(table, page) == 1 && GetNrPatterns(table, page, 1, &nx, &ny) == 0 && nx >= 1 && ny == 1;
}

int TMTDbCgats::GetRefLocationName(int table, int page, int ref, std::string& name)
{
    static const char* const oneRow[] = {"first patch", "last patch"};
    static const char* const corners[] = {"top left", "top right", "bottom right"};
    // The names follow the points the table registration asks: the first and last patch of a
    // lone column (a column-wise chart of one row) or of a one-row chart's single row; the
    // three corners wherever three points are asked.
    if (IsSingleColumn(table, page) || (m_rows == 1 && IsSingleRow(table, page))) {
        if (ref < 0 || ref > 1)
            return -1;
        name = oneRow[ref];
        return 0;
    }
    if (ref < 0 || ref > 2)
        return -1;
    name = corners[ref];
    return 0;
}

int TMTDbCgats::GetNrInksOfChart()
{
    const int n = m_chart.GetNrProcessColors(0);
    return n > 0 ? n : -1;
}

int TMTDbCgats::GetStartDeviceValues(int, int, int, double* values)
{
    const int n = GetNrInks();
    if (!values || n < 1)
        return -1;
    std::fill(values, values + n, 0.0);
    return 0;
}

int TMTDbCgats::GetDeviceValueSteps(int table, int page, int place, double* values)
{
    return GetStartDeviceValues(table, page, place, values);
}
