#include "LayoutState.h"

#include <memory>

#include <Ostrivo/TLayoutStore.h>
#include <Ostrivo/TPatchSetRegistry.h>

namespace Ostrivo {

namespace {
std::unique_ptr<TLayoutStore> gStore;
std::unique_ptr<TPatchSetRegistry> gPatchSets;
} // namespace

int OpenLayoutState(const TCMSLibraryPtr& library)
{
    if (gStore)
        return 0;
    auto store = std::make_unique<TLayoutStore>(library);
    if (store->GetLoadError() != 0)
        return -1;
    gStore = std::move(store);
    gPatchSets = std::make_unique<TPatchSetRegistry>(library);
    return 0;
}

void CloseLayoutState()
{
    gStore.reset();
    gPatchSets.reset();
}

TLayoutStore* CurrentLayoutStore() { return gStore.get(); }
TPatchSetRegistry* CurrentPatchSets() { return gPatchSets.get(); }

TCMSLibraryPtr LayoutStateLibrary() { return gStore ? gStore->GetLibrary() : TCMSLibraryPtr(); }

} // namespace Ostrivo
