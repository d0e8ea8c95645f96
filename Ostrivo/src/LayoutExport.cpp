// Layout exports: the export index map over the chart tables, the export in that order with
// the tables' geometry, and the verification chart for the inks of a colour transform.
#include <Ostrivo/LayoutFunctions.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <Colvarin/ColourTransforms.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>
#include <Colvarin/Processes.h>
#include <Ostrivo/ExportMap.h>
#include <Ostrivo/TLayoutStore.h>
#include <Ostrivo/TMTDb.h>

#include "LayoutState.h"

namespace {

const double kTintSteps[] = {10.0, 20.0, 40.0, 70.0, 100.0};

// The geometry an export writes: rows of the first table, columns, pattern and gap sizes of
// its first place. Without chart tables the starting values stay.
struct ExportGeometry {
    int rows = 0;
    int columns = 0;
    double patternWidth = -1.0, patternHeight = -1.0, gapWidth = -1.0, gapHeight = 1.0;
};

int rowsOfFirstTable(const Ostrivo::TLayoutPatternList& list)
{
    int rows = 0;
    if (!list.empty())
        for (const auto& page : list.front())
            for (const auto& place : page)
                rows += place.ny;
    return rows;
}

const Ostrivo::TLayoutPattern* firstPattern(const Ostrivo::TLayoutPatternList& list)
{
    if (list.empty() || list.front().empty() || list.front().front().empty())
        return nullptr;
    return &list.front().front().front();
}

ExportGeometry exportGeometry(const char* name)
{
    ExportGeometry g;
    const std::unique_ptr<TMTDb> tables = Ostrivo::UsableChartTables(name);
    if (!tables)
        return g;
    const Ostrivo::TLayoutPatternList list = tables->GetPatternList();
    g.rows = rowsOfFirstTable(list);
    if (const Ostrivo::TLayoutPattern* p = firstPattern(list)) {
        g.columns = p->nx;
        g.patternWidth = p->patternWidth;
        g.patternHeight = p->patternHeight;
        g.gapWidth = p->gapWidth;
        g.gapHeight = p->gapHeight;
    }
    return g;
}

std::shared_ptr<Ostrivo::TLayout> findLayout(const char* name)
{
    const Ostrivo::TLayoutStore* store = Ostrivo::CurrentLayoutStore();
    return store ? store->Find(name) : nullptr;
}

void addTintRows(TCgats::Rows& rows, std::size_t inks, std::size_t a, std::size_t b)
{
    for (double tint : kTintSteps) {
        std::vector<double> row(inks, 0.0);
        row[a] = tint;
        row[b] = tint;
        rows.push_back(std::move(row));
    }
}

int verificationChart(const char* name, const char* path, const char* transformName)
{
    const TCMSLibraryPtr library = Ostrivo::LayoutStateLibrary();
    if (!library || !findLayout(name) || !path || !transformName)
        return 1;
    const TColTransfPtr transform = TCMS_ColTransfDBNew(library, transformName);
    std::string source, destination;
    if (!transform || TCMS_ColTransfGetSrcDstProfileNames(transform, source, destination, false) != 0)
        return 1;
    const TProcPtr process = TCMS_ProcDBNew(library, source.c_str());
    if (!process)
        return 1;
    const std::vector<TCMS::InkInfo> inkInfo = TCMS_ProcGetInkInfo(process);
    const std::size_t inks = inkInfo.size();
    if (inks < 2)
        return 1;

    int samples = 0, layoutInks = 0;
    double* list = nullptr;
    if (TCMS_LayoutGetCoordinateList(name, &samples, &layoutInks, &list) != 0)
        return 1;
    const std::unique_ptr<double, decltype(&std::free)> owned(list, &std::free);
    TCgats::Rows rows;
    const std::size_t kept = std::min(inks, static_cast<std::size_t>(layoutInks));
    for (int s = 0; s < samples; ++s) {
        const double* sample = list + static_cast<std::size_t>(s) * static_cast<std::size_t>(layoutInks);
        std::vector<double> row(inks, 0.0);
        std::copy(sample, sample + kept, row.begin());
        rows.push_back(std::move(row));
    }

    for (std::size_t k = 4; k < inks; ++k)
        addTintRows(rows, inks, k, k);

    std::vector<TInkPtr> inkList;
    std::vector<const char*> books, names;
    for (const TCMS::InkInfo& info : inkInfo) {
        inkList.push_back(TIDB_GetInk(library, info.GetBookNamePtr(), info.GetInkNamePtr()));
        books.push_back(info.GetBookNamePtr());
        names.push_back(info.GetInkNamePtr());
    }
    std::vector<int> order(inks, 0);
    std::vector<double> hue(inks, 0.0);
    if (TIDB_SortInksByLHC(inkList, order.data(), hue.data()) != 0)
        return 1;
    for (std::size_t i = 0; i + 1 < inks; ++i) {
        const int a = order[i], b = order[i + 1];
        if ((a > 3 || b > 3) && a != 3 && b != 3)
            addTintRows(rows, inks, static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    }
    const int inkSet = TIDB_GetInkSetNumber(library, static_cast<int>(inks), books.data(), names.data(), true);
    if (inkSet == 4 || inkSet == 10 || inkSet == 14 || inkSet == 18)
        addTintRows(rows, inks, static_cast<std::size_t>(order[0]), static_cast<std::size_t>(order[inks - 2]));

    TCgats chart(100.0, 0.0, rows, TCgats::Rows(), TCgats::Rows(), TCgats::Rows(), std::vector<double>(),
                 std::vector<std::string>(), std::vector<std::string>(), 0, 0, 0, false);
    if (chart.GetErrorCode() != 0)
        return 1;
    const ExportGeometry g = exportGeometry(name);
    if (chart.AddLayoutInfo(g.rows, g.columns, 1, 0, g.patternHeight, g.patternWidth, g.gapHeight, g.gapWidth, 0, -1,
                            -1, 0, nullptr) != 0)
        return 1;
    return chart.SaveAs(path) != 0 ? 1 : 0;
}

} // namespace

int TCMS_LayoutMapForExport(const char* name, int** map, int* total, int* tables, int* rows)
{
    if (map)
        *map = nullptr;
    try {
        const std::shared_ptr<Ostrivo::TLayout> layout = findLayout(name);
        if (!layout || !map || !total || !tables || !rows)
            return -1;
        const std::unique_ptr<TMTDb> chartTables = Ostrivo::UsableChartTables(name);
        if (!chartTables)
            return -1;
        const Ostrivo::TLayoutPatternList list = chartTables->GetPatternList();
        const Ostrivo::TLayoutPattern* first = firstPattern(list);
        const int r = rowsOfFirstTable(list);
        if (!first)
            return -1;
        std::vector<int> entries;
        int n = 0;
        if (Ostrivo::MakeExportMap(layout->GetNrSamples(), first->nx, r, static_cast<int>(list.size()), entries, &n) != 0)
            return -1;
        int* block = static_cast<int*>(std::malloc(entries.size() * sizeof(int)));
        if (!block)
            return -1;
        std::memcpy(block, entries.data(), entries.size() * sizeof(int));
        *map = block;
        *total = n;
        *tables = static_cast<int>(list.size());
        *rows = r;
        return 0;
    } catch (...) {
        return -1;
    }
}

int TCMS_LayoutExport(const char* name, const char* path, int flag)
{
    try {
        const std::shared_ptr<Ostrivo::TLayout> layout = findLayout(name);
        if (!layout)
            return 1;
        int* map = nullptr;
        int n = 0, t = 0, r = 0;
        if (flag && TCMS_LayoutMapForExport(name, &map, &n, &t, &r) != 0)
            return 1;
        const std::unique_ptr<int, decltype(&std::free)> owned(map, &std::free);
        const ExportGeometry g = exportGeometry(name);
        if (r < 1)
            r = g.rows;
        return layout->ExportToCgatsFile(path, map, n, r, g.columns, t, g.patternWidth, g.patternHeight, g.gapWidth,
                                         g.gapHeight);
    } catch (...) {
        return 1;
    }
}

int TCMS_VerificationLayoutExportForSolvane(const char* name, const char* path, int, const char* transform)
{
    try {
        return verificationChart(name, path, transform);
    } catch (...) {
        return 1;
    }
}
