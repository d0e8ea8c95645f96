// Implementation of the press-curve strategy: the map from ink to press curve.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CCorvaneCurve.h>
#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

class CErrorHandler;

class CVCALC_CCorvaneStrategy_i {
public:
    explicit CVCALC_CCorvaneStrategy_i(CErrorHandler* errorHandler);
    CVCALC_CCorvaneStrategy_i(CErrorHandler* errorHandler, const std::vector<CVCALC_CInk>& inks,
                              const std::vector<CVCALC_CCorvaneCurve>& curves);
    CVCALC_CCorvaneStrategy_i(const CVCALC_CCorvaneStrategy_i& other);
    CVCALC_CCorvaneStrategy_i& operator=(const CVCALC_CCorvaneStrategy_i& other);
    virtual ~CVCALC_CCorvaneStrategy_i() = default;

    virtual int SetAllCVCurvesLinear();
    virtual std::string toString(int level, const char* kind, const char* ignored) const;

    int SetInks(const std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CCorvaneCurve>& curves);
    int AddInk(const CVCALC_CInk& ink, const CVCALC_CCorvaneCurve& curve);
    int RemoveInk(const CVCALC_CInk& ink);
    int UpdateInkNodes(const std::vector<CVCALC_CInk>& inks);
    bool HasInk(const CVCALC_CInk& ink) const { return mCurves.count(ink) != 0; }
    std::vector<CVCALC_CInk> GetInks() const;
    bool HasSameInkNodes(const std::vector<CVCALC_CInk>& inks, std::vector<CVCALC_CInk>* toAdd,
                         std::vector<CVCALC_CInk>* toRemove) const;
    bool hasValidNodes() const;
    CVCALC_CCorvaneCurve& GetCorvaneCurve(const CVCALC_CInk& ink);
    const CVCALC_CCorvaneCurve& GetCorvaneCurve(const CVCALC_CInk& ink) const;
    int SetCorvaneCurve(const CVCALC_CInk& ink, const CVCALC_CCorvaneCurve& curve);

    static int ReadFromResource(void* resource, CErrorHandler* errorHandler,
                                CVCALC_CCorvaneStrategy_i& result,
                                std::vector<CVCALC_CInk>& processInks,
                                std::vector<CVCALC_CInk>& processInksWithoutBlack);

    CErrorHandler* mErrorHandler;
    std::map<CVCALC_CInk, CVCALC_CCorvaneCurve> mCurves;

private:
    // Handed out for inks without an entry; reset to linear on every such request.
    mutable std::unique_ptr<CVCALC_CCorvaneCurve> mUnboundCurve;
};

} // namespace CorvaneCalculator
