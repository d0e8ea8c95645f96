// C exports of curve resources.
#include <Sarnith/Sarnith.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <Sarnith/Curve.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include "ExportGuard.h"
#include "Log.h"
#include "PressCurveNames.h"

using Sarnith::Guarded;
using Sarnith::LogError;
using Sarnith::Sarnith_TContext;
using Sarnith::Sarnith_TResource;
using Sarnith::Sarnith_TResourceMgr;

namespace {

// The ink name serves as the general ink name too.
Sarnith_TContext MakeContext(const char* ink, const char* inkBook, const char* dot, double lpi, double angle,
                             int graphicDataType)
{
    return Sarnith_TContext(Sarnith::ExportText(ink), Sarnith::ExportText(inkBook), Sarnith::ExportText(dot),
                            lpi, angle, graphicDataType, Sarnith::ExportText(ink));
}

bool InRange(double value)
{
    return value >= -0.0001 && value <= 100.0001;
}

// A strategy that selects no curve for the context (its curve file is missing) has no value
// to give: the value queries fail instead of answering 0.
bool SelectsNoCurve(Sarnith_TResource& res, const Sarnith_TContext& context)
{
    const Sarnith::TCurve* curve = res.GetCurve();
    return curve && curve->IsStrategy() && !res.SearchForContext(context);
}

// Whether a resource with this construction status is handed out.
bool IsOpenable(int error)
{
    return error >= 0 || error == -51 || error == -52 || error == -54 || error == -101;
}

// Whether Upgrade has work to do: kinds it turns into current ones, or no curve (which it refuses).
bool HasUpgrade(const Sarnith_TResource& resource)
{
    const Sarnith::TCurve* curve = resource.GetCurve();
    if (!curve)
        return true;
    int kind = curve->GetCurveType();
    return kind == SARNITH_TYPE_DGCV0 || kind == SARNITH_TYPE_SCRDGC || kind == SARNITH_TYPE_QRT;
}

} // namespace

extern "C" {

Sarnith_TResource* SarnithResourceOpenOld(Sarnith_TResourceMgr* lib, const char* name, int flag)
{
    return Guarded(
        "SarnithResourceOpenOld", lib, static_cast<Sarnith_TResource*>(nullptr), [&]() -> Sarnith_TResource* {
            std::string text = Sarnith::ExportText(name);
            if (!lib) {
                LogError("Could not initialize curve resource \"" + text + "\"");
                LogError("Curve library was not properly initialized");
                return nullptr;
            }
            lib->ClearLastError();
            std::string resourceName = text;
            if (text.find('<') != std::string::npos) {
                std::string canonical;
                int result = Sarnith::ParsePressCurveName(text, canonical);
                if (result == Sarnith::PRESS_CURVE_UNAVAILABLE) {
                    LogError("Press curves are not part of this build: cannot read \"" + text + "\"");
                    return nullptr;
                }
                if (result == Sarnith::PRESS_CURVE_INVALID_NAME) {
                    LogError("Invalid Corvane curve name \"" + text + "\"");
                    return nullptr;
                }
                if (!lib->IsCorvaneSupported()) {
                    LogError("Corvane workflow is currently not supported, or not enabled");
                    return nullptr;
                }
                resourceName = canonical;
            }
            std::unique_ptr<Sarnith_TResource> resource(new (std::nothrow)
                                                            Sarnith_TResource(lib, resourceName, flag));
            if (!resource) {
                LogError("Could not initialize curve resource \"" + text + "\"");
                return nullptr;
            }
            return IsOpenable(resource->GetError()) ? resource.release() : nullptr;
        });
}

Sarnith_TResource* SarnithResourceOpen(Sarnith_TResourceMgr* lib, const char* name, int flag)
{
    return Guarded("SarnithResourceOpen", lib, static_cast<Sarnith_TResource*>(nullptr),
                   [&]() -> Sarnith_TResource* {
                       std::unique_ptr<Sarnith_TResource> resource(SarnithResourceOpenOld(lib, name, flag));
                       // Kinds without an upgrade (identity, combiner) open as they are.
                       if (resource && HasUpgrade(*resource) && resource->Upgrade() < 0) {
                           LogError("Could not Upgrade curve resource \"" + Sarnith::ExportText(name) + "\"");
                           return nullptr;
                       }
                       return resource.release();
                   });
}

int SarnithResourceClose(Sarnith_TResourceMgr* lib, Sarnith_TResource* res)
{
    return Guarded("SarnithResourceClose", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        delete res;
        return 0;
    });
}

int SarnithResourceUpgradeOld(Sarnith_TResourceMgr* lib, Sarnith_TResource* res)
{
    return Guarded("SarnithResourceUpgradeOld", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not upgrade resource: resourceHandle was not properly initialized ");
            return -1;
        }
        res->Upgrade();
        return 0;
    });
}

int SarnithGetResourceVersion(Sarnith_TResource* res, int* major, int* minor)
{
    return Guarded("SarnithGetResourceVersion", nullptr, -1, [&] {
        if (major)
            *major = 0;
        if (minor)
            *minor = 0;
        if (!res || !res->GetCurve())
            return -1;
        int a = 0;
        int b = 0;
        res->GetCurve()->GetVersion(&a, &b);
        if (major)
            *major = a;
        if (minor)
            *minor = b;
        return 0;
    });
}

int SarnithResourceGetCompensationValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value,
                                        double* out, const char* ink, const char* inkBook, const char* dot,
                                        double lpi, double angle, int graphicDataType)
{
    return Guarded("SarnithResourceGetCompensationValue", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError(
                "Could not retrieve the compensation value: resourceHandle was not properly initialized ");
            return -1;
        }
        const Sarnith_TContext context = MakeContext(ink, inkBook, dot, lpi, angle, graphicDataType);
        if (SelectsNoCurve(*res, context)) {
            LogError("Could not retrieve the compensation value: no curve for context " + context.ToString());
            return -1;
        }
        double result = res->GetCompensationValue(value, context);
        if (out)
            *out = result;
        return InRange(result) ? 0 : -1;
    });
}

int SarnithResourceGetCompensationTable(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int n,
                                        double* table, const char* ink, const char* inkBook, const char* dot,
                                        double lpi, double angle, int graphicDataType)
{
    return Guarded("SarnithResourceGetCompensationTable", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not retrieve compensation values: resourceHandle was not properly initialized ");
            return -1;
        }
        if (!table || n < 1 ||
            res->GetCompensationTable(n, table, MakeContext(ink, inkBook, dot, lpi, angle, graphicDataType)) <
                0) {
            LogError("Could not retrieve compensation values: invalid compensation table ");
            return -1;
        }
        return 0;
    });
}

int SarnithResourceGetCompensationTableAdvanced(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int n,
                                                const double* in, double* out, const char* ink,
                                                const char* inkBook, const char* dot, double* lpi,
                                                double* angle, int graphicDataType)
{
    return Guarded("SarnithResourceGetCompensationTableAdvanced", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not retrieve the advanced compensation values: curvehandle was not properly "
                     "initialized ");
            return -1;
        }
        if (n > 0 && (!in || !out))
            return -1;
        // Ruling and angle are read through the pointers and left as they are.
        Sarnith_TContext context =
            MakeContext(ink, inkBook, dot, lpi ? *lpi : -1.0, angle ? *angle : -1.0, graphicDataType);
        if (n > 0 && SelectsNoCurve(*res, context)) {
            LogError("Could not retrieve the advanced compensation values: no curve for context " +
                     context.ToString());
            return -1;
        }
        for (int i = 0; i < n; ++i) {
            out[i] = res->GetCompensationValue(in[i], context);
            if (!InRange(out[i])) {
                LogError(
                    "Could not retrieve the advanced compensation values: one of the retrieved y values was "
                    "out of range");
                return -1;
            }
        }
        return 0;
    });
}

int SarnithResourceGetCompensationName(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, char* buffer,
                                       const char* ink, const char* inkBook, const char* dot, double lpi,
                                       double angle, int graphicDataType)
{
    return Guarded("SarnithResourceGetCompensationName", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not retrieve the Dgc name: curvehandle was not properly initialized ");
            return -1;
        }
        if (!buffer)
            return -1;
        return res->GetCompensationName(buffer, MakeContext(ink, inkBook, dot, lpi, angle, graphicDataType));
    });
}

_dgc_tcurve_segment* SarnithResourceGetCompensationCurve(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                                         double scale, const char* ink, const char* inkBook,
                                                         const char* dot, double lpi, double angle,
                                                         int graphicDataType)
{
    return Guarded(
        "SarnithResourceGetCompensationCurve", lib, static_cast<_dgc_tcurve_segment*>(nullptr),
        [&]() -> _dgc_tcurve_segment* {
            Sarnith::ClearLastError(lib);
            if (!res) {
                LogError("Could not retrieve the number of curve segments: resource handle was not "
                         "properly initialized ");
                return nullptr;
            }
            return res->GetCompensationCurve(scale,
                                             MakeContext(ink, inkBook, dot, lpi, angle, graphicDataType));
        });
}

void SarnithResourceFreeCompensationCurve(Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
                                          _dgc_tcurve_segment* list)
{
    Sarnith::ClearLastError(lib);
    while (list) {
        _dgc_tcurve_segment* next = list->next;
        std::free(list);
        list = next;
    }
}

int SarnithResourceGetType(Sarnith_TResourceMgr* lib, Sarnith_TResource* res)
{
    return Guarded("SarnithResourceGetType", nullptr, -1, [&] {
        if (!res) {
            LogError("Could not retrieve the curve type: resourceHandle was not properly initialized ");
            return -1;
        }
        return res->GetCurve() ? res->GetCurve()->GetCurveType() : -1;
    });
}

int SarnithResourceIsContextSensitive(Sarnith_TResourceMgr* lib, Sarnith_TResource* res)
{
    return Guarded("SarnithResourceIsContextSensitive", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not check if curve is context sensitive: resourceHandle was not properly "
                     "initialized ");
            return -1;
        }
        return res->GetCurve() ? res->GetCurve()->IsContextSensitive() : -1;
    });
}

int SarnithResourceGetName(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, char* buffer, unsigned int size)
{
    return Guarded("SarnithResourceGetName", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not retrieve the file name: resourceHandle was not properly initialized ");
            return -1;
        }
        const std::string& name = res->GetName();
        size_t needed = name.size() + 1;
        if (!buffer || size < needed)
            return static_cast<int>(needed);
        std::memcpy(buffer, name.c_str(), needed);
        return 0;
    });
}

int SarnithResourceIsChanged(Sarnith_TResourceMgr* lib, Sarnith_TResource* res)
{
    return Guarded("SarnithResourceIsChanged", lib, 0, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not check if a save operation was needed: resourceHandle was not properly "
                     "initialized ");
            return 0;
        }
        return res->NeedsSaving();
    });
}

int SarnithResourceSaveAs(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* name)
{
    return Guarded("SarnithResourceSaveAs", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        if (!res) {
            LogError("Could not save: resourceHandle was not properly initialized ");
            return -1;
        }
        return res->SaveAs(Sarnith::ExportText(name));
    });
}

} // extern "C"
