// The chart tables of a stored layout: from its CGATS chart when it has one, else from the
// installation's resource files.
#include <Ostrivo/TMTDb.h>
#include <Ostrivo/TMTDbCgats.h>
#include <Ostrivo/TMTDbRdb.h>
#include <Ostrivo/TLayoutStore.h>

#include "LayoutState.h"

namespace Ostrivo {

std::unique_ptr<TMTDb> OpenChartTables(const TLayoutStore* store, const char* name)
{
    if (!store)
        return nullptr;
    const std::shared_ptr<TLayout> layout = store->Find(name);
    if (!layout)
        return nullptr;
    const char* instrument = layout->GetSpectrophotometer();
    if (const TCgats* chart = layout->GetCgats())
        return std::make_unique<TMTDbCgats>(layout->GetName().c_str(), *chart, instrument ? instrument : "");
    return std::make_unique<TMTDbRdb>(store->GetLibrary(), layout->GetName().c_str(), instrument ? instrument : "");
}

std::unique_ptr<TMTDb> OpenChartTables(const char* name)
{
    return OpenChartTables(CurrentLayoutStore(), name);
}

std::unique_ptr<TMTDb> UsableChartTables(const char* name)
{
    std::unique_ptr<TMTDb> tables = OpenChartTables(name);
    if (tables && tables->GetError() != 0)
        tables.reset();
    return tables;
}

} // namespace Ostrivo
