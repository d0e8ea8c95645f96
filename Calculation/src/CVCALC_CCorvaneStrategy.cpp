// The press-curve strategy value class: forwards to its implementation.
#include <Brimtal/CVCALC_CCorvaneStrategy.h>

#include "CVCALC_CCorvaneStrategy_i.h"

namespace CorvaneCalculator {

CVCALC_CCorvaneStrategy::CVCALC_CCorvaneStrategy(CErrorHandler* errorHandler)
    : m_impl(new CVCALC_CCorvaneStrategy_i(errorHandler))
{
}

CVCALC_CCorvaneStrategy::CVCALC_CCorvaneStrategy(const CVCALC_CCorvaneStrategy& other)
    : m_impl(new CVCALC_CCorvaneStrategy_i(*other.m_impl))
{
}

CVCALC_CCorvaneStrategy::CVCALC_CCorvaneStrategy(const CVCALC_CCorvaneStrategy_i& other)
    : m_impl(new CVCALC_CCorvaneStrategy_i(other))
{
}

CVCALC_CCorvaneStrategy& CVCALC_CCorvaneStrategy::operator=(const CVCALC_CCorvaneStrategy& other)
{
    *m_impl = *other.m_impl;
    return *this;
}

CVCALC_CCorvaneStrategy::~CVCALC_CCorvaneStrategy() { delete m_impl; }

bool CVCALC_CCorvaneStrategy::operator==(const CVCALC_CCorvaneStrategy& other) const
{
    return toString(1, nullptr) == other.toString(1, nullptr);
}

int CVCALC_CCorvaneStrategy::SetInks(const std::vector<CVCALC_CInk>& inks,
                                     const std::vector<CVCALC_CCorvaneCurve>& curves)
{
    return m_impl->SetInks(inks, curves);
}

bool CVCALC_CCorvaneStrategy::HasInk(const CVCALC_CInk& ink) const { return m_impl->HasInk(ink); }

std::vector<CVCALC_CInk> CVCALC_CCorvaneStrategy::GetInks() const { return m_impl->GetInks(); }

bool CVCALC_CCorvaneStrategy::HasSameInkNodes(const std::vector<CVCALC_CInk>& inks,
                                              std::vector<CVCALC_CInk>* toAdd,
                                              std::vector<CVCALC_CInk>* toRemove) const
{
    return m_impl->HasSameInkNodes(inks, toAdd, toRemove);
}

int CVCALC_CCorvaneStrategy::UpdateInkNodes(const std::vector<CVCALC_CInk>& inks)
{
    return m_impl->UpdateInkNodes(inks);
}

bool CVCALC_CCorvaneStrategy::hasValidNodes() const { return m_impl->hasValidNodes(); }

int CVCALC_CCorvaneStrategy::SetAllCVCurvesLinear() { return m_impl->SetAllCVCurvesLinear(); }

CVCALC_CCorvaneCurve& CVCALC_CCorvaneStrategy::GetCorvaneCurve(const CVCALC_CInk& ink)
{
    return m_impl->GetCorvaneCurve(ink);
}

const CVCALC_CCorvaneCurve& CVCALC_CCorvaneStrategy::GetCorvaneCurve(const CVCALC_CInk& ink) const
{
    return m_impl->GetCorvaneCurve(ink);
}

int CVCALC_CCorvaneStrategy::SetCorvaneCurve(const CVCALC_CInk& ink, const CVCALC_CCorvaneCurve& curve)
{
    return m_impl->SetCorvaneCurve(ink, curve);
}

std::string CVCALC_CCorvaneStrategy::toString(int level, const char* kind, const char* ignored) const
{
    return m_impl->toString(level, kind, ignored);
}

int CVCALC_CCorvaneStrategy::SARNITH_GetCorvaneStrategyFromSarnithResource(
    void* resource, CErrorHandler* errorHandler, CVCALC_CCorvaneStrategy** strategy,
    std::vector<CVCALC_CInk>& processInks, std::vector<CVCALC_CInk>& processInksWithoutBlack)
{
    CVCALC_CCorvaneStrategy_i read(errorHandler);
    const int status = CVCALC_CCorvaneStrategy_i::ReadFromResource(resource, errorHandler, read, processInks,
                                                                   processInksWithoutBlack);
    if (status == 0 && strategy)
        *strategy = new CVCALC_CCorvaneStrategy(read);
    return status;
}

} // namespace CorvaneCalculator
