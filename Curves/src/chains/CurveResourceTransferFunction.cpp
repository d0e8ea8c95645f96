// A combiner entry: compensation, inverse compensation or dot gain of its resource.
#include "CurveResourceTransferFunction.h"

#include <typeinfo>
#include <utility>

#include "dgc/DGC_TDGC.h"
#include "dgc/SegmentChain.h"

namespace Sarnith {

TCurveResourceTransferFunction::TCurveResourceTransferFunction(std::shared_ptr<Sarnith_TResource> resource_,
                                                               int useDotGain_,
                                                               const Sarnith_TContext& context_,
                                                               bool inverse_)
    : resource(std::move(resource_)), useDotGain(useDotGain_), context(context_), inverse(inverse_)
{
}

double TCurveResourceTransferFunction::evaluate(double x) const
{
    double percent = 100.0 * x;
    if (useDotGain == 1)
        return resource->GetDotGainValue(percent, context) / 100.0;
    if (inverse)
        return resource->GetCompensationValueInverted(percent, context) / 100.0;
    return resource->GetCompensationValue(percent, context) / 100.0;
}

void TCurveResourceTransferFunction::evaluateTable(int n, double* values) const
{
    TCurve* curve = resource->GetCurve();
    if (useDotGain == 1 || inverse || curve == nullptr || typeid(*curve) != typeid(DGC_TDGC)) {
        TransferFunction::evaluateTable(n, values);
        return;
    }
    auto* dgc = static_cast<DGC_TDGC*>(curve);
    SegmentChainWalker walker;
    for (int i = 0; i < n; ++i) {
        const double percent = 100.0 * values[i];
        // Inputs and answers outside 0..100 % (and NaN) take the resource's way, which reports
        // and clamps them.
        if (!(percent >= 0.0 && percent <= 100.0)) {
            values[i] = evaluate(values[i]);
            continue;
        }
        const double y = dgc->CompensationValueAt(percent, &walker);
        values[i] = y >= 0.0 && y <= 100.0 ? y / 100.0 : evaluate(values[i]);
    }
}

bool TCurveResourceTransferFunction::isEqual(const Screening::TransferFunction& other) const
{
    auto* o = dynamic_cast<const TCurveResourceTransferFunction*>(&other);
    return o && o->useDotGain == useDotGain && o->context.isEqual(context) &&
           o->resource->GetName() == resource->GetName();
}

} // namespace Sarnith
