// Composition of transfer functions.
#include "ComposedFunction.h"

#include <utility>

namespace Calibration {

double ComposedFunction::evaluate(double x) const
{
    for (const auto& function : *this)
        x = function->evaluate(x);
    return x;
}

void ComposedFunction::evaluateTable(int n, double* values) const
{
    for (const auto& function : *this)
        function->evaluateTable(n, values);
}

unsigned long ComposedFunction::revision() const
{
    unsigned long sum = 0;
    for (const auto& function : *this)
        sum += function->revision();
    return sum;
}

bool ComposedFunction::isEqual(const Screening::TransferFunction& other) const
{
    auto* o = dynamic_cast<const ComposedFunction*>(&other);
    if (!o || o->size() != size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if (!(*this)[i]->isEqual(*(*o)[i]))
            return false;
    return true;
}

std::shared_ptr<ComposedFunction> compose(std::shared_ptr<const Screening::TransferFunction> g,
                                          std::shared_ptr<const Screening::TransferFunction> f)
{
    auto composed = std::make_shared<ComposedFunction>();
    composed->push_back(std::move(g));
    composed->push_back(std::move(f));
    return composed;
}

} // namespace Calibration
