// The frame of the curve-set document: loading a curve set from a curve-set strategy resource,
// saving it into a new one, and the administration block.
#include "CVCALC_CXmlParser.h"
#include "CVCALC_CXmlParserHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <set>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLException.hpp>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCurveSetInfo.h>
#include <NumberText/NumberText.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CGraySetup_i.h"
#include "CVCALC_CHistory_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

using namespace XmlParserHelpers;

namespace {

const char* const kStreamXMLToClasses = "CorvaneCalculator::CVCALC_CXmlParser::StreamXMLToClasses";
const char* const kLoadCurveSetResource = "CorvaneCalculator::CVCALC_CXmlParser::LoadCurveSetResource";
const char* const kStreamXMLtoInfo = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamXMLtoInfo";
const char* const kStreamClassesToXML = "CorvaneCalculator::CVCALC_CXmlParser::StreamClassesToXML";
const char* const kCreateResource = "CorvaneCalculator::CVCALC_CXmlParser::CreateCVCurveSetResource";
const char* const kSaveResource = "CorvaneCalculator::CVCALC_CXmlParser::SaveCVCurveSetResource";

constexpr int kCorvaneResourceType = 64;

// What went wrong inside the DOM or the standard library, for the event text.
std::string DescribeCurrentException()
{
    try {
        throw;
    } catch (const xercesc::DOMException& e) {
        return "XML error " + std::to_string(e.code) + ": " + CVCALC_CXmlParser::ToUTF8Text(e.getMessage());
    } catch (const xercesc::XMLException& e) {
        return "XML error: " + CVCALC_CXmlParser::ToUTF8Text(e.getMessage());
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The value of TREVALLE_CORVANE_SHOWADVDGCFIT read as an integer; 0 when unset or no number.
int ShowAdvancedFitSetting()
{
    const char* value = std::getenv("TREVALLE_CORVANE_SHOWADVDGCFIT");
    int number = 0;
    if (!value || !CVCALC_CXmlParser::ParseInt(value, number))
        return 0;
    return number;
}

} // namespace

// ---- Load -------------------------------------------------------------------------------------------

int CVCALC_CXmlParser::StreamXMLToClasses(CVCALC_CCVCurveSet_i* curveSet, const std::string& file,
                                          const std::string& rootFolder, ELogic& logic)
{
    mCurveSet = curveSet;
    if (!curveSet)
        return mErrorHandler->SetEvent(kStreamXMLToClasses, -410, CErrorHandler::eError, "CurveSet Handle Empty");
    try {
        CVCALC_CCorvaneStrategy_i strategy(mErrorHandler);
        std::vector<CVCALC_CInk> processInks, processInksWithoutBlack;
        if (LoadCurveSetResource(file, rootFolder, strategy, processInks, processInksWithoutBlack) < 0)
            return AppendContext(kStreamXMLToClasses, "Error in LoadCurveSetResource()");

        // Every failure from here on ends the load with its event; the resource is closed below.
        [&] {
            if (processInks.empty() || processInksWithoutBlack.empty()) {
                if (processInks.empty())
                    mErrorHandler->SetEvent(kStreamXMLToClasses, -518, CErrorHandler::eError,
                                            "No process inks in strategy!");
                if (processInksWithoutBlack.empty())
                    mErrorHandler->SetEvent(kStreamXMLToClasses, -518, CErrorHandler::eError,
                                            "No process inks in strategy!");
                return;
            }
            if (mCurveSet->InitCurveSet(processInks, &strategy) < 0) {
                AppendContext(kStreamXMLToClasses, "Error in mCVCurveSet->InitCurveSet()");
                return;
            }
            {
                LibraryCall call(*this);
                mDocument = SarnithGetCorvaneStratXMLDocument(mResource);
                mRoot = SarnithGetCorvaneStratXMLRoot(mResource);
                mStrategyRoot = SarnithGetCorvaneStratXMLStrategyRoot(mResource);
            }
            if (!mDocument || !mRoot || !mStrategyRoot) {
                if (!mDocument)
                    mErrorHandler->SetEvent(kStreamXMLToClasses, -514, CErrorHandler::eError, "mXMLDoc Handle Empty");
                if (!mRoot)
                    mErrorHandler->SetEvent(kStreamXMLToClasses, -514, CErrorHandler::eError,
                                            "mXMLDocRoot Handle Empty");
                if (!mStrategyRoot)
                    mErrorHandler->SetEvent(kStreamXMLToClasses, -514, CErrorHandler::eError,
                                            "mXMLStratRoot Handle Empty");
                return;
            }
            mCurveSet->SetDirty(true);
            if (toXML_StreamXMLtoInfo(mDocument, mRoot, mCurveSet->Info()) < 0) {
                AppendContext(kStreamXMLToClasses, "Error in toXML_StreamXMLtoInfo()");
                return;
            }
            mInkList = processInksWithoutBlack;
            if (fromXML_StreamXMLtoHistory() < 0) {
                AppendContext(kStreamXMLToClasses, "Error in fromXML_StreamXMLtoHistory()");
                return;
            }
            if (fromXML_StreamXMLtoSetupVector(logic) < 0) {
                AppendContext(kStreamXMLToClasses, "Error in fromXML_StreamXMLtoSetupVector()");
                return;
            }
            if (fromXML_StreamXMLtoMeasVector() < 0) {
                AppendContext(kStreamXMLToClasses, "Error in fromXML_StreamXMLtoMeasVector()");
                return;
            }
        }();
    } catch (...) {
        const std::string what = DescribeCurrentException();
        mErrorHandler->SetFormattedEvent(kStreamXMLToClasses, -1, CErrorHandler::eError,
                                         "Could not read curve set %s: %s", file.c_str(), what.c_str());
    }
    CloseResource();
    return EventNumber();
}

int CVCALC_CXmlParser::LoadCurveSetResource(const std::string& file, const std::string& rootFolder,
                                            CVCALC_CCorvaneStrategy_i& strategy,
                                            std::vector<CVCALC_CInk>& processInks,
                                            std::vector<CVCALC_CInk>& processInksWithoutBlack)
{
    LibraryCall call(*this);
    if (mResource) {
        mErrorHandler->SetEvent(kLoadCurveSetResource, -1, CErrorHandler::eError, "Sarnith resource not close!");
        // The stale resource belongs to the library handle ended below: close it first.
        CloseResource();
    }
    if (mLibrary) {
        SarnithExit(mLibrary);
        mLibrary = nullptr;
    }
    processInks.clear();
    processInksWithoutBlack.clear();

    const auto fail = [&] {
        CloseResource();
        if (mLibrary) {
            SarnithExit(mLibrary);
            mLibrary = nullptr;
        }
        const int number = EventNumber();
        return number < 0 ? number : -2;
    };

    mLibrary = InitLibrary(rootFolder);
    if (!mLibrary) {
        const int code = SarnithGetLastError(nullptr);
        mErrorHandler->SetFormattedEvent(kLoadCurveSetResource, code, CErrorHandler::eError,
                                         "Could not init Sarnith lib (SARNITH error=%d)", code);
        return fail();
    }
    SarnithSetLogFunction(mLibrary, &CVCALC_CXmlParser::SarnithLogFunction);
    mResource = SarnithResourceOpen(mLibrary, file.c_str(), 0);
    const int lastError = SarnithGetLastError(mLibrary);
    if (!mResource) {
        mErrorHandler->SetFormattedEvent(kLoadCurveSetResource, -602, CErrorHandler::eError,
                                         "Error %d in SarnithResourceOpen(%s)", lastError, file.c_str());
        return fail();
    }
    if (lastError == -101) {
        // The curve library refused a press curve of the strategy: its attributes are judged as
        // those of the history's strategies are, so that the event names the attribute (-516 for
        // a text that is no number, -704 for a value out of its range).
        CVCALC_CCorvaneStrategy_i judged(mErrorHandler);
        const xercesc::DOMElement* strategyElement = SarnithGetCorvaneStratXMLStrategyRoot(mResource);
        if (strategyElement && fromXML_StreamXMLtoCorvaneStrategy(strategyElement, judged) < 0) {
            mErrorHandler->AppendFormattedEvent(kLoadCurveSetResource, 0, CErrorHandler::eInfo, false,
                                                "Error %d in SarnithResourceOpen(%s)", lastError, file.c_str());
            return fail();
        }
    }
    if (lastError != 0) {
        mErrorHandler->SetFormattedEvent(kLoadCurveSetResource, lastError, CErrorHandler::eError,
                                         "Error %d in SarnithResourceOpen(%s)", lastError, file.c_str());
        return fail();
    }
    if (SarnithResourceGetType(mLibrary, mResource) != kCorvaneResourceType) {
        mErrorHandler->SetFormattedEvent(kLoadCurveSetResource, -602, CErrorHandler::eError,
                                         "Files %s not a Corvane CurveSet", file.c_str());
        return fail();
    }
    const int read = CVCALC_CCorvaneStrategy_i::ReadFromResource(mResource, mErrorHandler, strategy, processInks,
                                                                 processInksWithoutBlack);
    if (read < 0) {
        AppendContext(kLoadCurveSetResource, "Error in SARNITH_GetCorvaneStrategyFromSarnithResource()");
        return fail();
    }
    return read;
}

int CVCALC_CXmlParser::toXML_StreamXMLtoInfo(xercesc::DOMDocument* document, xercesc::DOMElement* /*root*/,
                                             CVCALC_CCurveSetInfo& info)
{
    const std::vector<xercesc::DOMElement*> blocks = GetElementsByName(document, kXML_administration);
    if (blocks.empty())
        return mErrorHandler->SetFormattedEvent(kStreamXMLtoInfo, -603, CErrorHandler::eError,
                                                "No %s tag in XML file.", kXML_administration);
    for (const xercesc::DOMElement* child = GetFirstElementChild(blocks.front()); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        bool found = false;
        if (name == kXML_creationDate) {
            info.mCreationDate = GetChildText(child, 0, found);
            if (!found)
                return mErrorHandler->SetEvent(kStreamXMLtoInfo, kErrorBadAttribute, CErrorHandler::eError,
                                               "required attribute 'creationDate' not available");
        } else if (name == kXML_modificationDate) {
            info.mModificationDate = GetChildText(child, 0, found);
            if (!found)
                return mErrorHandler->SetEvent(kStreamXMLtoInfo, kErrorBadAttribute, CErrorHandler::eError,
                                               "required attribute 'modification' not available");
        } else if (name == kXML_annotation) {
            info.mAnnotation = GetChildText(child, 0, found);
        } else if (name == kXML_tags) {
            for (const xercesc::DOMElement* tag = GetFirstElementChild(child); tag && GetNodeName(tag) != kXML_NONE;
                 tag = GetNextElementSibling(tag)) {
                bool hasName = false, hasValue = false;
                const std::string tagName = GetAttributeText(tag, kXML_name, hasName);
                if (!hasName)
                    continue;
                info.mTagNames.push_back(tagName);
                info.mTagValues.push_back(GetAttributeText(tag, kXML_value, hasValue));
            }
        }
    }
    return EventNumber();
}

// ---- Save -------------------------------------------------------------------------------------------

int CVCALC_CXmlParser::StreamClassesToXML(CVCALC_CCVCurveSet_i* curveSet, const std::string& file,
                                          const CVCALC_CCorvaneStrategy_i& strategy, const std::string& rootFolder)
{
    mCurveSet = curveSet;
    if (!curveSet)
        return mErrorHandler->SetEvent(kStreamClassesToXML, -515, CErrorHandler::eError, "CurveSet Handle Empty");
    if (!curveSet->IsDirty())
        return 0;
    const char* failedStep = nullptr;
    // A save is the curve set's latest change; the date is its own only when the file is written.
    mSaveDate = GetCurrentDateTime_ISO80601Format();
    try {
        if (CreateCVCurveSetResource(file, strategy, rootFolder) < 0) {
            mSaveDate.clear();
            return mErrorHandler->AppendFormattedEvent(kStreamClassesToXML, 0, CErrorHandler::eInfo, false,
                                                       "Error in CreateCVCurveSetResource( %s )", file.c_str());
        }
        const CVCALC_CSetup_i* activeSetup = curveSet->GetActiveSetup();
        mInkList = activeSetup ? activeSetup->GetGraySetup().GetGrayInks() : std::vector<CVCALC_CInk>();

        CVCALC_CHistory_i& history = curveSet->GetHistory();
        const unsigned int count = history.GetNumRecords();
        // Each block once: its identifier is an XML ID, and several records may name it.
        mWrittenSetups.clear();
        mWrittenMeasurements.clear();
        for (unsigned int i = 0; i < count && !failedStep; ++i) {
            const CVCALC_CHistory_element* record = history.GetRecord(i);
            if (record->GetActionType() != CVCALC_CHistory_element_i::eSetup)
                continue;
            const CVCALC_CSetup_i* setup = history.GetSetup_i(*record);
            if (!setup) {
                mErrorHandler->SetEvent(kStreamClassesToXML, -515, CErrorHandler::eError, "Setup Handle Empty");
                failedStep = "Error in toXML_StreamSetupVersionToXML( %s )";
            } else if (mWrittenSetups.count(setup->GetID().count())) {
                continue;
            } else if (toXML_StreamSetupVersionToXML(mDocument, mRoot, *setup) < 0) {
                failedStep = "Error in toXML_StreamSetupVersionToXML( %s )";
            } else {
                mWrittenSetups.insert(setup->GetID().count());
            }
        }
        for (unsigned int i = 0; i < count && !failedStep; ++i) {
            const CVCALC_CHistory_element* record = history.GetRecord(i);
            if (record->GetActionType() != CVCALC_CHistory_element_i::eMeasurement)
                continue;
            const CVCALC_CMeasurement_i* measurement = history.GetMeasurement_i(*record);
            if (!measurement) {
                mErrorHandler->SetEvent(kStreamClassesToXML, -407, CErrorHandler::eError, "No Measurement Handle");
                failedStep = "Error in toXML_StreamMeasurementVersionToXML( %s )";
            } else if (mWrittenMeasurements.count(measurement->GetID().count())) {
                continue;
            } else if (toXML_StreamMeasurementVersionToXML(mDocument, mRoot, *measurement) < 0) {
                failedStep = "Error in toXML_StreamMeasurementVersionToXML( %s )";
            } else {
                mWrittenMeasurements.insert(measurement->GetID().count());
            }
        }
        // The document type wants at least one record in a history (none: no history element),
        // and every setup and measurement a record names must be in the document.
        if (!failedStep && count > 0 &&
            (!ReferencesResolve(history) || toXML_StreamHistoryToXML(mDocument, mRoot) < 0))
            failedStep = "Error in toXML_StreamHistoryToXML( %s )";
        if (!failedStep && SaveCVCurveSetResource(file) < 0)
            failedStep = "Error in SaveCVCurveSetResource( %s )";
    } catch (...) {
        const std::string what = DescribeCurrentException();
        mErrorHandler->SetFormattedEvent(kStreamClassesToXML, -1, CErrorHandler::eError,
                                         "Could not write curve set %s: %s", file.c_str(), what.c_str());
        if (!failedStep)
            failedStep = "Error in SaveCVCurveSetResource( %s )";
    }
    CloseResource();
    const std::string saveDate = std::move(mSaveDate);
    mSaveDate.clear();
    if (failedStep)
        return mErrorHandler->AppendFormattedEvent(kStreamClassesToXML, 0, CErrorHandler::eInfo, false, failedStep,
                                                   file.c_str());
    curveSet->Info().mModificationDate = saveDate;
    return EventNumber();
}

bool CVCALC_CXmlParser::ReferencesResolve(const CVCALC_CHistory_i& history)
{
    // The identifiers the setup and measurement blocks were written for.
    std::set<long long> setups, measurements;
    const unsigned int count = history.GetNumRecords();
    for (unsigned int i = 0; i < count; ++i) {
        const CVCALC_CHistory_element* record = history.GetRecord(i);
        if (record->GetActionType() == CVCALC_CHistory_element_i::eSetup)
            setups.insert(record->GetSetupID().count());
        else if (record->GetActionType() == CVCALC_CHistory_element_i::eMeasurement)
            measurements.insert(record->GetMeasurementID().count());
    }
    const auto resolves = [&](const CVCALC_CHistory_element& record) {
        const long long setup = record.GetSetupID().count();
        const long long measurement = record.GetMeasurementID().count();
        const char* missing = nullptr;
        long long id = 0;
        if (setup != -1 && !setups.count(setup)) {
            missing = "setup";
            id = setup;
        } else if (measurement != -1 && !measurements.count(measurement)) {
            missing = "measurement";
            id = measurement;
        }
        if (!missing)
            return true;
        mErrorHandler->SetFormattedEvent(kStreamClassesToXML, -515, CErrorHandler::eError,
                                         "History record %s refers to %s d%lld, which is not stored",
                                         GetDateTimeFromTID(record.GetID(), true).c_str(), missing, id);
        return false;
    };
    if (!resolves(history.GetActiveRecord()))
        return false;
    for (unsigned int i = 0; i < count; ++i)
        if (!resolves(*history.GetRecord(i)))
            return false;
    return true;
}

int CVCALC_CXmlParser::CreateCVCurveSetResource(const std::string& file, const CVCALC_CCorvaneStrategy_i& strategy,
                                                const std::string& rootFolder)
{
    LibraryCall call(*this);
    if (mResource) {
        brimtalDiagnostic(
            mErrorHandler,
            "%s: Cannot create new curveset resource instance: another instance is still open.\n",
            kCreateResource);
        return -517;
    }
    if (mLibrary) {
        SarnithExit(mLibrary);
        mLibrary = nullptr;
    }
    mLibrary = InitLibrary(rootFolder);
    if (!mLibrary) {
        const int code = SarnithGetLastError(nullptr);
        brimtalDiagnostic(mErrorHandler, "%s: Could not init Sarnith lib (error=%d)\n", kCreateResource,
                          code);
        return code != 0 ? code : -53;
    }
    SarnithSetLogFunction(mLibrary, &CVCALC_CXmlParser::SarnithLogFunction);
    const std::vector<CVCALC_CInk> inks = strategy.GetInks();
    if (inks.size() < 4) {
        brimtalDiagnostic(mErrorHandler, "%s: Corvane Curveset does NOT contain 4 process inks.\n",
                          kCreateResource);
        return -518;
    }
    mResource = SarnithCorvaneStratNewColorBased(mLibrary, file.c_str(), 0, nullptr, nullptr, nullptr, nullptr);
    if (!mResource) {
        const int code = SarnithGetLastError(mLibrary);
        brimtalDiagnostic(mErrorHandler, "%s: Could not init Sarnith lib (error=%d)\n", kCreateResource,
                          code);
        return code != 0 ? code : -53;
    }
    const auto failWith = [&](int code) {
        CloseResource();
        return code;
    };
    bool flexibleWritten = false;
    for (const CVCALC_CInk& ink : inks) {
        const CVCALC_CCorvaneCurve curve = strategy.GetCorvaneCurve(ink);
        int code = 0;
        if (curve.IsLinear()) {
            code = SarnithCorvaneStratSetNONECurveToInkNode(mResource, ink.GetInkBookName(), ink.GetInkName(),
                                                            ink.GetInkGenName());
            if (code != 0) {
                brimtalDiagnostic(
                    mErrorHandler,
                    "%s: Error %d for ink node %s in SarnithCorvaneStratSetNONECurveToInkNode()\n",
                    kCreateResource, code, ink.toString().c_str());
                return failWith(code);
            }
            continue;
        }
        if (!curve.IsValid()) {
            std::string message;
            const int state = curve.GetErrorState(&message);
            brimtalDiagnostic(mErrorHandler, "%s: Invalid CV Parameters for node %s.\n\t(error(%d):%s)\n",
                              kCreateResource, ink.toString().c_str(), state, message.c_str());
            return failWith(-704);
        }
        if (curve.isCVAdvanced()) {
            double keep0 = 0.0, keep100 = 0.0;
            int highlight = 0, shadow = 0;
            curve.GetCVAdvancedParameters(keep0, highlight, keep100, shadow);
            code = SarnithCorvaneStratDefineInkNodeAdv(mResource, ink.GetInkBookName(), ink.GetInkName(),
                                                       ink.GetInkGenName(), curve.GetCVFamily(), curve.GetCVMidpoint(),
                                                       curve.GetCVMinimum(), curve.GetCVMaximum(), keep0, highlight,
                                                       keep100, shadow);
            flexibleWritten = true;
        } else {
            code = SarnithCorvaneStratDefineInkNode(mResource, ink.GetInkBookName(), ink.GetInkName(),
                                                    ink.GetInkGenName(), curve.GetCVFamily(), curve.GetCVMidpoint(),
                                                    curve.GetCVMinimum(), curve.GetCVMaximum());
        }
        if (code != 0) {
            brimtalDiagnostic(mErrorHandler,
                              "%s: Error %d for ink node %s in SarnithCorvaneStratDefineInkNode()\n",
                              kCreateResource, code, ink.toString().c_str());
            return failWith(code);
        }
    }
    mDocument = SarnithGetCorvaneStratXMLDocument(mResource);
    mRoot = SarnithGetCorvaneStratXMLRoot(mResource);
    mStrategyRoot = SarnithGetCorvaneStratXMLStrategyRoot(mResource);
    if (!mDocument) {
        brimtalDiagnostic(mErrorHandler, "%s: mXMLDoc Handle Empty.\n", kCreateResource);
        return failWith(-514);
    }
    if (!mRoot) {
        brimtalDiagnostic(mErrorHandler, "%s: mXMLDocRoot Handle Empty.\n", kCreateResource);
        return failWith(-514);
    }
    if (!mStrategyRoot) {
        brimtalDiagnostic(mErrorHandler, "%s: mXMLStratRoot Handle Empty.\n", kCreateResource);
        return failWith(-514);
    }
    if (ShowAdvancedFitSetting() > 0 && !flexibleWritten) {
        int major = 0, minor = 0;
        SarnithGetResourceVersion(mResource, &major, &minor);
        SetAttribute(mRoot, "version", NumberText::format("%d.%d", major - 1, minor));
    }
    if (mCurveSet)
        mCurveSet->SetDirty(true);
    CVCALC_CCurveSetInfo info = mCurveSet ? mCurveSet->GetCurveSetInfo() : CVCALC_CCurveSetInfo();
    if (!mSaveDate.empty())
        info.mModificationDate = mSaveDate;
    const int written = toXML_StreamInfoToXML(mDocument, mRoot, info);
    if (written != 0) {
        CloseResource();
        brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamInfoToXML()\n", kCreateResource);
        return written;
    }
    return 0;
}

int CVCALC_CXmlParser::SaveCVCurveSetResource(const std::string& file)
{
    if (!mLibrary || !mResource) {
        brimtalDiagnostic(mErrorHandler, "%s: Invalid Sarnith resource Handles.\n", kSaveResource);
        return -514;
    }
    LibraryCall call(*this);
    const int code = SarnithCorvaneStratSaveAs(mLibrary, mResource, file.c_str());
    if (code != 0)
        brimtalDiagnostic(mErrorHandler, "%s: Error %d in SarnithCorvaneStratSaveAs()\n", kSaveResource,
                          code);
    return code;
}

int CVCALC_CXmlParser::toXML_StreamInfoToXML(xercesc::DOMDocument* document, xercesc::DOMElement* root,
                                             const CVCALC_CCurveSetInfo& info)
{
    const std::vector<xercesc::DOMElement*> blocks = GetElementsByName(document, kXML_administration);
    xercesc::DOMElement* administration = nullptr;
    if (!blocks.empty()) {
        administration = blocks.front();
        while (xercesc::DOMNode* child = administration->getFirstChild())
            administration->removeChild(child)->release();
    } else {
        administration = document->createElement(X(ToUTF16Text(kXML_administration)));
        root->appendChild(administration);
    }
    const std::pair<const char*, const std::string*> texts[] = {
        {kXML_creationDate, &info.mCreationDate},
        {kXML_modificationDate, &info.mModificationDate},
        {kXML_annotation, &info.mAnnotation},
    };
    for (const auto& text : texts) {
        xercesc::DOMElement* element = document->createElement(X(ToUTF16Text(text.first)));
        element->appendChild(document->createTextNode(X(ToUTF16Text(*text.second))));
        administration->appendChild(element);
    }
    toXML_StreamTagsToXML(document, administration, info);
    return 0;
}

int CVCALC_CXmlParser::toXML_StreamTagsToXML(xercesc::DOMDocument* document, xercesc::DOMElement* administration,
                                             const CVCALC_CCurveSetInfo& info)
{
    xercesc::DOMElement* tags = document->createElement(X(ToUTF16Text(kXML_tags)));
    administration->appendChild(tags);
    if (info.mTagNames.empty()) {
        tags->appendChild(document->createElement(X(ToUTF16Text(kXML_NONE))));
        return 0;
    }
    const size_t count = std::min(info.mTagNames.size(), info.mTagValues.size());
    for (size_t i = 0; i < count; ++i) {
        xercesc::DOMElement* tag = document->createElement(X(ToUTF16Text(kXML_tag)));
        SetAttribute(tag, kXML_name, info.mTagNames[i]);
        SetAttribute(tag, kXML_value, info.mTagValues[i]);
        tags->appendChild(tag);
    }
    return 0;
}

} // namespace CorvaneCalculator
