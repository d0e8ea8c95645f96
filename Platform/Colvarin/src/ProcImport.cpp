// Processes made from measured charts whose device values form a complete grid with a white.
#include <Colvarin/Cgats.h>
#include <Colvarin/ProcFileData.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TMeasGeom.h>

#include <Colvarin/Library.h>
#include <Colvarin/Paths.h>

#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "ResourceFile.h"
#include "Ink.h"
#include "ProcFileData.h"
#include "Text.h"

namespace fs = std::filesystem;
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

// The grid of device values (percent, one row per sample): the levels of every channel and,
// for every grid index (channel 0 fastest), the first sample at it. False with a text when the
// values form no complete grid with a white: every channel but the last with the same number
// of levels, every combination present, every channel's lowest level 0 %.
bool buildGrid(const std::vector<std::vector<double>>& device, std::vector<std::vector<double>>& levels,
               std::vector<int>& sampleOf, std::string& why)
{
    const std::size_t n = device.empty() ? 0 : device[0].size();
    if (n == 0) {
        why = "no device values";
        return false;
    }
    levels.clear();
    for (std::size_t c = 0; c < n; ++c) {
        std::vector<double> values;
        for (const auto& row : device)
            values.push_back(row[c]);
        levels.push_back(levelsOf(values));
    }
    const std::size_t r = n > 1 ? levels[0].size() : 1;
    long gridSize = static_cast<long>(levels.back().size());
    for (std::size_t c = 0; c + 1 < n; ++c) {
        if (levels[c].size() != r) {
            why = "the channels do not share one number of levels";
            return false;
        }
        gridSize *= static_cast<long>(r);
        if (gridSize > kMaxDataPatches) {
            why = "the grid is too large";
            return false;
        }
    }
    for (const auto& l : levels)
        if (std::fabs(l.front()) > kSameLevel) {
            why = "the chart has no white patch";
            return false;
        }
    sampleOf.assign(static_cast<std::size_t>(gridSize), -1);
    for (std::size_t s = 0; s < device.size(); ++s) {
        long index = 0, stride = 1;
        for (std::size_t c = 0; c < n; ++c) {
            const int i = levelIndex(levels[c], device[s][c]);
            if (i < 0 || !std::isfinite(device[s][c])) {
                why = "a sample lies outside the grid's levels";
                return false;
            }
            index += i * stride;
            stride *= static_cast<long>(levels[c].size());
        }
        if (sampleOf[static_cast<std::size_t>(index)] < 0)
            sampleOf[static_cast<std::size_t>(index)] = static_cast<int>(s);
    }
    if (std::find(sampleOf.begin(), sampleOf.end(), -1) != sampleOf.end()) {
        why = "the device values do not form a complete grid";
        return false;
    }
    return true;
}

// Writes the process's description and data into the writable area's "processes" folder.
int storeProcess(const TCMSLibraryPtr& library, TProc& process, const TProcFileDataPtr& data)
{
    if (!library || process.description().name.empty())
        return fail(TCMS::kErrArgument, "TCMS_ProcNewImportCGATS: no library or no name to store the process under");
    ProcessDescription& d = process.description();
    const fs::path folder = fs::path(library->writableRoot) / "processes";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string stem = TCMS_EncodeName(d.name.c_str(), kFileNameCharacters);
    const fs::path dataFile = folder / (stem + ".proc");
    const fs::path descriptionFile = folder / (stem + ".res");
    if (int status = TCMS_ProcFileDataSave(data, dataFile.string().c_str()))
        return status;
    ResourceFile res;
    ResourceTopic& t = res.topic("Process");
    t.set("name", d.name);
    t.set("kind", "measured");
    t.set("class", d.procClass);
    t.set("subtype", d.subType);
    if (d.inkSet != TCMS::kInkSetNone)
        t.set("inkset", std::to_string(d.inkSet));
    std::string inks;
    for (const auto& ink : d.inks)
        inks += (inks.empty() ? "" : "; ") + ink.GetBookName() + "/" + ink.GetInkName();
    if (!inks.empty())
        t.set("inks", inks);
    if (!d.chart.empty())
        t.set("chart", d.chart);
    t.set("data", dataFile.filename().string());
    std::string error;
    if (writeResourceFile(descriptionFile, res, error) != 0) {
        fs::remove(dataFile, ec);
        return fail(TCMS::kErrIo, error);
    }
    d.writable = true;
    d.descriptionFile = descriptionFile;
    d.data = dataFile;
    return TCMS_Synchronize(library);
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
        if (!chart || chart->GetErrorCode() != 0 || set < 0 || set >= chart->GetNrSets())
            return refuse("no chart or no such data set");
        const int n = chart->GetNrProcessColors(set);
        const int samples = chart->GetNrSamples(set);
        if (n < 1 || n > 15 || samples < 1)
            return refuse("the chart has no device values");

        std::vector<std::vector<double>> device(static_cast<std::size_t>(samples),
                                                std::vector<double>(static_cast<std::size_t>(n)));
        for (int s = 0; s < samples; ++s) {
            auto& v = device[static_cast<std::size_t>(s)];
            if (chart->GetCoordinates(set, s, v.data()) != 0)
                return refuse("a sample has no device values");
        }
        std::vector<std::vector<double>> levels;
        std::vector<int> sampleOf;
        std::string why;
        if (!buildGrid(device, levels, sampleOf, why))
            return refuse(why);
        const std::size_t r = n > 1 ? levels[0].size() : 1;
        const std::size_t m = levels.back().size();
        const long gridSize = static_cast<long>(sampleOf.size());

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
        if (store != 0 && storeProcess(library, *process, data) != 0)
            return nullptr;
        if (sampleIndexList)
            *sampleIndexList = std::move(indexList);
        return process;
    });
}

namespace Colvarin {

std::shared_ptr<TProc> makeMeasuredProcess(ProcessDescription description)
{
    TProcFileDataPtr data = TCMS_ProcFileDataNew(TCMSLibraryPtr(), description.data.string().c_str());
    if (!data)
        return nullptr;
    std::vector<std::vector<double>> percent;
    for (const auto& row : data->device) {
        std::vector<double> p;
        for (double v : row)
            p.push_back((1.0 - v) * 100.0);
        percent.push_back(std::move(p));
    }
    std::vector<std::vector<double>> levels;
    std::vector<int> sampleOf;
    std::string why;
    if (data->xyz.empty() || !buildGrid(percent, levels, sampleOf, why)) {
        fail(TCMS::kErrData, "process " + description.name + ": its data " +
                                 (data->xyz.empty() ? std::string("has no measurements") : why));
        return nullptr;
    }
    std::vector<Triple> xyz;
    for (int s : sampleOf)
        xyz.push_back(data->xyz[static_cast<std::size_t>(s)]);
    auto process = makeGridProcess(std::move(description), std::move(levels), std::move(xyz));
    process->fileData = data;
    return process;
}

} // namespace Colvarin
