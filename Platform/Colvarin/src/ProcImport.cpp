// Processes made from measured charts whose device values form a complete grid with a white.
#include <Colvarin/Cgats.h>
#include <Colvarin/ProcFileData.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TMeasGeom.h>

#include "ErrorChannel.h"
#include "Ink.h"
#include "ProcFileData.h"
#include "Text.h"

using namespace Colvarin;

namespace {

// Percentage points within which two device values are the same level.
constexpr double kSameLevel = 0.09;

// The levels of one channel: the first value of each run of values that lie within kSameLevel
// of their neighbour, ascending.
std::vector<double> levelsOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> levels;
    double last = 0;
    for (double v : values) {
        if (levels.empty() || v - last > kSameLevel)
            levels.push_back(v);
        last = v;
    }
    return levels;
}

// Index of the level whose run holds v: the last level not above it.
int levelIndex(const std::vector<double>& levels, double v)
{
    const auto above = std::upper_bound(levels.begin(), levels.end(), v);
    return above == levels.begin() ? -1 : static_cast<int>(above - levels.begin()) - 1;
}

} // namespace

TProcPtr TCMS_ProcNewImportCGATS(const TCMSLibraryPtr& library, const TCgats* chart, int set, const char* name,
                                 int store, std::vector<int>* sampleIndexList, TIlluminant*,
                                 const TCMS::ProcInfo& info)
{
    return guarded("TCMS_ProcNewImportCGATS", TProcPtr(), [&]() -> TProcPtr {
        auto refuse = [](const std::string& why) {
            fail(TCMS::kErrData, "TCMS_ProcNewImportCGATS: " + why);
            return TProcPtr();
        };
        if (store != 0) {
            fail(TCMS::kErrArgument, "TCMS_ProcNewImportCGATS: storing imported processes is not offered");
            return nullptr;
        }
        if (!chart || chart->GetErrorCode() != 0 || set < 0 || set >= chart->GetNrSets())
            return refuse("no chart or no such data set");
        const int n = chart->GetNrProcessColors(set);
        const int samples = chart->GetNrSamples(set);
        if (n < 1 || n > 15 || samples < 1)
            return refuse("the chart has no device values");

        std::vector<std::vector<double>> device(static_cast<std::size_t>(samples),
                                                std::vector<double>(static_cast<std::size_t>(n)));
        std::vector<std::vector<double>> byChannel(static_cast<std::size_t>(n));
        for (int s = 0; s < samples; ++s) {
            auto& v = device[static_cast<std::size_t>(s)];
            if (chart->GetCoordinates(set, s, v.data()) != 0)
                return refuse("a sample has no device values");
            for (int c = 0; c < n; ++c)
                byChannel[static_cast<std::size_t>(c)].push_back(v[static_cast<std::size_t>(c)]);
        }
        std::vector<std::vector<double>> levels;
        for (auto& values : byChannel)
            levels.push_back(levelsOf(values));
        const std::size_t r = n > 1 ? levels[0].size() : 1;
        const std::size_t m = levels.back().size();
        long gridSize = static_cast<long>(m);
        for (int c = 0; c + 1 < n; ++c) {
            if (levels[static_cast<std::size_t>(c)].size() != r)
                return refuse("the channels do not share one number of levels");
            gridSize *= static_cast<long>(r);
            if (gridSize > kMaxDataPatches)
                return refuse("the grid is too large");
        }
        for (const auto& l : levels)
            if (std::fabs(l.front()) > kSameLevel)
                return refuse("the chart has no white patch");

        // Grid index (channel 0 fastest) of every sample; the first sample of each index wins.
        std::vector<int> sampleOf(static_cast<std::size_t>(gridSize), -1);
        for (int s = 0; s < samples; ++s) {
            long index = 0, stride = 1;
            for (int c = 0; c < n; ++c) {
                const auto& l = levels[static_cast<std::size_t>(c)];
                const int i = levelIndex(l, device[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)]);
                if (i < 0)
                    return refuse("a sample lies between the grid's levels");
                index += i * stride;
                stride *= static_cast<long>(l.size());
            }
            if (sampleOf[static_cast<std::size_t>(index)] < 0)
                sampleOf[static_cast<std::size_t>(index)] = s;
        }
        if (std::find(sampleOf.begin(), sampleOf.end(), -1) != sampleOf.end())
            return refuse("the device values do not form a complete grid");

        const TIlluminant d50(kIlluminantD50);
        const TObserver observer(kObserver2Degree);
        const TMeasGeom geometry(0);
        std::vector<Triple> gridXyz(static_cast<std::size_t>(gridSize));
        for (std::size_t g = 0; g < gridXyz.size(); ++g) {
            // XYZ and Lab as the chart holds them (Lab on the layer's D50); spectra under D50, 2 degree.
            double xyz[3];
            bool ok = false;
            if (chart->ContainsXyz(set)) {
                ok = chart->GetXyz(set, sampleOf[g], xyz) == 0;
            } else if (chart->ContainsLab(set)) {
                double lab[3];
                ok = chart->GetLab(set, sampleOf[g], lab) == 0;
                const Triple x = labToXyz({lab[0], lab[1], lab[2]});
                std::copy(x.begin(), x.end(), xyz);
            } else if (auto measurement = chart->GetMeasurement(set, sampleOf[g], &d50, &observer, &geometry)) {
                ok = measurement->GetXYZ(&d50, &observer, xyz) == 0;
            }
            if (!ok || !(std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2])))
                return refuse("a sample has no colour");
            gridXyz[g] = {xyz[0], xyz[1], xyz[2]};
        }

        // The data: paper first, the first channel fastest, the last channel slowest.
        auto data = std::make_shared<TProcFileData>();
        data->inks = n;
        data->inkSet = info.inkSet != TCMS::kInkSetNone ? info.inkSet : chart->GetInkSetNumber();
        data->hasWhite = true;
        data->white = gridXyz[0];
        TProcFileData::Series series;
        series.inks = n;
        series.resolutions.assign(m, static_cast<int>(r));
        data->series.push_back(series);
        std::vector<int> indexList;
        for (std::size_t g = 0; g < gridXyz.size(); ++g) {
            const int s = sampleOf[g];
            std::vector<double> fractions;
            for (double p : device[static_cast<std::size_t>(s)])
                fractions.push_back((100.0 - p) / 100.0);
            data->device.push_back(std::move(fractions));
            data->xyz.push_back(gridXyz[g]);
            indexList.push_back(s);
        }
        std::string error;
        if (!finishSeries(*data, error))
            return refuse(error);

        ProcessDescription d;
        d.name = std::string(view(name));
        d.procClass = info.procClass;
        d.subType = info.subType;
        d.chart = info.chart;
        d.inkSet = data->inkSet;
        for (const auto& ink : TCMS_CGATSGetInks(library, chart, false))
            if (ink)
                d.inks.emplace_back(ink->book, ink->name);
        if (d.inks.size() != static_cast<std::size_t>(n))
            d.inks.clear();
        auto process = makeGridProcess(std::move(d), std::move(levels), std::move(gridXyz));
        process->fileData = data;
        if (sampleIndexList)
            *sampleIndexList = std::move(indexList);
        return process;
    });
}
