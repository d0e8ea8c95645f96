// One chain of a combiner: its entries applied in adding order, or in reverse for the inverse.
#pragma once

#include <memory>
#include <vector>

#include <Sarnith/Context.h>

#include "CurveResourceTransferFunction.h"
#include "TransferFunction.h"

namespace Sarnith {

class TCurveTransferFunctionStack : public Screening::TransferFunction {
public:
    explicit TCurveTransferFunctionStack(bool inverse_) : inverse(inverse_) {}

    // Without entries: x.
    double evaluate(double x) const override;
    void evaluateTable(int n, double* values) const override;
    unsigned long revision() const override { return changes; }
    // Same class, direction, context and entries equal place by place.
    bool isEqual(const Screening::TransferFunction& other) const override;

    void Append(std::shared_ptr<TCurveResourceTransferFunction> entry);
    // Copies the context into the chain and every entry.
    void SetContext(const Sarnith_TContext& context);
    const Sarnith_TContext& GetContext() const { return context; }
    bool IsInverse() const { return inverse; }
    const std::vector<std::shared_ptr<TCurveResourceTransferFunction>>& GetEntries() const { return entries; }

private:
    std::vector<std::shared_ptr<TCurveResourceTransferFunction>> entries;
    Sarnith_TContext context;
    bool inverse;
    // Counts appended curves and context changes.
    unsigned long changes = 0;
};

} // namespace Sarnith
