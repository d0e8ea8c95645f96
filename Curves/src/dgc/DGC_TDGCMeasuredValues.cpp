// DGC curve: editing of the measured value pairs, kept ordered by input, then output.
#include "dgc/DGC_TDGC.h"

#include "Log.h"
#include "dgc/DgcConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace Sarnith {

namespace {

bool Same(double a, double b)
{
    return std::fabs(a - b) < kDgcPairTolerance;
}

std::string OnlyText(int index, int n)
{
    return std::to_string(index) + "th measured value, there are only " + std::to_string(n) +
           "measured values";
}

} // namespace

bool DGC_TDGC::InsertPair(int position, double x, double y)
{
    try {
        std::vector<double> xs(MeasuredX.begin(), MeasuredX.begin() + NrOfMeasuredValues);
        std::vector<double> ys(MeasuredY.begin(), MeasuredY.begin() + NrOfMeasuredValues);
        xs.insert(xs.begin() + position, x);
        ys.insert(ys.begin() + position, y);
        MeasuredX.swap(xs);
        MeasuredY.swap(ys);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++NrOfMeasuredValues;
    return true;
}

int DGC_TDGC::AddMeasuredValue(double x, double y, int isDensity, int recalculate)
{
    if (isDensity != 0)
        y = DensityToPercent(y);
    x = ClampPercent(x);
    y = ClampPercent(y);
    int position = NrOfMeasuredValues;
    for (int i = 0; i < NrOfMeasuredValues; ++i) {
        if (x >= MeasuredX[i] + kDgcPairTolerance)
            continue;
        if (x <= MeasuredX[i] - kDgcPairTolerance) {
            position = i;
            break;
        }
        if (y >= MeasuredY[i] + kDgcPairTolerance)
            continue;
        if (Same(y, MeasuredY[i]))
            return i;
        position = i;
        break;
    }
    if (!InsertPair(position, x, y))
        return -1;
    changed = 1;
    if (recalculate != 0 && Recalculate() < 0)
        return -1;
    return position;
}

int DGC_TDGC::AddMeasuredValues(int count, const double* xs, const double* ys, int isDensity)
{
    for (int i = 0; i < count; ++i) {
        if (AddMeasuredValue(xs[i], ys[i], isDensity, 0) < 0)
            return -1;
    }
    if (Recalculate() < 0)
        return -1;
    changed = 1;
    return 0;
}

int DGC_TDGC::DeleteMeasuredValueByIndex(int index)
{
    const int n = NrOfMeasuredValues;
    if (index < 0 || index >= n) {
        LogError("Could not delete the " + OnlyText(index, n));
        return -1;
    }
    try {
        std::vector<double> xs(MeasuredX.begin(), MeasuredX.begin() + n);
        std::vector<double> ys(MeasuredY.begin(), MeasuredY.begin() + n);
        xs.erase(xs.begin() + index);
        ys.erase(ys.begin() + index);
        MeasuredX.swap(xs);
        MeasuredY.swap(ys);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    --NrOfMeasuredValues;
    changed = 1;
    return Recalculate() < 0 ? -1 : 0;
}

int DGC_TDGC::DeleteMeasuredValue(double x, double y, int isDensity)
{
    if (isDensity != 0)
        y = DensityToPercent(y);
    x = ClampPercent(x);
    y = ClampPercent(y);
    for (int i = 0; i < NrOfMeasuredValues; ++i) {
        if (Same(x, MeasuredX[i]) && Same(y, MeasuredY[i])) {
            changed = 1;
            return DeleteMeasuredValueByIndex(i);
        }
    }
    return -1;
}

int DGC_TDGC::ChangeMeasuredValue(double xOld, double yOld, double xNew, double yNew, int isDensity)
{
    if (isDensity != 0)
        yOld = DensityToPercent(yOld);
    xOld = ClampPercent(xOld);
    yOld = ClampPercent(yOld);
    for (int i = 0; i < NrOfMeasuredValues; ++i) {
        if (Same(xOld, MeasuredX[i]) && Same(yOld, MeasuredY[i])) {
            changed = 1;
            if (DeleteMeasuredValueByIndex(i) < 0)
                return -1;
            changed = 1;
            return AddMeasuredValue(xNew, yNew, isDensity, 1);
        }
    }
    return -1;
}

int DGC_TDGC::ChangeMeasuredValueByIndex(int which, int index, double value, int isDensity)
{
    const int n = NrOfMeasuredValues;
    if (index < 0 || index >= n) {
        LogError("Could not change the " + OnlyText(index, n));
        return -1;
    }
    double x = MeasuredX[index];
    double y = MeasuredY[index];
    if (which == 0)
        x = value;
    else
        y = isDensity != 0 ? DensityToPercent(value) : value;
    x = ClampPercent(x);
    y = ClampPercent(y);
    if (DeleteMeasuredValueByIndex(index) < 0) {
        LogError("DeleteMeasuredValue failed");
        return -1;
    }
    changed = 1;
    const int position = AddMeasuredValue(x, y, 0, 1);
    if (position < 0) {
        LogError("AddMeasuredValue failed");
        return -1;
    }
    return position;
}

int DGC_TDGC::SwapMeasuredValues()
{
    MeasuredX.swap(MeasuredY);
    changed = 1;
    for (int i = 1; i < NrOfMeasuredValues; ++i) {
        const double x = MeasuredX[i];
        const double y = MeasuredY[i];
        int j = i - 1;
        while (j >= 0 && (MeasuredX[j] > x || (MeasuredX[j] == x && MeasuredY[j] > y))) {
            MeasuredX[j + 1] = MeasuredX[j];
            MeasuredY[j + 1] = MeasuredY[j];
            --j;
        }
        MeasuredX[j + 1] = x;
        MeasuredY[j + 1] = y;
    }
    if (Recalculate() < 0) {
        LogError("Unable to update the dgc curve after swapping measured values.");
        return -1;
    }
    return 0;
}

int DGC_TDGC::GetMeasuredValue(double* out, int which, int index, int asDensity) const
{
    const int n = NrOfMeasuredValues;
    if (index < 0 || index >= n) {
        LogError("Could not retrieve the " + OnlyText(index, n));
        return -1;
    }
    if (which == 0)
        *out = MeasuredX[index];
    else
        *out = asDensity != 0 ? PercentToDensity(MeasuredY[index]) : MeasuredY[index];
    return 0;
}

} // namespace Sarnith
