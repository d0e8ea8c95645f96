// Characterisation data as a profile, and the series layout that places its patches.
#include "Profile.h"

#include <algorithm>
#include <cmath>

#include <Colvarin/Library.h>
#include <Colvarin/Paths.h>

namespace Ostrivo {

namespace {
int ProcIntPower(int r, int k)
{
    return static_cast<int>(std::pow(static_cast<double>(r), k));
}
} // namespace

SeriesLayout::SeriesLayout(const TCMSLibraryPtr& library, const TProcFileDataPtr& data)
{
    int nSeries = TCMS_ProcFileDataGetNrOfSeries(data);
    if (TCMS_GetConfigItem(library, "measurementsview", "showextendedseries", 0) == 0)
        nSeries -= TCMS_ProcFileDataGetNrOfExtendedSeries(data);
    nSeries = std::max(nSeries, 0);
    inksPerSeries.assign(nSeries, 0);
    seriesEnd.assign(nSeries, 0);
    resolutions.assign(nSeries, {});
    for (int s = 0; s < nSeries; ++s) {
        const int k = TCMS_ProcFileDataGetNrOfInksInGamutPart(data, s);
        inksPerSeries[s] = k;
        seriesEnd[s] = TCMS_ProcFileDataGetSeriesEnd(data, s);
        int n = 0;
        const int* list = TCMS_ProcFileDataGetResolutions(data, &n, s);
        int largest = 0;
        for (int i = 0; list && i < n; ++i) {
            const int r = list[i];
            resolutions[s].push_back(r);
            rows += r;
            total += ProcIntPower(r, k - 1);
            largest = std::max(largest, r);
        }
        columns = std::max(columns, ProcIntPower(largest, k - 2) + 1);
    }
    total += 1;
}

void SeriesLayout::Advance()
{
    ++currentPatch;
    const int last = static_cast<int>(seriesEnd.size()) - 1;
    if (currentSeries < last && seriesEnd[currentSeries] < currentPatch)
        ++currentSeries;
}

void SeriesLayout::GetPosition(int* column, int* row) const
{
    if (currentPatch == 0) {
        *column = columns - 1;
        *row = rows - 1;
        return;
    }
    int q = currentPatch - 1;
    if (q >= total - 1 || currentSeries >= static_cast<int>(resolutions.size())) {
        *column = 0;
        *row = 0;
        return;
    }
    int rowOffset = 0;
    for (int s = 0; s < currentSeries; ++s)
        for (int r : resolutions[s])
            rowOffset += r;
    if (currentSeries > 0)
        q -= seriesEnd[currentSeries - 1];
    const int k = inksPerSeries[currentSeries];
    const std::vector<int>& list = resolutions[currentSeries];
    int j = static_cast<int>(list.size()) - 1;
    if (j < 0) {
        *column = 0;
        *row = 0;
        return;
    }
    int r = list[j];
    q -= ProcIntPower(r, k - 1);
    // Walk the blocks from the last resolution entry back; a patch beyond the first entry's
    // block stands outside the series and is placed at (0, 0) rather than read before the list.
    while (q >= 0) {
        if (j == 0) {
            *column = 0;
            *row = 0;
            return;
        }
        --j;
        rowOffset += r;
        r = list[j];
        q -= ProcIntPower(r, k - 1);
    }
    const int l = q + ProcIntPower(r, k - 1);
    const int square = r * r;
    *column = (l / square) * r + (l % square) % r;
    *row = (l % square) / r + rowOffset;
}

ProcProfile::ProcProfile(const char* name) : Profile(name)
{
    if (TCMS_SearchFile(library, path, 255, "cmn", name, "proc", true, kProfileNameForbidden) == 0)
        data = TCMS_ProcFileDataNew(library, path);
    if (!data)
        data = TCMS_ProcFileDataDBNew(library, name);
    if (!data) {
        failed = 1;
        return;
    }
    int count = 0;
    TCMS_ProcFileDataGetDeviceCoord(data, 0, &count);
    nChannels = count;
    layout = std::make_unique<SeriesLayout>(library, data);
    nSamples = layout->total;
    nColumns = layout->columns;
    nRows = layout->rows;
}

int ProcProfile::NextSample()
{
    ++sampleIndex;
    if (sampleIndex >= nSamples)
        return 0;
    layout->Advance();
    return 1;
}

int ProcProfile::GetXYZ(double xyz[3])
{
    if (sampleIndex == 0)
        return TCMS_ProcFileDataGetWhite(data, xyz) == 0 ? 1 : 0;
    if (sampleIndex < nSamples)
        return TCMS_ProcFileDataGetMeasurement(data, sampleIndex - 1, xyz) == 0 ? 1 : 0;
    return 0;
}

int ProcProfile::GetDeviceCoordinates(double* values)
{
    if (sampleIndex == 0) {
        std::fill(values, values + nChannels, 0.0);
        return 1;
    }
    if (sampleIndex - 1 >= nSamples - 1)
        return 0;
    int count = 0;
    const double* device = TCMS_ProcFileDataGetDeviceCoord(data, sampleIndex - 1, &count);
    if (!device)
        return 0;
    for (int c = 0; c < count && c < nChannels; ++c)
        values[c] = (1.0 - device[c]) * 100.0;
    return 1;
}

int ProcProfile::GetPosition(int* column, int* row)
{
    layout->GetPosition(column, row);
    return 1;
}

int ProcProfile::GetNrRows() { return layout->rows; }
int ProcProfile::GetNrColumns() { return layout->columns; }

} // namespace Ostrivo
