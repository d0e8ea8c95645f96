// Creating, loading and saving curve sets: the three ways of creating one, finding and loading
// its file, and saving with the open setup and measurement closed.
#include "CVCALC_CCVCurveSet_i.h"
#include "Diagnostics.h"

#include <cstdio>
#include <memory>
#include <utility>

#include <Cadrillo/Cadrillo.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "CVCALC_CHistory_element_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CXmlParser.h"

namespace CorvaneCalculator {

namespace {

const char* const kCreateCurveSet = "CorvaneCalculator::CVCALC_CCVCurveSet_i::CreateCurveSet";
const char* const kLoadCurveSet = "CorvaneCalculator::CVCALC_CCVCurveSet_i::LoadCurveSet";
const char* const kSaveCurveSet = "CorvaneCalculator::CVCALC_CCVCurveSet_i::SaveCurveSet";
const size_t kPathBuffer = 4096;

// A name stays inside its folder: no separator, no parent step.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string WithSlash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int RefuseName(CErrorHandler& handler, const char* function, const std::string& name)
{
    return handler.SetFormattedEvent(function, -1, CErrorHandler::eError, "Invalid curve set name %s",
                                     name.c_str());
}

} // namespace

bool CVCALC_CCVCurveSet_i::curveSetExists(const std::string& name, std::string& fullPath)
{
    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetCVCurveSet_Spec(folder, extension);
    const std::string defaultSpec = WithSlash(folder) + "*" + extension;
    std::vector<char> completed(kPathBuffer, '\0');
    fparse_n(completed.data(), completed.size(), name.c_str(), defaultSpec.c_str(), nullptr);
    fullPath = completed.data();
    if (!IsPlainName(name) || fullPath.empty())
        return false;
    std::vector<char> found(kPathBuffer, '\0');
    return ffspec_n(found.data(), found.size(), fullPath.c_str(), nullptr) != 0;
}

int CVCALC_CCVCurveSet_i::CreateCurveSet(ELogic logic, const std::vector<CVCALC_CInk>& processInks,
                                         const std::vector<CVCALC_CInk>& grayInks)
{
    if (mDirty)
        return mErrorHandler.SetEvent(
            kCreateCurveSet, -601, CErrorHandler::eError,
            "Could not create new Corvane Curveset because current curveset not closed");
    mDirty = true;
    const int init = InitCurveSet(processInks, nullptr);
    if (init < 0)
        return mErrorHandler.AppendEvent(kCreateCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in InitCurveSet()");
    mLogic = logic;
    if (logic == eLogicNone)
        return 0;
    mNewSetup = DefaultSetup(grayInks);
    if (!mNewSetup)
        return mErrorHandler.SetEvent(kCreateCurveSet, -410, CErrorHandler::eError, "No setup");
    const int result = mNewSetup->CreateDefaultSetup(mLogic, mStrategy.GetInks(), &grayInks);
    if (result < 0)
        return mErrorHandler.AppendEvent(kCreateCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in mSetup->CreateDefaultSetup()");
    return result;
}

std::unique_ptr<CVCALC_CSetup_i> CVCALC_CCVCurveSet_i::DefaultSetup(const std::vector<CVCALC_CInk>& grayInks)
{
    return std::make_unique<CVCALC_CSetup_i>(&mErrorHandler, mLogic, GetCurrentTimeStamp().count(), grayInks);
}

int CVCALC_CCVCurveSet_i::CreateCurveSet(const CVCALC_CCVCurveSet_i& other)
{
    if (mDirty)
        return mErrorHandler.SetEvent(
            kCreateCurveSet, -601, CErrorHandler::eError,
            "Could not create new Corvane Curveset because current curveset is not closed");
    mDirty = true;
    // Copied first: other may hold what the initialising step replaces.
    const std::vector<CVCALC_CInk> inks = other.mProcessInks;
    const CVCALC_CCorvaneStrategy_i strategy = other.mStrategy;
    if (InitCurveSet(inks, &strategy) < 0)
        return mErrorHandler.AppendEvent(kCreateCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in InitCurveSet()");
    mInfo = other.mInfo;
    mLogic = other.mLogic;
    if (mLogic == eLogicNone)
        return 0;
    const CVCALC_CSetup_i* active = other.GetActiveSetup();
    if (!active)
        return mErrorHandler.SetEvent(kCreateCurveSet, -504, CErrorHandler::eError,
                                      "No valid active setup found in CurveSet Template");
    mNewSetup = std::make_unique<CVCALC_CSetup_i>(*active, &mErrorHandler, GetCurrentTimeStamp().count());
    const CVCALC_CCVCalcOptions options = other.mHistory.GetActiveRecord().GetCalcOptions();
    const int closed = CloseSetup(true, &options);
    if (closed < 0)
        return mErrorHandler.AppendEvent(kCreateCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in CloseSetup()");
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::CreateCurveSet(const std::string& templateName, const char* folder)
{
    if (mDirty)
        return mErrorHandler.SetEvent(
            kCreateCurveSet, -601, CErrorHandler::eError,
            "Could not create new Corvane Curveset because current curveset is not closed");
    std::string specFolder;
    std::string extension;
    CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
    if (!folder)
        specs->GetCVCurveSetTemplate_Spec(specFolder, extension);
    else if (std::string(folder) == "<defaultDGCRoot>")
        specs->GetCVCurveSet_Spec(specFolder, extension);
    else
        specFolder = folder;
    auto templ = std::make_unique<CVCALC_CCVCurveSet_i>(mErrorHandler);
    const int loaded = templ->LoadCurveSet(templateName, specFolder, extension);
    if (loaded != 0) {
        mErrorHandler.AppendEvent(kCreateCurveSet, 0, CErrorHandler::eInfo, false,
                                  "Error in theCurveSetTemplate.LoadCurveSet()");
        if (loaded < 0)
            return loaded;
    }
    if (CreateCurveSet(*templ) < 0)
        return mErrorHandler.AppendEvent(kCreateCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in CreateCurveSet()");
    return mErrorHandler.GetEventNr();
}

int CVCALC_CCVCurveSet_i::LoadCurveSet(const std::string& name, const std::string& folder,
                                       const std::string& extension)
{
    if (mDirty)
        return mErrorHandler.SetEvent(
            kLoadCurveSet, -601, CErrorHandler::eError,
            "Could not load new Corvane Curveset because current curveset not closed");
    if (!IsPlainName(name))
        return RefuseName(mErrorHandler, kLoadCurveSet, name);
    // The file as named, else its spelling on disk in another case.
    std::string path = WithSlash(folder) + name + extension;
    std::vector<char> found(kPathBuffer, '\0');
    if (ffspec_n(found.data(), found.size(), path.c_str(), nullptr) != 0)
        path = found.data();
    // A folder found under the name comes with a closing '/': the name stays the file's, so that
    // the refusal names it and says it is a folder.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The document goes into a curve set of its own and replaces this one's contents only when
    // it loaded: a load that fails, on the document's form or on any value, changes nothing.
    CVCALC_CCVCurveSet_i loaded(mErrorHandler);
    ELogic logic = mLogic;
    const int result =
        loaded.mXmlParser->StreamXMLToClasses(&loaded, FileNameOf(path), FolderOf(path), logic);
    if (result < 0)
        return mErrorHandler.AppendEvent(kLoadCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in mXMLParser.StreamXMLToClasses()");
    SwapContents(loaded);
    mLogic = logic;
    if (mErrorHandler.hasWarning()) {
        mDirty = true;
        return mErrorHandler.AppendEvent(kLoadCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Warning in mXMLParser.StreamXMLToClasses()");
    }
    mDirty = false;
    return 0;
}

void CVCALC_CCVCurveSet_i::SwapContents(CVCALC_CCVCurveSet_i& other)
{
    mHistory.Swap(other.mHistory);
    std::swap(mDirty, other.mDirty);
    std::swap(mLogic, other.mLogic);
    std::swap(mInfo, other.mInfo);
    std::swap(mStrategy, other.mStrategy);
    mNewSetup.swap(other.mNewSetup);
    mInksAtSetupStart.swap(other.mInksAtSetupStart);
    mMeasurementSetup.swap(other.mMeasurementSetup);
    mNewMeasurement.swap(other.mNewMeasurement);
    mProcessInks.swap(other.mProcessInks);
}

int CVCALC_CCVCurveSet_i::SaveCurveSet(const std::string& name, bool apply, bool force, const char* folder)
{
    if (!mStrategy.hasValidNodes()) {
        // Recorded, so that a caller reading the last error learns which ink failed.
        std::string inks;
        for (const CVCALC_CInk& ink : mStrategy.GetInks())
            if (!mStrategy.GetCorvaneCurve(ink).IsValid())
                inks += (inks.empty() ? "" : ", ") + ink.toString();
        return mErrorHandler.SetFormattedEvent(kSaveCurveSet, -602, CErrorHandler::eError,
                                               "Invalid press curve of ink %s", inks.c_str());
    }
    if (force)
        mDirty = true;
    if (!mDirty) {
        brimtalDiagnostic(&mErrorHandler, "(DBG) %s: Nothing to save.\n", kSaveCurveSet);
        return 0;
    }
    if (!IsPlainName(name))
        return RefuseName(mErrorHandler, kSaveCurveSet, name);
    std::string specFolder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetCVCurveSet_Spec(specFolder, extension);
    if (folder)
        specFolder = folder;

    if (mLogic == eLogicNone) {
        if (apply) {
            CVCALC_CHistory_element_i record(mErrorHandler);
            record.SetActionType(CVCALC_CHistory_element_i::eCurveChanges);
            record.SetCompleted(true);
            record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(mStrategy));
            if (mHistory.AddHistoryAction(record, nullptr, nullptr) < 0)
                return mErrorHandler.AppendEvent(kSaveCurveSet, 0, CErrorHandler::eInfo, false,
                                                 "Error in mHistory.AddHistoryAction()");
        }
        const CVCALC_CCorvaneStrategy_i strategy = mStrategy;
        if (mXmlParser->StreamClassesToXML(this, name, strategy, specFolder) < 0)
            return mErrorHandler.AppendEvent(kSaveCurveSet, 0, CErrorHandler::eInfo, false,
                                             "Error in mXMLParser.StreamClassesToXML(()");
        mDirty = false;
        return mErrorHandler.GetEventNr();
    }

    CVCALC_CCorvaneStrategy_i strategy = mStrategy;
    if (CloseSetup(true, nullptr) < 0)
        return mErrorHandler.AppendEvent(kSaveCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in CloseSetup(()");
    if (mNewMeasurement) {
        if (CloseMeasurement(true, apply) < 0)
            return mErrorHandler.AppendEvent(kSaveCurveSet, 0, CErrorHandler::eInfo, false,
                                             "Error in CloseMeasurement(()");
        if (apply)
            strategy = mHistory.GetActiveRecord().GetCorvaneStrategy().GetImplementation();
    }
    // The logic is stored with the setups: a curve set whose setups were all discarded or
    // removed would load again as a mere strategy (logic "NONE").
    if (!HasStoredSetup()) {
        const int logic = static_cast<int>(mLogic);
        return mErrorHandler.SetFormattedEvent(kSaveCurveSet, -410, CErrorHandler::eError,
                                               "No setup: curve set of logic %s without a setup version",
                                               logic >= 0 && logic < 3 ? kLogicNames[logic] : "");
    }
    const int written = mXmlParser->StreamClassesToXML(this, name, strategy, specFolder);
    if (written < 0)
        return mErrorHandler.AppendEvent(kSaveCurveSet, 0, CErrorHandler::eInfo, false,
                                         "Error in mXMLParser.StreamClassesToXML(()");
    mDirty = false;
    return written;
}

bool CVCALC_CCVCurveSet_i::HasStoredSetup() const
{
    const unsigned int count = mHistory.GetNumRecords();
    for (unsigned int i = 0; i < count; ++i) {
        const CVCALC_CHistory_element* record = mHistory.GetRecord(i);
        if (record->GetActionType() == CVCALC_CHistory_element_i::eSetup && mHistory.GetSetup_i(*record))
            return true;
    }
    return false;
}

} // namespace CorvaneCalculator
