// DGC exports: making, opening and saving DGC curve resources.
#include "files/DgcAsciiResource.h"
#include "files/ExportsDGCCommon.h"

#include <Sarnith/SarnithDGC.h>

#include <memory>

using namespace Sarnith;

extern "C" {

Sarnith_TResource* SarnithDGCNew(Sarnith_TResourceMgr* lib, const char* name)
{
    return Guarded(
        "SarnithDGCNew", lib, static_cast<Sarnith_TResource*>(nullptr), [&]() -> Sarnith_TResource* {
            const std::string text = Sarnith::ExportText(name);
            if (text == "<none>")
                return SarnithIdentityNew(lib);
            if (!lib) {
                LogError("Could not make new dgc resource");
                LogError("Curve library was not properly initialized");
                return nullptr;
            }
            lib->ClearLastError();
            DGC_TDGC curve;
            std::unique_ptr<Sarnith_TResource> resource(new Sarnith_TResource(lib, text, curve));
            if (resource->GetError() < 0 || !resource->GetCurve() || resource->GetCurve()->GetStatus() < 0) {
                LogError("Could not make a new dgc resource with name \"" + text + "\"");
                return nullptr;
            }
            resource->GetCurve()->SetChanged(0);
            return resource.release();
        });
}

Sarnith_TResource* SarnithDGCNewFromASCIIFile(Sarnith_TResourceMgr* lib, const char* fileName, int unused,
                                              char separator)
{
    return Guarded("SarnithDGCNewFromASCIIFile", lib, static_cast<Sarnith_TResource*>(nullptr),
                   [&]() -> Sarnith_TResource* {
                       const std::string failure =
                           "Could not make a dgc resource out of the ASCII file with name \"" +
                           Sarnith::ExportText(fileName) + "\"";
                       if (!lib) {
                           LogError(failure);
                           LogError("Curve library was not properly initialized");
                           return nullptr;
                       }
                       lib->ClearLastError();
                       std::unique_ptr<Sarnith_TResource> resource(MakeDGCResourceFromASCIIFile(
                           lib, Sarnith::ExportText(fileName), unused, separator));
                       if (!resource || resource->GetError() < 0 || !resource->GetCurve() ||
                           resource->GetCurve()->GetStatus() < 0) {
                           LogError(failure);
                           return nullptr;
                       }
                       return resource.release();
                   });
}

Sarnith_TResource* SarnithDGCOpen(Sarnith_TResourceMgr* lib, const char* name, int reference)
{
    return Guarded(
        "SarnithDGCOpen", lib, static_cast<Sarnith_TResource*>(nullptr), [&]() -> Sarnith_TResource* {
            if (lib)
                lib->ClearLastError();
            std::unique_ptr<Sarnith_TResource> resource(SarnithResourceOpenOld(lib, name, reference));
            if (!resource)
                return nullptr;
            if (resource->Upgrade() < 0) {
                LogError("Could not Upgrade curve resource \"" + Sarnith::ExportText(name) + "\"");
                return nullptr;
            }
            return resource.release();
        });
}

int SarnithDGCSaveAs(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* name)
{
    return Guarded("SarnithDGCSaveAs", lib, -1, [&] {
        if (lib)
            lib->ClearLastError();
        return SarnithResourceSaveAs(lib, res, name);
    });
}

int SarnithDGCSaveAsRef(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* name)
{
    return Guarded("SarnithDGCSaveAsRef", lib, -1, [&] {
        const DgcMessages messages{"Could not save the DGC as reference: the resourceHandle was not properly "
                                   "initialized ",
                                   "Could not save as ref: wrong curve type"};
        if (!CheckedDGC(lib, res, messages))
            return -1;
        return res->SaveAsRef(Sarnith::ExportText(name));
    });
}

int SarnithDGCSaveAsASCII(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* fileName,
                          char decimalComma)
{
    return Guarded("SarnithDGCSaveAsASCII", lib, -1, [&] {
        const DgcMessages messages{
            "Could not save the DGC in ASCII format: the resourceHandle was not properly "
            "initialized ",
            "Could not save in ASCII format: only supported for MV DGC curve type"};
        if (!CheckedDGC(lib, res, messages))
            return -1;
        return SaveAsASCII(*res, Sarnith::ExportText(fileName), decimalComma);
    });
}

int SarnithDGCSetSaveFormat(Sarnith_TResource* res, int format)
{
    return Guarded("SarnithDGCSetSaveFormat", static_cast<Sarnith_TResourceMgr*>(nullptr), -1, [&] {
        if (!res) {
            LogError("Could not set the save format: resourceHandle was not properly initialized ");
            return -1;
        }
        TCurve* curve = res->GetCurve();
        if (!curve)
            return -1;
        auto* dgc = dynamic_cast<DGC_TDGC*>(curve);
        if (!dgc || curve->GetCurveType() != SARNITH_TYPE_DGC) {
            LogError("Could not set the save format: wrong curve type");
            return -1;
        }
        dgc->SetSaveFormat(format);
        return 0;
    });
}

int SarnithDGCIsRef(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int* out)
{
    return Guarded("SarnithDGCIsRef", lib, -1, [&] {
        if (lib)
            lib->ClearLastError();
        if (!res) {
            LogError(
                "Could not check if resource is reference: resourceHandle was not properly initialized ");
            return -1;
        }
        return StoreField(out, res->IsRef());
    });
}

} // extern "C"
