// C exports that build combiners, extend them and set their tone range correction.
#include <Sarnith/Combiner.h>

#include <memory>
#include <new>
#include <string>

#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include "ExportGuard.h"
#include "Log.h"

using Sarnith::Guarded;
using Sarnith::LogError;
using Sarnith::Sarnith_TCombiner;
using Sarnith::Sarnith_TContext;
using Sarnith::Sarnith_TResource;
using Sarnith::Sarnith_TResourceMgr;
using Sarnith::Sarnith_TToneRangeCorrectionParameters;

namespace {

const char* const kNotInitialized = "Curve library was not properly initialized";
const char* const kCannotMake = "Could not make a new sarnith combiner";

// A resource with an empty name on a copy of the combiner that make builds; null when the
// combiner refuses a curve (its reason logged) or the resource cannot be made.
template <class Make> Sarnith_TResource* NewCombinerResource(Sarnith_TResourceMgr* lib, Make&& make)
{
    if (!lib) {
        LogError(kCannotMake);
        LogError(kNotInitialized);
        return nullptr;
    }
    lib->ClearLastError();
    std::unique_ptr<Sarnith_TCombiner> combiner;
    try {
        combiner = make();
    } catch (const Sarnith::Exception& exception) {
        LogError(kCannotMake);
        LogError(exception.message);
        lib->SetLastError(-1);
        return nullptr;
    }
    std::unique_ptr<Sarnith_TResource> resource(new (std::nothrow) Sarnith_TResource(lib, "", *combiner));
    if (!resource || resource->GetError() < 0 || !resource->GetCurve()) {
        LogError(kCannotMake);
        return nullptr;
    }
    return resource.release();
}

// The combiner of a resource, or null after the failure lines of the adding functions.
Sarnith_TCombiner* CombinerOf(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* operation)
{
    if (!lib) {
        LogError(kNotInitialized);
        return nullptr;
    }
    lib->ClearLastError();
    if (!res || !res->GetCurve()) {
        LogError(std::string("Could not ") + operation + ": resourceHandle was not properly initialized ");
        return nullptr;
    }
    if (res->GetCurve()->GetCurveType() != SARNITH_TYPE_COMBINER) {
        LogError(std::string("Could not ") + operation + ": wrong curve type");
        return nullptr;
    }
    return static_cast<Sarnith_TCombiner*>(res->GetCurve());
}

} // namespace

extern "C" {

Sarnith_TResource* SarnithCombinerNew(Sarnith_TResourceMgr* lib, const char* const* names, int count)
{
    return Guarded("SarnithCombinerNew", lib, static_cast<Sarnith_TResource*>(nullptr), [&] {
        return NewCombinerResource(lib,
                                   [&] { return std::make_unique<Sarnith_TCombiner>(names, count, *lib); });
    });
}

Sarnith_TResource* SarnithCombinerNewAdvanced(Sarnith_TResourceMgr* lib, const char* const* names, int count,
                                              const int* flags)
{
    return Guarded("SarnithCombinerNewAdvanced", lib, static_cast<Sarnith_TResource*>(nullptr), [&] {
        return NewCombinerResource(
            lib, [&] { return std::make_unique<Sarnith_TCombiner>(names, count, flags, *lib); });
    });
}

Sarnith_TResource* SarnithCombinerNewFromResources(Sarnith_TResourceMgr* lib,
                                                   Sarnith_TResource* const* resources, int count,
                                                   const int* flags)
{
    return Guarded("SarnithCombinerNewFromResources", lib, static_cast<Sarnith_TResource*>(nullptr), [&] {
        return NewCombinerResource(lib, [&] {
            return std::make_unique<Sarnith_TCombiner>(const_cast<const Sarnith_TResource* const*>(resources),
                                                       count, flags);
        });
    });
}

int SarnithCombinerAdd(Sarnith_TResourceMgr* lib, Sarnith_TResource* combiner, const char* name)
{
    return Guarded("SarnithCombinerAdd", lib, -1, [&] {
        Sarnith_TCombiner* target = CombinerOf(lib, combiner, "add extra resource to the combiner object");
        return target ? target->Add(Sarnith::ExportText(name), *lib) : -1;
    });
}

int SarnithCombinerAddAdvanced(Sarnith_TResourceMgr* lib, Sarnith_TResource* combiner, const char* name,
                               int flag)
{
    return Guarded("SarnithCombinerAddAdvanced", lib, -1, [&] {
        Sarnith_TCombiner* target = CombinerOf(lib, combiner, "add extra resource to the combiner object");
        return target ? target->Add(Sarnith::ExportText(name), flag, *lib) : -1;
    });
}

int SarnithCombinerAddResource(Sarnith_TResourceMgr* lib, Sarnith_TResource* combiner,
                               Sarnith_TResource* resource, int flag)
{
    return Guarded("SarnithCombinerAddResource", lib, -1, [&] {
        Sarnith_TCombiner* target = CombinerOf(lib, combiner, "add extra resource to the combiner object");
        if (!target)
            return -1;
        if (!resource) {
            LogError(
                "Could not add extra resource to the combiner object: resourceHandle of the curve to add "
                "was not properly initialized ");
            return -1;
        }
        return target->Add(*resource, flag);
    });
}

int SarnithCombinerSetToneRangeCorrection(Sarnith_TResourceMgr* lib, Sarnith_TResource* combiner,
                                          const Sarnith_TToneRangeCorrectionParameters* parameters)
{
    return Guarded("SarnithCombinerSetToneRangeCorrection", lib, -1, [&] {
        Sarnith_TCombiner* target = CombinerOf(lib, combiner, "set the tone range correction");
        if (!target)
            return -1;
        return target->UseToneRangeCorrection(parameters ? *parameters
                                                         : Sarnith_TToneRangeCorrectionParameters());
    });
}

bool SarnithCombinerCanApplyToneRangeCorrection(Sarnith_TResourceMgr* lib, Sarnith_TResource* combiner,
                                                const char* ink, const char* inkBook, const char* dot,
                                                double lpi, double angle, int graphicDataType,
                                                const Sarnith_TToneRangeCorrectionParameters* parameters,
                                                bool strict)
{
    // Neither clears nor sets the last error and logs nothing of its own.
    try {
        if (!lib || !combiner || !combiner->GetCurve() ||
            combiner->GetCurve()->GetCurveType() != SARNITH_TYPE_COMBINER)
            return false;
        if (!parameters)
            return true;
        Sarnith_TContext context(Sarnith::ExportText(ink), Sarnith::ExportText(inkBook),
                                 Sarnith::ExportText(dot), lpi, angle, graphicDataType,
                                 Sarnith::ExportText(ink));
        return static_cast<const Sarnith_TCombiner*>(combiner->GetCurve())
            ->CanApplyToneRangeCorrection(context, *parameters, strict);
    } catch (...) {
        Sarnith::LogAtBoundary("SarnithCombinerCanApplyToneRangeCorrection: the test could not be made");
        return false;
    }
}

} // extern "C"
