// The curve set's state: construction, dirty flag, active setup, incomplete measurement,
// closing, its text, the file folders and the initialising step of every create and load.
#include "CVCALC_CCVCurveSet_i.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CXmlParser.h"

namespace CorvaneCalculator {

namespace {
const char* const kSetFilePaths = "CorvaneCalculator::CVCALC_CCVCurveSet_i::SetFilePaths";
}

CVCALC_CCVCurveSet_i::CVCALC_CCVCurveSet_i(CErrorHandler& errorHandler)
    : mErrorHandler(errorHandler), mHistory(errorHandler), mDirty(false), mLogic(eLogicNone),
      mStrategy(&errorHandler), mXmlParser(std::make_unique<CVCALC_CXmlParser>(&errorHandler))
{
    CMSWrapper::getCMSWrapper()->GetCMSLib(true);
}

CVCALC_CCVCurveSet_i::~CVCALC_CCVCurveSet_i()
{
    mNewSetup.reset();
    mNewMeasurement.reset();
    mMeasurementSetup.reset();
}

int CVCALC_CCVCurveSet_i::LoadFromXmlFile(const std::string& file, const std::string& rootFolder)
{
    ELogic logic = mLogic;
    const int result = mXmlParser->StreamXMLToClasses(this, file, rootFolder, logic);
    mLogic = logic;
    if (result == 0)
        mDirty = false;
    return result;
}

int CVCALC_CCVCurveSet_i::SaveToXmlFile(const std::string& file, const std::string& rootFolder, bool force)
{
    if (force)
        mDirty = true;
    const int result = mXmlParser->StreamClassesToXML(this, file, mStrategy, rootFolder);
    if (result >= 0)
        mDirty = false;
    return result;
}

void CVCALC_CCVCurveSet_i::SetDebugLevel(int level)
{
    mErrorHandler.SetDetailLevel(level);
}

CVCALC_CCurveSetInfo& CVCALC_CCVCurveSet_i::GetCurveSetInfoForChange()
{
    mDirty = true;
    return mInfo;
}

const CVCALC_CSetup_i* CVCALC_CCVCurveSet_i::GetActiveSetup() const
{
    if (mNewSetup && mNewSetup->GetID().count() != -1)
        return mNewSetup.get();
    return mHistory.GetSetup_i(mHistory.GetActiveRecord());
}

CVCALC_CMeasurement_i* CVCALC_CCVCurveSet_i::GetIncompleteMeasurement()
{
    if (mNewMeasurement)
        return mNewMeasurement.get();
    const CVCALC_CHistory_element& active = mHistory.GetActiveRecord();
    if (active.GetActionType() != CVCALC_CHistory_element_i::eMeasurement || active.IsCompleted())
        return nullptr;
    const CVCALC_CMeasurement_i* stored = mHistory.GetMeasurement_i(active);
    if (!stored)
        return nullptr;
    // Identifier 0 keeps the stored measurement's identifier.
    mNewMeasurement = std::make_unique<CVCALC_CMeasurement_i>(*stored, &mErrorHandler, CVCALC_TimeStamp(0));
    return mNewMeasurement.get();
}

void CVCALC_CCVCurveSet_i::DiscardNewMeasurement()
{
    mNewMeasurement.reset();
    mMeasurementSetup.reset();
}

void CVCALC_CCVCurveSet_i::CloseCurveSet()
{
    DiscardNewMeasurement();
    mNewSetup.reset();
    mInksAtSetupStart.reset();
    mHistory.Clear();
    mLogic = eLogicNone;
    mDirty = false;
}

std::string CVCALC_CCVCurveSet_i::toString(int level, const char* title, const char* /*unused*/) const
{
    std::string text;
    if (level < 1)
        return text;
    CErrorHandler::Format(text, "<u><b>%s</b></u><br/>", title ? title : "");
    CErrorHandler::AppendFormat(text, "Is Dirty: %d<br/>", mDirty ? 1 : 0);
    const int logic = static_cast<int>(mLogic);
    CErrorHandler::AppendFormat(text, "Logic: %s<br/>", logic >= 0 && logic < 3 ? kLogicNames[logic] : "");
    text += mInfo.toString(level, "CurveSet Info:", nullptr);
    text += mStrategy.toString(level, "CurveSet Strategy:", nullptr);
    text += "Process Inks:<ul>";
    for (const CVCALC_CInk& ink : mProcessInks)
        CErrorHandler::AppendFormat(text, "<li>%s</li>", ink.toString().c_str());
    text += "</ul><br/>";
    text += mHistory.toString(level, "History:");
    text += "<br/>";
    return text;
}

int CVCALC_CCVCurveSet_i::SetFilePaths(const char* templates, const char* curveSets, const char* toneTargets,
                                       const char* grayTargets, const char* characterisationData)
{
    using Setter = int (CVCALC_CFileSpecs::*)(const std::string&);
    struct Step {
        const char* folder;
        Setter setter;
        const char* failure;
    };
    const Step steps[] = {
        {templates, &CVCALC_CFileSpecs::SetCVCurveSetTemplate_Path,
         "Error in kFileSpecs.SetCVCurveSetTemplate_Path()"},
        {curveSets, &CVCALC_CFileSpecs::SetCVCurveSet_Path, "Error in kFileSpecs.SetCVCurveSet_Path()"},
        {toneTargets, &CVCALC_CFileSpecs::SetToneTargetCurve_Path, "Error in kFileSpecs.SetToneTargetCurve_Path()"},
        {grayTargets, &CVCALC_CFileSpecs::SetGrayTarget_Path, "Error in kFileSpecs.SetGrayTarget_Path()"},
        {characterisationData, &CVCALC_CFileSpecs::SetCharsetTarget_Path,
         "Error in kFileSpecs.SetCharsetTarget_Path()"},
    };
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    int result = 0;
    for (const Step& step : steps) {
        if (!step.folder)
            continue;
        result = (specs->*step.setter)(step.folder);
        if (result < 0)
            return mErrorHandler.AppendEvent(kSetFilePaths, 0, CErrorHandler::eInfo, false, step.failure);
    }
    return result;
}

int CVCALC_CCVCurveSet_i::InitCurveSet(const std::vector<CVCALC_CInk>& inks, const CVCALC_CCorvaneStrategy_i* strategy)
{
    mLogic = eLogicNone;
    mInfo.Empty();
    mInfo.mCreationDate = GetCurrentDateTime_ISO80601Format();
    mInfo.mModificationDate = mInfo.mCreationDate;
    mNewSetup.reset();
    mInksAtSetupStart.reset();
    DiscardNewMeasurement();
    // The inks may be the curve set's own (a reader filling it again): copy before assigning.
    const std::vector<CVCALC_CInk> given = inks;
    mProcessInks = given;
    if (strategy) {
        if (strategy != &mStrategy)
            mStrategy = *strategy;
    } else {
        mStrategy.SetInks(mProcessInks, {});
    }
    mHistory.Clear();
    return 0;
}

} // namespace CorvaneCalculator
