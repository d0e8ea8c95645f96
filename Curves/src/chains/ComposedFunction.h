// A chain of functions applied in vector order.
#pragma once

#include <memory>
#include <vector>

#include "TransferFunction.h"

namespace Calibration {

class ComposedFunction : public Screening::TransferFunction,
                         public std::vector<std::shared_ptr<const Screening::TransferFunction>> {
public:
    // Without functions: x.
    double evaluate(double x) const override;
    void evaluateTable(int n, double* values) const override;
    unsigned long revision() const override;
    bool isEqual(const Screening::TransferFunction& other) const override;
};

// g applied first, then f.
std::shared_ptr<ComposedFunction> compose(std::shared_ptr<const Screening::TransferFunction> g,
                                          std::shared_ptr<const Screening::TransferFunction> f);

} // namespace Calibration
