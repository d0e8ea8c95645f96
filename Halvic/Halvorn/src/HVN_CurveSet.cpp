// The program's curve set: the shared error handler, finding, loading, creating and saving,
// ink lookups, the ink-set sync, the tone value formula and the result files.
#include <HalvornCore/HVN_CurveSet.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>

#include <boost/filesystem/operations.hpp>

#include <QDir>
#include <QString>

#include <algorithm>

namespace Halvic {

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CCorvaneStrategy;
using CorvaneCalculator::CVCALC_CInk;

namespace {

const char* const kCurveSetExtension = ".corvx";

// Upper case by Unicode rules, whatever the process locale.
std::string upperCased(const std::string& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size())).toUpper().toUtf8().toStdString();
}

bool endsWithIgnoringCase(const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
                      });
}

CErrorHandler* makeSharedErrorHandler()
{
    auto* handler = new CErrorHandler(0);
    const std::string folder = QDir::tempPath().toLocal8Bit().toStdString();
    handler->SetLogFile(folder.c_str(), "Halvorn");
    return handler;
}

// A result file named by the calculation library: a plain name inside the curve-set folder.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

HVN_CurveSet::HVN_CurveSet(std::string name_, CErrorHandler* errorHandler)
    : CVCALC_CCVCurveSet(errorHandler ? *errorHandler : *getSharedErrorHandler()),
      name(std::move(name_)),
      targetData(defaultTargetData())
{
}

HVN_CurveSet::~HVN_CurveSet() = default;

CErrorHandler* HVN_CurveSet::getSharedErrorHandler()
{
    // A function-local static is made exactly once, also when a worker thread is first.
    static CErrorHandler* const shared = makeSharedErrorHandler();
    return shared;
}

CorvaneCalculator::CVCALC_CCVCurveSet::CSetupModifiedTargetData HVN_CurveSet::defaultTargetData()
{
    CSetupModifiedTargetData data;
    data.transitionScale = 1.0;
    data.transitionTarget = 0.0;
    data.calcParameters = 0;
    data.outputText = "Morrowick_";
    return data;
}

void HVN_CurveSet::clearEvent() const
{
    CErrorHandler& handler = GetErrorHandler();
    const int detail = handler.GetDetailLevel();
    handler.ClearEvent();
    handler.SetDetailLevel(detail);
}

std::string HVN_CurveSet::eventDetail(int result) const
{
    const char* text = GetErrorHandler().GetEventString();
    if (text && *text)
        return text;
    return "error " + std::to_string(result);
}

HVN_CurveSet* HVN_CurveSet::load(std::string name, CErrorHandler* errorHandler)
{
    std::string path;
    if (!curveSetExists(name, path))
        throw HVN_Exception("curveset_does_not_exist", "Curveset: " + path);
    std::unique_ptr<HVN_CurveSet> curveSet(new HVN_CurveSet(name, errorHandler));
    curveSet->clearEvent();
    // The facade completes the name with the curve-set folder and extension itself.
    if (curveSet->LoadCurveSet(name) < 0) {
        std::string detail = "Curveset: " + path;
        const char* event = curveSet->GetErrorHandler().GetEventString();
        if (event && *event)
            detail += std::string("(") + event + ")";
        throw HVN_Exception("failed_to_load_curveset", detail);
    }
    return curveSet.release();
}

HVN_CurveSet* HVN_CurveSet::create(std::string name, std::string templateName, CErrorHandler* errorHandler)
{
    if (endsWithIgnoringCase(templateName, kCurveSetExtension))
        templateName.erase(templateName.size() - std::string(kCurveSetExtension).size());
    std::unique_ptr<HVN_CurveSet> curveSet(new HVN_CurveSet(std::move(name), errorHandler));
    curveSet->clearEvent();
    const int result = curveSet->CreateCurveSet(templateName, nullptr);
    if (result < 0)
        throw HVN_Exception("failed_to_create_curveset", curveSet->eventDetail(result));
    return curveSet.release();
}

bool HVN_CurveSet::exists(std::string name)
{
    std::string path;
    return curveSetExists(name, path);
}

CVCALC_CInk HVN_CurveSet::findInk(std::string inkName) const
{
    const std::string wanted = upperCased(inkName);
    for (const CVCALC_CInk& ink : GetCurveSetCVStrategy().GetInks())
        if (upperCased(ink.GetInkName()) == wanted)
            return ink;
    return CVCALC_CInk();
}

std::vector<CVCALC_CInk> HVN_CurveSet::inksOfInkSet(std::string inkSetName)
{
    std::vector<std::string> inkNames;
    std::vector<std::string> bookNames;
    HVN_ApplicationContext::getInksAndBooksInInkSet(inkSetName, inkNames, bookNames);
    std::vector<CVCALC_CInk> inks;
    for (std::size_t i = 0; i < inkNames.size() && i < bookNames.size(); ++i) {
        if (bookNames[i] == "other")
            inks.push_back(CVCALC_CInk::OtherInks());
        else
            inks.emplace_back(bookNames[i], inkNames[i], inkNames[i]);
    }
    return inks;
}

void HVN_CurveSet::updateCurveSetFromInkset(std::string inkSetName)
{
    const std::vector<CVCALC_CInk> wanted = inksOfInkSet(inkSetName);
    const std::vector<CVCALC_CInk> present = GetCurveSetCVStrategy().GetInks();
    const auto kept = [](const CVCALC_CInk& ink) { return ink.isOtherInk() || ink.isProcessInk(); };
    const auto holds = [](const std::vector<CVCALC_CInk>& inks, const CVCALC_CInk& ink) {
        return std::find(inks.begin(), inks.end(), ink) != inks.end();
    };
    clearEvent();
    for (const CVCALC_CInk& ink : present)
        if (!kept(ink) && !holds(wanted, ink))
            RemoveInkFromCorvaneStrategy(ink);
    for (const CVCALC_CInk& ink : wanted)
        if (!kept(ink) && !holds(present, ink))
            AddInkInCorvaneStrategy(ink);
    // The events of single adds and removes stay in the handler; only the close decides.
    const int result = CloseSetup(true);
    if (result < 0) {
        GetErrorHandler().AppendEvent("Halvic::HVN_CurveSet::updateCurveSetFromInkset", 0, CErrorHandler::eError,
                                      true, "Error in CloseSetup()");
        throw HVN_Exception("failed_to_update_inkset", eventDetail(result));
    }
}

Lumidra::ToneValueFormula HVN_CurveSet::getToneValueFormula(const std::string& inkName)
{
    const CVCALC_CInk ink = findInk(inkName);
    const std::string id = ink.GetID();
    const CorvaneCalculator::CVCALC_CSetup* setup = GetActiveSetup();
    if (!setup || !setup->HasToneSetupChannel(id) || !setup->GetToneSetupChannel(id)) {
        clearEvent();
        const std::string message = "Channel does not exist: " + (ink.isEmptyInk() ? inkName : ink.toString());
        const int result = GetErrorHandler().SetEvent("Halvic::HVN_CurveSet::getToneValueFormula", -1,
                                                      CErrorHandler::eError, message.c_str());
        throw HVN_Exception("failed_to_copy_curveset", eventDetail(result));
    }
    switch (setup->GetToneSetupChannel(id)->GetMetric()) {
    case CorvaneCalculator::eMetricDensity:
    case CorvaneCalculator::eMetricDotArea:
        return Lumidra::Density;
    case CorvaneCalculator::eMetricSCTV:
    case CorvaneCalculator::eMetricRelativeSCTV:
        return Lumidra::SCTV;
    default:
        return Lumidra::SqrtDeltaE;
    }
}

void HVN_CurveSet::save()
{
    clearEvent();
    const int result = SaveCurveSet(name, true, true, nullptr);
    // A positive result is a warning; a negative one fails even when no event explains it.
    if (result < 0 || (result != 0 && GetErrorHandler().hasError()))
        throw HVN_Exception("failed_to_save_curveset_file", eventDetail(result));
}

void HVN_CurveSet::deleteResultFiles() const
{
    std::string folder;
    std::string extension;
    getCurveSetSpec(folder, extension);
    for (const std::string& file : resultFiles) {
        if (!isPlainFileName(file))
            continue;
        const boost::filesystem::path path = boost::filesystem::path(folder) / file;
        boost::system::error_code error;
        const boost::filesystem::file_status status = boost::filesystem::status(path, error);
        if (status.type() == boost::filesystem::status_error || status.type() == boost::filesystem::file_not_found)
            continue;
        boost::filesystem::remove(path, error);
    }
}

bool HVN_CurveSet::getNonLinearInks(const CVCALC_CCorvaneStrategy& strategy, std::vector<CVCALC_CInk>& inks)
{
    inks.clear();
    for (const CVCALC_CInk& ink : strategy.GetInks()) {
        const CorvaneCalculator::CVCALC_CCorvaneCurve curve = strategy.GetCorvaneCurve(ink);
        if (!curve.IsLinear())
            inks.push_back(ink);
    }
    return !inks.empty();
}

}  // namespace Halvic
