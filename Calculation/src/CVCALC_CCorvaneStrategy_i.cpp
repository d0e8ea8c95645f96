// The map from ink to press curve, its text form and reading it from a strategy resource.
#include "CVCALC_CCorvaneStrategy_i.h"

#include <algorithm>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <Rebbelon/Rebbelon.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>

namespace CorvaneCalculator {

namespace {
const char* const kReadFunction =
    "CorvaneCalculator::CVCALC_CCorvaneStrategy_i::SARNITH_GetCorvaneStrategyFromSarnithResource";
constexpr int kErrorInkNotInStrategy = -402;
} // namespace

CVCALC_CCorvaneStrategy_i::CVCALC_CCorvaneStrategy_i(CErrorHandler* errorHandler)
    : mErrorHandler(errorHandler)
{
}

CVCALC_CCorvaneStrategy_i::CVCALC_CCorvaneStrategy_i(CErrorHandler* errorHandler,
                                                     const std::vector<CVCALC_CInk>& inks,
                                                     const std::vector<CVCALC_CCorvaneCurve>& curves)
    : mErrorHandler(errorHandler)
{
    SetInks(inks, curves);
}

CVCALC_CCorvaneStrategy_i::CVCALC_CCorvaneStrategy_i(const CVCALC_CCorvaneStrategy_i& other)
    : mErrorHandler(other.mErrorHandler), mCurves(other.mCurves)
{
}

CVCALC_CCorvaneStrategy_i& CVCALC_CCorvaneStrategy_i::operator=(const CVCALC_CCorvaneStrategy_i& other)
{
    if (this != &other) {
        mErrorHandler = other.mErrorHandler;
        mCurves = other.mCurves;
    }
    return *this;
}

int CVCALC_CCorvaneStrategy_i::SetAllCVCurvesLinear()
{
    for (auto& entry : mCurves)
        entry.second.SetLinear();
    return 0;
}

std::string CVCALC_CCorvaneStrategy_i::toString(int level, const char* kind, const char*) const
{
    if (level <= 0)
        return std::string();
    std::string text;
    if (kind && strcmp_ci(kind, "Used") == 0)
        text = "<table id='tblleft'><tr><th colspan='2'>Used curves</th></tr>\n";
    else
        text = "<table id='tblright'><tr><th colspan='2'>New curves</th></tr>\n";
    text += "<tr><th>Ink</th><th>Curve</th></tr>\n<tbody>\n";
    int row = 0;
    for (const auto& entry : mCurves) {
        text += (row++ % 2 == 1) ? "<tr class='odd'>" : "<tr>";
        text += "<td>";
        text += entry.first.GetInkName();
        text += "</td><td>";
        text += entry.second.toString(0);
        text += "</td></tr>\n";
    }
    text += "</tbody>\n</table>\n";
    return text;
}

int CVCALC_CCorvaneStrategy_i::SetInks(const std::vector<CVCALC_CInk>& inks,
                                       const std::vector<CVCALC_CCorvaneCurve>& curves)
{
    mCurves.clear();
    bool hasOtherInk = false;
    for (size_t i = 0; i < inks.size(); ++i) {
        if (inks[i].isOtherInk())
            hasOtherInk = true;
        if (i < curves.size())
            AddInk(inks[i], curves[i]);
        else
            AddInk(inks[i], CVCALC_CCorvaneCurve(mErrorHandler));
    }
    if (!hasOtherInk)
        AddInk(CVCALC_CInk::OtherInks(), CVCALC_CCorvaneCurve(mErrorHandler));
    return 0;
}

int CVCALC_CCorvaneStrategy_i::AddInk(const CVCALC_CInk& ink, const CVCALC_CCorvaneCurve& curve)
{
    if (!HasInk(ink))
        mCurves.emplace(ink, curve);
    return 0;
}

int CVCALC_CCorvaneStrategy_i::RemoveInk(const CVCALC_CInk& ink)
{
    mCurves.erase(ink);
    return 0;
}

int CVCALC_CCorvaneStrategy_i::UpdateInkNodes(const std::vector<CVCALC_CInk>& inks)
{
    std::vector<CVCALC_CInk> toAdd, toRemove;
    if (HasSameInkNodes(inks, &toAdd, &toRemove))
        return 0;
    for (const CVCALC_CInk& ink : toAdd)
        AddInk(ink, CVCALC_CCorvaneCurve(mErrorHandler));
    for (const CVCALC_CInk& ink : toRemove)
        RemoveInk(ink);
    return 0;
}

std::vector<CVCALC_CInk> CVCALC_CCorvaneStrategy_i::GetInks() const
{
    std::vector<CVCALC_CInk> inks;
    for (const auto& entry : mCurves)
        inks.push_back(entry.first);
    return inks;
}

bool CVCALC_CCorvaneStrategy_i::HasSameInkNodes(const std::vector<CVCALC_CInk>& inks,
                                                std::vector<CVCALC_CInk>* toAdd,
                                                std::vector<CVCALC_CInk>* toRemove) const
{
    std::vector<CVCALC_CInk> adding, removing;
    for (const CVCALC_CInk& ink : inks)
        if (!HasInk(ink))
            adding.push_back(ink);
    for (const auto& entry : mCurves)
        if (std::find(inks.begin(), inks.end(), entry.first) == inks.end())
            removing.push_back(entry.first);
    const bool same = adding.empty() && removing.empty();
    if (toAdd)
        *toAdd = std::move(adding);
    if (toRemove)
        *toRemove = std::move(removing);
    return same;
}

bool CVCALC_CCorvaneStrategy_i::hasValidNodes() const
{
    for (const auto& entry : mCurves)
        if (!entry.second.IsValid())
            return false;
    return true;
}

CVCALC_CCorvaneCurve& CVCALC_CCorvaneStrategy_i::GetCorvaneCurve(const CVCALC_CInk& ink)
{
    auto found = mCurves.find(ink);
    if (found != mCurves.end())
        return found->second;
    if (!mUnboundCurve)
        mUnboundCurve.reset(new CVCALC_CCorvaneCurve(mErrorHandler));
    mUnboundCurve->SetLinear();
    return *mUnboundCurve;
}

const CVCALC_CCorvaneCurve& CVCALC_CCorvaneStrategy_i::GetCorvaneCurve(const CVCALC_CInk& ink) const
{
    return const_cast<CVCALC_CCorvaneStrategy_i*>(this)->GetCorvaneCurve(ink);
}

int CVCALC_CCorvaneStrategy_i::SetCorvaneCurve(const CVCALC_CInk& ink, const CVCALC_CCorvaneCurve& curve)
{
    auto found = mCurves.find(ink);
    if (found == mCurves.end()) {
        if (!mErrorHandler)
            return kErrorInkNotInStrategy;
        return mErrorHandler->SetFormattedEvent("CorvaneCalculator::CVCALC_CCorvaneStrategy_i::SetCorvaneCurve",
                                                kErrorInkNotInStrategy, CErrorHandler::eError,
                                                "Ink %s not find in used Corvane strategy",
                                                ink.toString().c_str());
    }
    found->second = curve;
    return 0;
}

namespace {

// The event number of a reading that ended early: negative as recorded, else -2.
int endedReading(CErrorHandler* handler, int number, const char* format, int code)
{
    int recorded = number;
    if (handler)
        recorded = handler->SetFormattedEvent(kReadFunction, number, CErrorHandler::eError, format, code);
    return recorded < 0 ? recorded : -2;
}

} // namespace

int CVCALC_CCorvaneStrategy_i::ReadFromResource(void* resource, CErrorHandler* errorHandler,
                                                CVCALC_CCorvaneStrategy_i& result,
                                                std::vector<CVCALC_CInk>& processInks,
                                                std::vector<CVCALC_CInk>& processInksWithoutBlack)
{
    processInks.clear();
    processInksWithoutBlack.clear();
    SarnithRes* res = static_cast<SarnithRes*>(resource);
    std::vector<std::string> books, names, generics, curveNames;
    const int contents = GetCorvaneStrategyContents(res, &books, &names, &generics, &curveNames);
    if (contents != 0)
        return endedReading(errorHandler, contents, "Error %d in GetCorvaneStrategyContents()", contents);

    std::vector<CVCALC_CInk> inks;
    std::vector<CVCALC_CCorvaneCurve> curves;
    int status = 0;
    for (size_t i = 0; i < books.size() && i < names.size() && i < generics.size() && i < curveNames.size(); ++i) {
        const CVCALC_CInk ink(books[i], names[i], generics[i]);
        if (ink.isProcessInk()) {
            processInks.push_back(ink);
            if (!(ink == CVCALC_CInk::BlackInk()))
                processInksWithoutBlack.push_back(ink);
        }
        CVCALC_CCorvaneCurve curve(errorHandler);
        // The reading's result is the status of the last entry; a node without curve is 0.
        status = 0;
        if (curveNames[i] != "<none>") {
            SarnithRes* handle = SarnithGetCorvaneResourceForInk(res, books[i].c_str(), names[i].c_str(),
                                                                 generics[i].c_str());
            if (!handle)
                return endedReading(errorHandler, -1, "Error %d in SarnithGetCorvaneResourceForInk()", -1);
            char letter = 0;
            int number = 0;
            double minimum = 0.0, maximum = 0.0;
            int code = SarnithGetCorvaneCurveParameters(handle, &letter, &number, &minimum, &maximum);
            if (code == 0) {
                curve.SetCorvaneParameters(letter, number, minimum, maximum);
                double keep0 = 0.0, keep100 = 0.0;
                int highlight = 0, shadow = 0;
                code = SarnithGetCorvaneCurveParametersAdv(handle, &keep0, &highlight, &keep100, &shadow);
                if (code == 0)
                    curve.SetCVAdvancedParameters(keep0, highlight, keep100, shadow);
                else
                    code = 0; // a curve without flexible parameters
            } else {
                // Unreadable parameters end the reading: the ink must not silently stay linear.
                if (!errorHandler)
                    return code < 0 ? code : -2;
                const int recorded = errorHandler->SetFormattedEvent(
                    kReadFunction, code < 0 ? code : -2, CErrorHandler::eError,
                    "Error %d in SarnithGetCorvaneCurveParameters() for ink %s", code, ink.toString().c_str());
                return recorded < 0 ? recorded : -2;
            }
            std::string message;
            const int state = curve.GetErrorState(&message);
            if (state != 0 && errorHandler)
                errorHandler->SetFormattedEvent(kReadFunction, 5, CErrorHandler::eWarning,
                                                "Warning: error %d in theCorvaneCurve.SetCorvaneParameters()\n\t(Error: %s)",
                                                state, message.c_str());
            status = state != 0 ? state : code;
        }
        inks.push_back(ink);
        curves.push_back(curve);
    }
    CVCALC_CCorvaneStrategy_i read(errorHandler);
    read.SetInks(inks, curves);
    result = read;
    return status;
}

} // namespace CorvaneCalculator
