// Piecewise evaluation by end points.
#include "StitchingFunction.h"

#include <algorithm>
#include <utility>

namespace Calibration {

void StitchingFunction::addPiece(double endPoint, std::shared_ptr<const Screening::TransferFunction> function)
{
    endPoints.push_back(endPoint);
    pieces.push_back(std::move(function));
}

double StitchingFunction::evaluate(double x) const
{
    if (pieces.empty())
        return x;
    if (pieces.size() == 1)
        return pieces.front()->evaluate(x);
    auto last = endPoints.end() - 1;
    auto found = std::upper_bound(endPoints.begin(), last, x);
    return pieces[static_cast<size_t>(found - endPoints.begin())]->evaluate(x);
}

void StitchingFunction::evaluateTable(int n, double* values) const
{
    if (pieces.size() <= 1) {
        if (!pieces.empty())
            pieces.front()->evaluateTable(n, values);
        return;
    }
    auto last = endPoints.end() - 1;
    auto pieceOf = [&](double x) { return std::upper_bound(endPoints.begin(), last, x) - endPoints.begin(); };
    for (int start = 0; start < n;) {
        const auto piece = pieceOf(values[start]);
        int end = start + 1;
        while (end < n && pieceOf(values[end]) == piece)
            ++end;
        pieces[static_cast<size_t>(piece)]->evaluateTable(end - start, values + start);
        start = end;
    }
}

unsigned long StitchingFunction::revision() const
{
    unsigned long sum = 0;
    for (const auto& piece : pieces)
        sum += piece->revision();
    return sum;
}

bool StitchingFunction::isEqual(const Screening::TransferFunction& other) const
{
    auto* o = dynamic_cast<const StitchingFunction*>(&other);
    if (!o || o->endPoints != endPoints || o->pieces.size() != pieces.size())
        return false;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i]->isEqual(*o->pieces[i]))
            return false;
    return true;
}

} // namespace Calibration
