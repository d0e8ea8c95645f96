// DGC exports: the parameter setters, the reference, the annotation and external compensation values.
#include "files/ExportsDGCCommon.h"

#include <Sarnith/SarnithDGC.h>

using namespace Sarnith;

namespace {

template <class Value>
int Set(const char* exportName, Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* phrase,
        Value value, int (DGC_TDGC::*setter)(Value))
{
    return WithDGC(exportName, lib, res, Phrase(phrase), [&](DGC_TDGC& d) {
        if (!FiniteValues({static_cast<double>(value)}, phrase))
            return -1;
        return (d.*setter)(value);
    });
}

} // namespace

extern "C" {

int SarnithDGCSetSmoothingFactor(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetSmoothingFactor", lib, res, "set the smoothing factor", value,
               &DGC_TDGC::SetSmoothingFactor);
}

int SarnithDGCSetMaxDensity(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetMaxDensity", lib, res, "set the maximum density", value,
               &DGC_TDGC::SetMaxDensity);
}

int SarnithDGCSetMinValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetMinValue", lib, res, "set minimum value", value, &DGC_TDGC::SetMinValue);
}

int SarnithDGCSetMaxValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetMaxValue", lib, res, "set maximum value", value, &DGC_TDGC::SetMaxValue);
}

int SarnithDGCSetKeep0(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int value)
{
    return Set("SarnithDGCSetKeep0", lib, res, "set keep 0 value", value, &DGC_TDGC::SetKeep0);
}

int SarnithDGCSetKeep0Range(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetKeep0Range", lib, res, "set zero range value", value, &DGC_TDGC::SetKeep0Range);
}

int SarnithDGCSetKeep100(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int value)
{
    return Set("SarnithDGCSetKeep100", lib, res, "set keep 100 value", value, &DGC_TDGC::SetKeep100);
}

int SarnithDGCSetLeftMeasuredType(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int value)
{
    return Set("SarnithDGCSetLeftMeasuredType", lib, res, "set the left measurement type value", value,
               &DGC_TDGC::SetLeftMeasuredType);
}

int SarnithDGCSetRightMeasuredType(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int value)
{
    return Set("SarnithDGCSetRightMeasuredType", lib, res, "set the right measurement type value", value,
               &DGC_TDGC::SetRightMeasuredType);
}

int SarnithDGCSetOptimize(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int value)
{
    return Set("SarnithDGCSetOptimize", lib, res, "set optimize value", value, &DGC_TDGC::SetOptimize);
}

int SarnithDGCSetBumpLeft(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int value)
{
    return Set("SarnithDGCSetBumpLeft", lib, res, "set bump left value", value, &DGC_TDGC::SetBumpLeft);
}

int SarnithDGCSetLeftDerivativeValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetLeftDerivativeValue", lib, res, "set left derivative value", value,
               &DGC_TDGC::SetLeftDerivativeValue);
}

int SarnithDGCSetLeftBumpRange(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double value)
{
    return Set("SarnithDGCSetLeftBumpRange", lib, res, "set left bump range", value,
               &DGC_TDGC::SetLeftBumpRange);
}

int SarnithDGCSetReference(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* name)
{
    return WithDGC("SarnithDGCSetReference", lib, res, Phrase("set the reference"), [&](DGC_TDGC& d) {
        if (name && *name)
            return d.SetReference(1, name, lib);
        return d.SetReference(0, "", lib);
    });
}

int SarnithDGCSetAnnotation(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, const char* utf8)
{
    return WithDGC("SarnithDGCSetAnnotation", lib, res, Phrase("set the annotation text"),
                   [&](DGC_TDGC& d) { return utf8 ? d.SetAnnotation(utf8) : -1; });
}

int SarnithDGCSetCompensationValues(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int count,
                                    const double* values)
{
    return WithDGC(
        "SarnithDGCSetCompensationValues", lib, res, Phrase("set the compensation values"),
        [&](DGC_TDGC& d) {
            if (count > 0 && !values)
                return -1;
            if (!FiniteValues(count, values, "set the compensation values"))
                return -1;
            return d.SetCompensationValues(count, values);
        });
}

} // extern "C"
