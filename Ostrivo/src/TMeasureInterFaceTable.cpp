// The table sequencer: asks the user to place each table, registers its pages with two or
// three reference points and positions the measuring head for each patch or row.
#include "SequencerVariants.h"

#include <cmath>
#include <cstring>
#include <string>

#include <Ostrivo/TMTDb.h>
#include <Ostrivo/TSpectrophotometer.h>
#include <Rebbelon/Rebbelon.h>

#include "SequencerStep.h"

using namespace Ostrivo;

namespace {

constexpr const char* kSource = "Ostrivo/Private/Source/tmeasureinterface_table";
constexpr double kPi = 3.14159265358979323846;
constexpr double kVerticalLimit = 0.001;

void LogMeterError(int line, const TSpectrophotometer& meter)
{
    char text[Ostrivo::kErrorTextSize];
    meter.GetError(text);
    error_mess_fl(kSource, line, "%s", text);
}

} // namespace

TMeasureInterFaceTable::~TMeasureInterFaceTable()
{
    if (const auto meter = Meter())
        meter->ReleaseSheet();
}

void TMeasureInterFaceTable::MoveHome(TSpectrophotometer& meter)
{
    if (meter.MoveToPosition(0.0, 0.0) != 0)
        LogMeterError(698, meter);
}

void TMeasureInterFaceTable::Stop()
{
    if (const auto meter = Meter())
        MoveHome(*meter);
}

int TMeasureInterFaceTable::MoveToSample(int sample, bool current)
{
    if (!IsKnownSample(m_tables.get(), sample) || m_tables->SetCurrentSample(sample) != 0)
        return -1;
    if (!current)
        return sample;
    const int result = MoveToNextSample();
    return result == 0 ? sample : result;
}

int TMeasureInterFaceTable::MoveToTableStart(int table, bool replace)
{
    const int result = TMeasureInterFace::MoveToTableStart(table, replace);
    if (result != 0 || !replace)
        return result;
    int t = 1;
    if (m_tables->GetCurrentSample() > 0) {
        TMTDb::Indices indices;
        if (m_tables->GetCurrentIndices(&indices) != 0)
            return -1;
        t = indices.table;
    }
    if (m_tables->GetOption() >= t)
        m_tables->SetOption(t - 1);
    return 0;
}

int TMeasureInterFaceTable::MoveToNextSample()
{
    if (!m_tables)
        return kMoveFailed;
    const int n = m_tables->GetNrSamples();
    if (n < 0)
        return kMoveFailed;
    const int c = m_tables->GetCurrentSample();
    if (c >= n)
        return kMoveEnd;
    const auto meter = Meter();
    if (!meter || m_tables->SetCurrentSample(c + 1) != 0)
        return kMoveFailed;
    const bool patchMode = meter->IsPatchMode() != 0;
    if (c + 1 == n && !patchMode)
        MoveHome(*meter);

    TMTDb::Indices at;
    PlaceGeometry g;
    if (m_tables->GetCurrentIndices(&at) != 0 || m_tables->GetPlaceGeometry(&g.nx, &g.ny, &g.w, &g.h, &g.gx, &g.gy) != 0)
        return kMoveFailed;
    if (at.table != m_tables->GetOption()) {
        if (at.table != 1 && meter->Calibrate() != 0)
            return kMoveCalibrationFailed;
        if (meter->ReleaseSheet() != 0)
            LogMeterError(736, *meter);
        if (meter->WaitForUser(MIFMessagePlacePage, std::string(), 1) != 0)
            return kMoveCancelled;
        if (meter->HoldSheet() != 0)
            LogMeterError(717, *meter);
        const int registered = IterateLocations(at.table);
        if (registered == kMoveCancelled)
            return kMoveCancelled;
        if (registered != 0)
            return kMoveFailed;
        m_tables->SetOption(at.table);
        meter->WaitForUser(MIFMessageMeasuring, std::string(), 0);
    }

    double p0x = 0, p0y = 0, e0x = 0, e0y = 0;
    if (m_tables->GetPlaceStartAndReference(&p0x, &p0y, &e0x, &e0y) != 0)
        return kMoveFailed;
    // A sample on a page that was not registered cannot be positioned.
    if (at.page < 1 || at.page > m_registrations.size())
        return kMoveFailed;
    const Registration& registration = m_registrations[at.page - 1u];
    const bool dual = meter->GetRequiresDualMeasurement() && !patchMode;
    const int e = at.column - 1 - (dual ? 1 : 0);
    const Point start{p0x - e * g.w, p0y + (at.row - 1) * g.h};
    double gx = 0, gy = 0;
    m_tables->GetGapSize(at.table, at.page, at.place, &gx, &gy);
    const int last = g.nx - 1 + (dual ? 1 : 0);
    const Point end{p0x - last * g.w, start.y};
    const Point from = Transform(registration, start);
    const Point to = Transform(registration, end);
    const int count = patchMode ? 1 : g.nx - at.column + 1;
    meter->SetTarget(count, g.ny, std::fabs(g.w) - gx, std::fabs(g.h) - gy, gx, gy, 0, 0, 0, 0, from.x, from.y, to.x,
                     to.y);
    return m_tables->GetCurrentSample() - 1;
}

int TMeasureInterFaceTable::IterateLocations(int table)
{
    m_registrations.clear();
    const auto meter = Meter();
    if (!meter)
        return -1;
    const int pages = m_tables->GetNrPages(table);
    if (pages < 0) {
        error_mess_fl(kSource, 395, "[TMeasureInterFaceTable::IterateLocations] : can't get number pages");
        return -1;
    }
    const bool mirrorTest = std::strcmp(meter->GetName(), gGretagNameIO) == 0;
    for (int page = 1; page <= pages; ++page) {
        int points = 3;
        const int places = m_tables->GetNrPlaces(table, page);
        if (places < 0) {
            error_mess_fl(kSource, 409, "[TMeasureInterFaceTable::IterateLocations]: Error retrieving nr of locations");
            return -1;
        }
        if (places == 1) {
            int nx = 0, ny = 0;
            if (m_tables->GetNrPatterns(table, page, 1, &nx, &ny) != 0)
                return -1;
            // One row, or one column of several patches: its first and last patch.
            if ((nx >= 1 && ny == 1) || (nx == 1 && ny > 1))
                points = 2;
        }
        Point expected[3], measured[3];
        for (int i = 0; i < points; ++i) {
            meter->WaitForUser(MIFMessagePositioning, std::string(), 0);
            if (m_tables->GetRefPlace(table, page, i, &expected[i].x, &expected[i].y) != 0) {
                error_mess_fl(kSource, 438, "[TMeasureInterFaceTable::IterateLocations] : can't get ref-coor");
                return -1;
            }
            std::string name;
            if (m_tables->GetRefLocationName(table, page, i, name) != 0) {
                error_mess_fl(kSource, 445, "[TMeasureInterFaceTable::IterateLocations] : can't get name ref-location");
                return -1;
            }
            measured[i] = expected[i];
            if (meter->WaitForUser(static_cast<MIFMessage>(MIFMessageFirstReferencePoint + i), name, 3) != 0)
                return kMoveCancelled;
            if (meter->GetVisorPosition(&measured[i].x, &measured[i].y) != 0) {
                LogMeterError(679, *meter);
                return -1;
            }
        }
        Registration registration;
        if (!Register(expected, measured, points, mirrorTest, registration))
            return -1;
        m_registrations.push_back(registration);
    }
    return 0;
}

bool TMeasureInterFaceTable::Register(const Point* e, const Point* m, int count, bool mirrorTest, Registration& r)
{
    const bool three = count == 3;
    // Two points may also be the ends of a lone column: straight below one another.
    const bool column = !three && e[0].x == e[1].x && e[0].y != e[1].y;
    // The first row must be horizontal with two distinct points, the third point straight
    // below the second and off the first row.
    if (!column &&
        (e[0].y != e[1].y || e[1].x == e[0].x || (three && (e[1].x != e[2].x || e[2].y == e[1].y)))) {
        error_mess_fl(kSource, 463, "Wrong reference locations in resource file");
        return false;
    }
    const bool mirrored = three && mirrorTest &&
                          (m[2].y - m[1].y) * (m[0].x - m[1].x) - (m[0].y - m[1].y) * (m[2].x - m[1].x) < 0;
    // The angle turns the expected direction (along the row, or down the column) onto the
    // measured one; a column seen straight down the table is not turned.
    const double dx = column ? m[1].y - m[0].y : m[1].x - m[0].x;
    const double dy = column ? m[1].x - m[0].x : m[0].y - m[1].y;
    double a = 0;
    if (dx != 0) {
        a = std::atan(dy / dx) + (dx < 0 ? kPi : 0.0);
    } else if (dy > kVerticalLimit) {
        a = kPi / 2;
    } else if (dy < -kVerticalLimit) {
        a = -kPi / 2;
    } else {
        return false; // the measured first row has no direction
    }
    const double c = std::cos(a), s = std::sin(a);
    Point rotated[3];
    for (int i = 0; i < count; ++i) {
        rotated[i].x = m[0].x - (m[i].x - m[0].x) * c + (m[i].y - m[0].y) * s;
        rotated[i].y = m[0].y - (m[i].y - m[0].y) * c - (m[i].x - m[0].x) * s;
    }
    r.a = a;
    if (column) {
        // Only the column's length is measured: the x scale stays 1.
        r.sx = 1;
        r.sx2 = 1;
        r.h = 0;
        r.sy = std::fabs(rotated[1].y - rotated[0].y) / std::fabs(e[1].y - e[0].y);
    } else if (three) {
        const double width = std::fabs(e[1].x - e[0].x);
        r.sx = std::fabs(rotated[1].x - rotated[0].x) / width;
        double height = std::fabs(e[2].y - e[1].y);
        if (mirrored)
            height = -height;
        r.sy = std::fabs(rotated[2].y - rotated[1].y) / height;
        r.sx2 = std::fabs(rotated[2].x - rotated[0].x) / width;
        r.h = 1.0 / std::fabs(height);
    } else {
        r.sx = std::fabs(rotated[1].x - rotated[0].x) / std::fabs(e[1].x - e[0].x);
        r.sx2 = 1;
        r.h = 0;
        r.sy = 1;
    }
    r.tx = m[0].x - e[0].x;
    r.ty = m[0].y - e[0].y;
    r.e0x = e[0].x;
    r.e0y = e[0].y;
    return true;
}

TMeasureInterFaceTable::Point TMeasureInterFaceTable::Transform(const Registration& r, Point p)
{
    const double dx = p.x - r.e0x, dy = p.y - r.e0y;
    // The x scale blends from the first row to the third reference point.
    const double u = dx * (r.sx * (1 - r.h * dy) + r.sx2 * r.h * dy);
    const double v = r.sy * dy;
    const double c = std::cos(r.a), s = std::sin(r.a);
    return {r.e0x + r.tx - (u * c + v * s), r.e0y + r.ty - (v * c - u * s)};
}
