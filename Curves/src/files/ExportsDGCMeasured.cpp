// DGC exports: adding, deleting, changing and swapping measured value pairs.
#include "files/ExportsDGCCommon.h"

#include <Sarnith/SarnithDGC.h>

using namespace Sarnith;

extern "C" {

int SarnithDGCAddMeasuredValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double x, double y,
                               int isDensity)
{
    return WithDGC("SarnithDGCAddMeasuredValue", lib, res, Phrase("add measured value"),
                   [&](DGC_TDGC& d) {
                       return FiniteValues({x, y}, "add measured value") ? d.AddMeasuredValue(x, y, isDensity, 1) : -1;
                   });
}

int SarnithDGCAddMeasuredValues(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int count, const double* x,
                                const double* y, int isDensity)
{
    return WithDGC("SarnithDGCAddMeasuredValues", lib, res, Phrase("add measured values"), [&](DGC_TDGC& d) {
        if (count > 0 && (!x || !y))
            return -1;
        if (!FiniteValues(count, x, "add measured values") || !FiniteValues(count, y, "add measured values"))
            return -1;
        return d.AddMeasuredValues(count, x, y, isDensity);
    });
}

int SarnithDGCDeleteMeasuredValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double x, double y,
                                  int isDensity)
{
    return WithDGC("SarnithDGCDeleteMeasuredValue", lib, res, Phrase("delete measured value"),
                   [&](DGC_TDGC& d) { return d.DeleteMeasuredValue(x, y, isDensity); });
}

int SarnithDGCDeleteMeasuredValueByIndex(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int index)
{
    return WithDGC("SarnithDGCDeleteMeasuredValueByIndex", lib, res, Phrase("delete measured value"),
                   [&](DGC_TDGC& d) { return d.DeleteMeasuredValueByIndex(index); });
}

int SarnithDGCChangeMeasuredValue(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, double xOld, double yOld,
                                  double xNew, double yNew, int isDensity)
{
    return WithDGC("SarnithDGCChangeMeasuredValue", lib, res, Phrase("change measured value"),
                   [&](DGC_TDGC& d) {
                       if (!FiniteValues({xNew, yNew}, "change measured value"))
                           return -1;
                       return d.ChangeMeasuredValue(xOld, yOld, xNew, yNew, isDensity);
                   });
}

int SarnithDGCChangeMeasuredValueByIndex(Sarnith_TResourceMgr* lib, Sarnith_TResource* res, int which,
                                         int index, double value, int isDensity)
{
    return WithDGC("SarnithDGCChangeMeasuredValueByIndex", lib, res, Phrase("change measured value"),
                   [&](DGC_TDGC& d) {
                       if (!FiniteValues({value}, "change measured value"))
                           return -1;
                       return d.ChangeMeasuredValueByIndex(which, index, value, isDensity);
                   });
}

int SarnithDGCSwapMeasuredValues(Sarnith_TResourceMgr* lib, Sarnith_TResource* res)
{
    const DgcMessages messages{"Could swap measured values: resourceHandle was not properly initialized ",
                               Phrase("swap measured values").wrongKind};
    return WithDGC("SarnithDGCSwapMeasuredValues", lib, res, messages,
                   [](DGC_TDGC& d) { return d.SwapMeasuredValues(); });
}

} // extern "C"
