// The process-wide layout state: the layout store and the patch-set registry, open from the
// library start to its end.
#pragma once

#include <memory>

#include <Colvarin/Types.h>

class TMTDb;

namespace Ostrivo {

class TLayoutStore;
class TPatchSetRegistry;

// Opens the store, then (when the store opened without error) the registry. 0, or -1 when the
// store could not open (the state then stays closed). Nothing when a store is open already.
int OpenLayoutState(const TCMSLibraryPtr& library);
// Deletes the store (finishing its open walks), then the registry.
void CloseLayoutState();
TLayoutStore* CurrentLayoutStore();
TPatchSetRegistry* CurrentPatchSets();
// The store's colour library; empty while closed.
TCMSLibraryPtr LayoutStateLibrary();
// The chart tables of a layout of the current store, null when there are none or they carry
// the error mark.
std::unique_ptr<TMTDb> UsableChartTables(const char* name);

} // namespace Ostrivo
