// The curve-set facade: every operation forwards to the implementation it owns.
#include <Brimtal/CVCALC_CCVCurveSet.h>

#include <filesystem>

#include <new>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {

// The pending event's number when it is of type, its result copied out by take.
template <typename Take>
int LastEvent(CErrorHandler& handler, CErrorHandler::eEventType type, bool clear, Take take)
{
    if (!handler.hasEvent() || handler.GetEventType() != type)
        return 0;
    const int number = handler.GetEventNr();
    take(handler);
    if (clear)
        handler.ClearEvent();
    return number;
}

} // namespace

CVCALC_CCVCurveSet::CVCALC_CCVCurveSet(CErrorHandler& errorHandler)
    : m_impl(new CVCALC_CCVCurveSet_i(errorHandler))
{
}

CVCALC_CCVCurveSet::~CVCALC_CCVCurveSet()
{
    delete m_impl;
}

void CVCALC_CCVCurveSet::GetCGATSLayouts_Spec(std::string& folder, std::string& extension) const
{
    CVCALC_CFileSpecs::GetInstance()->GetCGATSLayout_Spec(folder, extension);
}

int CVCALC_CCVCurveSet::GetListOfCGATSLayouts(std::vector<std::string>& names, std::string& folder,
                                              std::string& extension)
{
    CVCALC_CFileSpecs::GetInstance()->GetListOfCGATSLayouts(names, folder, extension);
    return 0;
}

int CVCALC_CCVCurveSet::LoadCurveSet(const std::string& name)
{
    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetCVCurveSet_Spec(folder, extension);
    return m_impl->LoadCurveSet(name, folder, extension);
}

int CVCALC_CCVCurveSet::LoadCurveSetFile(const std::string& path)
{
    const std::filesystem::path file = std::filesystem::u8path(path);
    return m_impl->LoadCurveSet(file.filename().u8string(), file.parent_path().u8string(), std::string());
}

CVCALC_CCurveSetInfo& CVCALC_CCVCurveSet::GetCurveSetInfo()
{
    return m_impl->GetCurveSetInfoForChange();
}

const CVCALC_CCurveSetInfo& CVCALC_CCVCurveSet::GetCurveSetInfo() const
{
    return m_impl->GetCurveSetInfo();
}

std::string CVCALC_CCVCurveSet::GetSetupInfo(const std::string& title) const
{
    return m_impl->GetSetupInfo(title);
}

const CVCALC_CSetup* CVCALC_CCVCurveSet::GetActiveSetup() const
{
    return m_impl->GetActiveSetup();
}

int CVCALC_CCVCurveSet::CreateCurveSet(const std::string& templateName, const char* folder)
{
    return m_impl->CreateCurveSet(templateName, folder);
}

int CVCALC_CCVCurveSet::CreateCurveSet(const CVCALC_CCVCurveSet& other)
{
    return m_impl->CreateCurveSet(*other.m_impl);
}

int CVCALC_CCVCurveSet::CreateCurveSet(ELogic logic, const std::vector<CVCALC_CInk>& processInks,
                                       const std::vector<CVCALC_CInk>& grayInks)
{
    return m_impl->CreateCurveSet(logic, processInks, grayInks);
}

CVCALC_CCorvaneStrategy CVCALC_CCVCurveSet::GetCurveSetCVStrategy() const
{
    return m_impl->GetCurveSetCVStrategy();
}

int CVCALC_CCVCurveSet::ChangeCorvaneStrategyCurves(const CVCALC_CCorvaneStrategy& strategy,
                                                    const std::string& userName, const std::string& userInfo)
{
    return m_impl->ChangeCorvaneStrategyCurves(strategy, userName, userInfo);
}

int CVCALC_CCVCurveSet::AddInkInCorvaneStrategy(const CVCALC_CInk& ink)
{
    return m_impl->AddInkInCorvaneStrategy(ink);
}

int CVCALC_CCVCurveSet::RemoveInkFromCorvaneStrategy(const CVCALC_CInk& ink)
{
    return m_impl->RemoveInkFromCorvaneStrategy(ink);
}

CVCALC_CSetup* CVCALC_CCVCurveSet::StartNewSetup(const CVCALC_CCorvaneStrategy* strategy,
                                                 const CVCALC_CHistory_element* record)
{
    return m_impl->StartNewSetup(strategy, record);
}

int CVCALC_CCVCurveSet::CloseSetup(bool keep)
{
    return m_impl->CloseSetup(keep, nullptr);
}

CVCALC_CMeasurement* CVCALC_CCVCurveSet::StartNewMeasurement(EMeasurementType type,
                                                             const CVCALC_CCorvaneStrategy* strategy)
{
    return m_impl->StartNewMeasurement(type, strategy);
}

int CVCALC_CCVCurveSet::CloseMeasurement(bool keep, bool apply)
{
    return m_impl->CloseMeasurement(keep, apply);
}

CVCALC_CSetup* CVCALC_CCVCurveSet::GetNewSetup()
{
    return m_impl->GetNewSetup();
}

CVCALC_CMeasurement* CVCALC_CCVCurveSet::GetNewMeasurement()
{
    return m_impl->GetNewMeasurement();
}

CVCALC_CMeasurement* CVCALC_CCVCurveSet::GetIncompleteMeasurement()
{
    return m_impl->GetIncompleteMeasurement();
}

bool CVCALC_CCVCurveSet::IsDirty() const
{
    return m_impl->IsDirty();
}

void CVCALC_CCVCurveSet::CloseCurveSet()
{
    m_impl->CloseCurveSet();
}

int CVCALC_CCVCurveSet::SaveCurveSet(const std::string& name, bool apply, bool force, const char* folder)
{
    return m_impl->SaveCurveSet(name, apply, force, folder);
}

const CVCALC_CHistory& CVCALC_CCVCurveSet::GetHistory() const
{
    return m_impl->GetHistory();
}

int CVCALC_CCVCurveSet::RestoreCurveSetFromHistory(const CVCALC_CHistory_element& record, bool dirty)
{
    return m_impl->RestoreCurveSetFromHistory(record, dirty);
}

int CVCALC_CCVCurveSet::RemoveHistoryRecord(const CVCALC_CHistory_element& record)
{
    return m_impl->RemoveHistoryRecord(record);
}

int CVCALC_CCVCurveSet::RemoveHistoryRecords(const std::vector<CVCALC_TimeStamp>& ids)
{
    return m_impl->RemoveHistoryRecords(ids);
}

int CVCALC_CCVCurveSet::CalculateCorvaneCurves(const CVCALC_CHistory_element& record,
                                               const CVCALC_CMeasurement* /*unused*/,
                                               CVCALC_CCorvaneStrategy& strategy,
                                               std::vector<CVCALC_CCVCalcResults>& results) const
{
    return m_impl->CalculateCorvaneCurves(record, strategy, results);
}

ELogic CVCALC_CCVCurveSet::GetLogic() const
{
    return m_impl->GetLogic();
}

int CVCALC_CCVCurveSet::createMeasurementForModifiedTarget(const CSetupModifiedTargetData& data,
                                                           const CVCALC_CCorvaneStrategy& strategy,
                                                           std::vector<std::string>* curveFiles,
                                                           std::string* report)
{
    return m_impl->createMeasurementForModifiedTarget(data, strategy, curveFiles, report);
}

int CVCALC_CCVCurveSet::createSetupForModifiedCurve(const CSetupModifiedTargetData& data,
                                                    const std::vector<std::string>& /*unused*/)
{
    return m_impl->createSetupForModifiedCurve(data);
}

void CVCALC_CCVCurveSet::SetDebugLevel(int level)
{
    m_impl->SetDebugLevel(level);
}

std::string CVCALC_CCVCurveSet::toString(int level, const char* title, const char* unused) const
{
    return m_impl->toString(level, title, unused);
}

int CVCALC_CCVCurveSet::GetListOfCVCurveSetTemplates(std::vector<std::string>& names, std::string& folder,
                                                     std::string& extension)
{
    return CVCALC_CFileSpecs::GetInstance()->GetListOfCVCurveSetTemplates(names, folder, extension);
}

int CVCALC_CCVCurveSet::GetListOfCVCurveSets(std::vector<std::string>& names, std::string& folder,
                                             std::string& extension)
{
    return CVCALC_CFileSpecs::GetInstance()->GetListOfCVCurveSets(names, folder, extension);
}

void CVCALC_CCVCurveSet::getCurveSetSpec(std::string& folder, std::string& extension) const
{
    CVCALC_CFileSpecs::GetInstance()->GetCVCurveSet_Spec(folder, extension);
}

bool CVCALC_CCVCurveSet::curveSetExists(const std::string& name, std::string& fullPath)
{
    return CVCALC_CCVCurveSet_i::curveSetExists(name, fullPath);
}

int CVCALC_CCVCurveSet::SetFilePaths(const char* templates, const char* curveSets, const char* toneTargets,
                                     const char* grayTargets, const char* characterisationData) const
{
    return m_impl->SetFilePaths(templates, curveSets, toneTargets, grayTargets, characterisationData);
}

void CVCALC_CCVCurveSet::setDensityFilterStandard(int standard)
{
    CMSWrapper::getCMSWrapper()->setDensityFilterStandard(standard);
}

int CVCALC_CCVCurveSet::getDensityFilterStandard()
{
    return CMSWrapper::getCMSWrapper()->getDensityFilterStandard();
}

CErrorHandler& CVCALC_CCVCurveSet::GetErrorHandler() const
{
    return m_impl->GetErrorHandler();
}

int CVCALC_CCVCurveSet::GetLastError(bool clear, std::string& text)
{
    return LastEvent(GetErrorHandler(), CErrorHandler::eError, clear,
                     [&](const CErrorHandler& h) { text = h.GetEventString(); });
}

int CVCALC_CCVCurveSet::GetLastErrorArguments(bool clear, std::vector<std::string>& arguments)
{
    return LastEvent(GetErrorHandler(), CErrorHandler::eError, clear,
                     [&](const CErrorHandler& h) { arguments = h.GetEventArguments(); });
}

int CVCALC_CCVCurveSet::GetLastWarning(bool clear, std::string& text)
{
    return LastEvent(GetErrorHandler(), CErrorHandler::eWarning, clear,
                     [&](const CErrorHandler& h) { text = h.GetEventString(); });
}

int CVCALC_CCVCurveSet::GetLastWarningArguments(bool clear, std::vector<std::string>& arguments)
{
    return LastEvent(GetErrorHandler(), CErrorHandler::eWarning, clear,
                     [&](const CErrorHandler& h) { arguments = h.GetEventArguments(); });
}

} // namespace CorvaneCalculator
