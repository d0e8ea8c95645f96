// The function interface on the 0..1 scale that curve chains and calibration functions share.
#pragma once

namespace Screening {

// Held through shared pointers; assembled functions are not changed afterwards.
class TransferFunction {
public:
    virtual ~TransferFunction() = default;
    // Input and output are fractions: 0..1 stands for 0..100 %.
    virtual double evaluate(double x) const = 0;
    // values[i] = evaluate(values[i]) for i < n, in place. Functions that answer a run of inputs
    // faster than one by one (a curve table walked once) override it; the answers stay evaluate's.
    virtual void evaluateTable(int n, double* values) const
    {
        for (int i = 0; i < n; ++i)
            values[i] = evaluate(values[i]);
    }
    // Changes whenever the function's values may have changed (a chain that got a curve or a
    // context); functions that remember values of others compare it.
    virtual unsigned long revision() const { return 0; }
    // True when other is of the same class and equal by that class's rule.
    virtual bool isEqual(const TransferFunction& other) const = 0;
};

} // namespace Screening
