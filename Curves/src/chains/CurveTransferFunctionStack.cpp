// Evaluation of a combiner chain.
#include "CurveTransferFunctionStack.h"

#include <utility>

namespace Sarnith {

double TCurveTransferFunctionStack::evaluate(double x) const
{
    if (inverse) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            x = (*it)->evaluate(x);
    } else {
        for (const auto& entry : entries)
            x = entry->evaluate(x);
    }
    return x;
}

void TCurveTransferFunctionStack::evaluateTable(int n, double* values) const
{
    if (inverse) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            (*it)->evaluateTable(n, values);
    } else {
        for (const auto& entry : entries)
            entry->evaluateTable(n, values);
    }
}

bool TCurveTransferFunctionStack::isEqual(const Screening::TransferFunction& other) const
{
    auto* o = dynamic_cast<const TCurveTransferFunctionStack*>(&other);
    if (!o || o->inverse != inverse || !o->context.isEqual(context) || o->entries.size() != entries.size())
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i]->isEqual(*o->entries[i]))
            return false;
    return true;
}

void TCurveTransferFunctionStack::Append(std::shared_ptr<TCurveResourceTransferFunction> entry)
{
    entries.push_back(std::move(entry));
    ++changes;
}

void TCurveTransferFunctionStack::SetContext(const Sarnith_TContext& context_)
{
    context = context_;
    ++changes;
    for (auto& entry : entries)
        entry->SetContext(context_);
}

} // namespace Sarnith
