// One curve of a combiner chain: a resource of its own asked on the 0..1 scale.
#pragma once

#include <memory>

#include <Sarnith/Context.h>
#include <Sarnith/Resource.h>

#include "TransferFunction.h"

namespace Sarnith {

class TCurveResourceTransferFunction : public Screening::TransferFunction {
public:
    // resource must hold a curve; useDotGain 1 selects the dot gain value in both chains.
    TCurveResourceTransferFunction(std::shared_ptr<Sarnith_TResource> resource, int useDotGain,
                                   const Sarnith_TContext& context, bool inverse);

    double evaluate(double x) const override;
    // A DGC curve's compensation values come from one walk of its segment chain.
    void evaluateTable(int n, double* values) const override;
    // Same class, dot gain flag, context and a byte-equal resource name.
    bool isEqual(const Screening::TransferFunction& other) const override;

    void SetContext(const Sarnith_TContext& context_) { context = context_; }
    const Sarnith_TContext& GetContext() const { return context; }
    const Sarnith_TResource& GetResource() const { return *resource; }

private:
    std::shared_ptr<Sarnith_TResource> resource;
    int useDotGain;
    Sarnith_TContext context;
    bool inverse;
};

} // namespace Sarnith
