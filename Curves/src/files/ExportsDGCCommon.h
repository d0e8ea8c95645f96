// The common checks of the DGC exports: library handle, resource handle and curve kind.
#pragma once

#include "ExportGuard.h"
#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace Sarnith {

inline const Sarnith_TContext& DefaultContext()
{
    static const Sarnith_TContext context;
    return context;
}

// The failure texts of one export: for a missing resource handle and for the wrong curve kind.
struct DgcMessages {
    std::string noResource;
    std::string wrongKind;
};

// "Could not <phrase>: ..." for both cases.
inline DgcMessages Phrase(const std::string& phrase)
{
    return {"Could not " + phrase + ": resourceHandle was not properly initialized ",
            "Could not " + phrase + ": wrong curve type"};
}

// Clears the last error and returns the resource's curve when it is one of the kinds (a bit set of
// SARNITH_TYPE values), else null after logging.
inline TCurve* CheckedCurve(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const DgcMessages& messages,
                            int kinds = SARNITH_TYPE_DGC)
{
    if (lib)
        lib->ClearLastError();
    if (!lib) {
        LogError(messages.noResource.substr(0, messages.noResource.find(':')) +
                 ": Curve library was not properly initialized");
        return nullptr;
    }
    if (!res) {
        LogError(messages.noResource);
        return nullptr;
    }
    TCurve* curve = res->GetCurve();
    if (!curve)
        return nullptr;
    if ((curve->GetCurveType() & kinds) == 0) {
        LogError(messages.wrongKind);
        return nullptr;
    }
    return curve;
}

inline DGC_TDGC* CheckedDGC(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const DgcMessages& messages)
{
    TCurve* curve = CheckedCurve(lib, res, messages);
    return curve ? dynamic_cast<DGC_TDGC*>(curve) : nullptr;
}

// Runs operation(dgc) behind the checks and the exception guard; failure -1.
template <class Operation>
int WithDGC(const char* exportName, Sarnith_TResourceMgr* lib, Sarnith_TResource* res,
            const DgcMessages& messages, Operation&& operation) noexcept
{
    return Guarded(exportName, lib, -1, [&]() -> int {
        DGC_TDGC* dgc = CheckedDGC(lib, res, messages);
        return dgc ? operation(*dgc) : -1;
    });
}

// Whether every value is a finite number; logs "Could not <phrase>: ..." otherwise. NaN and
// infinity would reach the curve, its saved file and every curve read from it.
inline bool FiniteValues(std::initializer_list<double> values, const std::string& phrase)
{
    for (double value : values)
        if (!std::isfinite(value)) {
            LogError("Could not " + phrase + ": the value is not a finite number");
            return false;
        }
    return true;
}

inline bool FiniteValues(int count, const double* values, const std::string& phrase)
{
    for (int i = 0; values && i < count; ++i)
        if (!FiniteValues({values[i]}, phrase))
            return false;
    return true;
}

// A field into the caller's variable; -1 for a null variable.
template <class Value, class Field> int StoreField(Value* out, const Field& field)
{
    if (!out)
        return -1;
    *out = static_cast<Value>(field);
    return 0;
}

} // namespace Sarnith
