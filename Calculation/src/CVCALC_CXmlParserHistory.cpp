// The history block of the curve-set document and the strategy element used in it and in the
// measurements: writing and reading.
#include "CVCALC_CXmlParser.h"
#include "CVCALC_CXmlParserHelpers.h"

#include <cstdio>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCalcOptions.h>
#include <Brimtal/CVCALC_CCorvaneCurve.h>
#include <NumberText/NumberText.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CHistory_element_i.h"
#include "CVCALC_CHistory_i.h"

namespace CorvaneCalculator {

using namespace XmlParserHelpers;

namespace {

const char* const kHistoryWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamHistoryToXML";
const char* const kRecordWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamHistoryRecordToXML";
const char* const kStrategyWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamCorvaneStrategyToXML";
const char* const kParameterWriter = "CorvaneCalculator::CVCALC_CXmlParser::DOMNode_ChangeCorvaneParameters";
const char* const kHistoryReader = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoHistory";
const char* const kRecordReader = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_HistoryRecord";
const char* const kStrategyReader = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoCorvaneStrategy";

// The first attribute of a press-curve element whose value lies outside the range its press
// curve takes, in the order the parameter record checks them (the record's own text names only
// the last check that failed, which may be another one): "attribute 'midpoint' holds 99,
// outside 20 to 70"; empty when every value lies in its range.
std::string JudgedAttribute(char letter, int midpoint, double minimum, double maximum, const double* keep0 = nullptr,
                            int highlight = 0, double keep100 = 1.0, int shadow = 0)
{
    CorvaneCurveParameters record;
    if (record.SetParameters(letter, midpoint, minimum, maximum) == 0 && keep0)
        record.SetFlexibleParameters(*keep0, highlight, keep100, shadow);
    const std::string judged = record.FirstValueOutOfRange();
    const size_t name = judged.find(' ');
    if (name == std::string::npos)
        return std::string();
    return "attribute '" + judged.substr(0, name) + "' holds " + judged.substr(name + 1);
}

} // namespace

// ---- Writers ----------------------------------------------------------------------------------------

int CVCALC_CXmlParser::toXML_StreamHistoryToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent)
{
    const CVCALC_CHistory_i& history = mCurveSet->GetHistory();
    xercesc::DOMElement* element = document->createElement(X(ToUTF16Text(kXML_history)));
    parent->appendChild(element);
    const auto& active = static_cast<const CVCALC_CHistory_element_i&>(history.GetActiveRecord());
    int result = toXML_StreamHistoryRecordToXML(document, element, kXML_lastRecord, active);
    if (result != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamHistoryRecordToXML(%s)\n", kHistoryWriter,
                          kXML_lastRecord);
        return result;
    }
    const unsigned int count = history.GetNumRecords();
    for (unsigned int i = 0; i < count; ++i) {
        const auto* record = static_cast<const CVCALC_CHistory_element_i*>(history.GetRecord(i));
        result = toXML_StreamHistoryRecordToXML(document, element, kXML_record, *record);
        if (result != 0) {
            brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamHistoryRecordToXML(%s)\n",
                              kHistoryWriter, kXML_record);
            return result;
        }
    }
    return 0;
}

int CVCALC_CXmlParser::toXML_StreamHistoryRecordToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                                                      const char* tag, const CVCALC_CHistory_element_i& record)
{
    const std::string dateTime = GetDateTimeFromTID(record.GetID(), true);
    xercesc::DOMElement* element = document->createElement(X(ToUTF16Text(tag)));
    SetAttribute(element, kXML_dateTime, dateTime);
    parent->appendChild(element);

    xercesc::DOMElement* action = document->createElement(X(ToUTF16Text(kXML_action)));
    SetAttribute(action, kXML_dateTime, dateTime);
    SetAttribute(action, kXML_type, CVCALC_CHistory_element_i::ActionTypeName(record.GetActionType()));
    if (record.GetSetupID().count() != -1)
        SetAttribute(action, kXML_setupVersion, IdText(record.GetSetupID()));
    if (record.GetMeasurementID().count() != -1)
        SetAttribute(action, kXML_measVersion, IdText(record.GetMeasurementID()));
    const CVCALC_CCVCalcOptions& options = record.GetCalcOptions();
    const int aim = static_cast<int>(options.GetGrayBalanceAim());
    SetAttribute(action, kXML_graybalanceAim,
                 aim >= 0 && aim < 3 ? CVCALC_CCVCalcOptions::scGrayBalanceAims[aim] : "");
    SetAttribute(action, kXML_calcParamsExtra, NumberText::format("%d", options.calculateExtraCalcOptionsFlag()));
    SetAttribute(action, kXML_status, NumberText::format("%d", record.IsCompleted() ? 1 : 0));
    std::string userName, userInfo;
    record.GetUserInfo(userName, userInfo);
    if (!userName.empty())
        SetAttribute(action, kXML_userName, userName);
    if (!userInfo.empty())
        SetAttribute(action, kXML_userInfo, userInfo);
    element->appendChild(action);

    const int result =
        toXML_StreamCorvaneStrategyToXML(document, element, record.GetCorvaneStrategy().GetImplementation(),
                                         kXML_strategy);
    if (result != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamCorvaneStrategyToXML()\n", kRecordWriter);
        return result;
    }
    return 0;
}

int CVCALC_CXmlParser::toXML_StreamCorvaneStrategyToXML(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                                                        const CVCALC_CCorvaneStrategy_i& strategy, const char* tag)
{
    xercesc::DOMElement* container = parent;
    if (tag) {
        container = document->createElement(X(ToUTF16Text(tag)));
        parent->appendChild(container);
    }
    const std::vector<CVCALC_CInk> inks = strategy.GetInks();
    if (inks.empty()) {
        container->appendChild(document->createElement(X(ToUTF16Text(kXML_NONE))));
        return 0;
    }
    for (const CVCALC_CInk& ink : inks) {
        xercesc::DOMElement* inkElement = toXML_StreamInkToXML(document, container, kXML_ink, ink);
        if (!inkElement) {
            brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamInkToXML()\n", kStrategyWriter);
            return -1;
        }
        const CVCALC_CCorvaneCurve& curve = strategy.GetCorvaneCurve(ink);
        if (curve.IsLinear()) {
            inkElement->appendChild(document->createElement(X(ToUTF16Text(kXML_NONE))));
            continue;
        }
        xercesc::DOMElement* curveElement =
            document->createElement(X(ToUTF16Text(curve.isCVAdvanced() ? kXML_CVCurveAdv : kXML_CVCurve)));
        const int result = DOMNode_ChangeCorvaneParameters(curveElement, curve);
        if (result != 0) {
            curveElement->release();
            brimtalDiagnostic(mErrorHandler, "%s: Error in NodeChangeCorvaneParameters()\n", kStrategyWriter);
            return result;
        }
        inkElement->appendChild(curveElement);
    }
    return 0;
}

int CVCALC_CXmlParser::DOMNode_ChangeCorvaneParameters(xercesc::DOMElement* element, const CVCALC_CCorvaneCurve& curve)
{
    if (!curve.IsValid()) {
        std::string message;
        const int state = curve.GetErrorState(&message);
        brimtalDiagnostic(
            mErrorHandler,
            "%s: Error saving Corvane Curve Parameters to XML: Parameters are invalid.\n\t(error "
            "(%d):%s)\n",
            kParameterWriter, state, message.c_str());
        return -704;
    }
    SetAttribute(element, kXML_series, std::string(1, curve.GetCVFamily()));
    SetAttribute(element, kXML_midpoint, NumberText::format("%d", curve.GetCVMidpoint()));
    SetAttribute(element, kXML_minimum, NumberText::format("%.7f", curve.GetCVMinimum()));
    SetAttribute(element, kXML_maximum, NumberText::format("%.7f", curve.GetCVMaximum()));
    if (curve.isCVAdvanced()) {
        double keep0 = 0.0, keep100 = 0.0;
        int highlight = 0, shadow = 0;
        curve.GetCVAdvancedParameters(keep0, highlight, keep100, shadow);
        SetAttribute(element, kXML_keep0, NumberText::format("%.7f", keep0));
        SetAttribute(element, kXML_shapeHL, NumberText::format("%d", highlight));
        SetAttribute(element, kXML_keep100, NumberText::format("%.7f", keep100));
        SetAttribute(element, kXML_shapeSH, NumberText::format("%d", shadow));
    }
    return 0;
}

// ---- Readers ----------------------------------------------------------------------------------------

int CVCALC_CXmlParser::fromXML_StreamXMLtoHistory()
{
    CVCALC_CHistory_i& history = mCurveSet->GetHistory();
    const std::vector<xercesc::DOMElement*> histories = GetElementsByName(mDocument, kXML_history);
    if (histories.empty()) {
        // A save leaves an empty history out: only a document with setups or measurements
        // must have one.
        if (!GetElementsByName(mDocument, kXML_setup).empty() ||
            !GetElementsByName(mDocument, kXML_measurement).empty())
            return mErrorHandler->SetEvent(kHistoryReader, 6, CErrorHandler::eWarning,
                                           "WARNING: No history found in CV CurveSet()");
        return EventNumber();
    }
    const xercesc::DOMElement* block = histories.front();

    CVCALC_CHistory_element_i& active = history.GetActiveRecord_i();
    for (const xercesc::DOMElement* child = GetFirstElementChild(block); child; child = GetNextElementSibling(child)) {
        if (GetNodeName(child) != kXML_lastRecord)
            continue;
        CVCALC_CHistory_element_i candidate(*mErrorHandler);
        if (fromXML_HistoryRecord(child, candidate) < 0)
            return AppendContext(kHistoryReader, "Error in fromXML_HistoryRecord()");
        active = candidate;
        active.SetNewRecord(false);
    }

    bool anyRecord = false;
    CVCALC_CHistory_element_i lastRead(*mErrorHandler);
    for (const xercesc::DOMElement* child = GetFirstElementChild(block); child; child = GetNextElementSibling(child)) {
        if (GetNodeName(child) != kXML_record)
            continue;
        CVCALC_CHistory_element_i record(*mErrorHandler);
        if (fromXML_HistoryRecord(child, record) < 0)
            return AppendContext(kHistoryReader, "Error in fromXML_HistoryRecord()");
        if (history.GetRecord(record.GetID())) {
            brimtalLogLine(mErrorHandler, "Curveset contains none-unique history record ID's" +
                                              GetDateTimeFromTID(record.GetID(), true) + "\n");
            const bool wasActive = active.IsEqual(record);
            history.MakeRecordIDUnique(record);
            if (wasActive) {
                active = record;
                active.SetNewRecord(false);
            }
        }
        if (history.AddRecord(record) < 0)
            return AppendContext(kHistoryReader, "Error in mCVCurveSet->GetHistory().AddRecord()");
        lastRead = record;
        anyRecord = true;
    }

    if (!history.GetRecord(active.GetID())) {
        brimtalLogLine(mErrorHandler,
                       "Active History record in the curveset has an invalid history record ID" +
                           GetDateTimeFromTID(active.GetID(), true) + "\n");
        if (anyRecord)
            active = lastRead;
        else
            active.Reset();
        active.SetNewRecord(false);
    }
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_HistoryRecord(const xercesc::DOMElement* element, CVCALC_CHistory_element_i& record)
{
    if (!element)
        return mErrorHandler->SetEvent(kRecordReader, -513, CErrorHandler::eError, "Empty history record node handle");
    record.Reset();
    bool found = false;
    GetAttributeText(element, kXML_dateTime, found);
    if (!found)
        return mErrorHandler->SetEvent(kRecordReader, kErrorBadAttribute, CErrorHandler::eError,
                                       "required attribute 'datTime' not available");

    int actionType = CVCALC_CHistory_element_i::eCurveChanges;
    long long setupID = -1, measurementID = -1;
    int status = 0;
    CVCALC_CCorvaneStrategy_i strategy(mErrorHandler);
    CVCALC_CCVCalcOptions options;
    options.SetDefaults();
    std::string userName, userInfo, dateTime;

    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child; child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_action) {
            const std::string type = GetAttributeText(child, kXML_type, found);
            if (!found)
                return mErrorHandler->SetEvent(kRecordReader, kErrorBadAttribute, CErrorHandler::eError,
                                               "required attribute 'action' not available");
            int typeIndex = -1;
            for (int i = 0; i < 3; ++i)
                if (type == kHistoryActionTypeNames[i])
                    typeIndex = i;
            if (typeIndex < 0)
                return mErrorHandler->SetFormattedEvent(kRecordReader, -801, CErrorHandler::eError,
                                                        "Invalid history record action type %s", type.c_str());
            const std::string actionDate = GetAttributeText(child, kXML_dateTime, found);
            if (!found)
                return mErrorHandler->SetEvent(kRecordReader, kErrorBadAttribute, CErrorHandler::eError,
                                               "required attribute 'dateTime' not available");
            int result = ReadIdAttribute(kRecordReader, child, kXML_setupVersion, setupID);
            if (result < 0)
                return result;
            result = ReadIdAttribute(kRecordReader, child, kXML_measVersion, measurementID);
            if (result < 0)
                return result;
            const std::string aimText = GetAttributeText(child, kXML_graybalanceAim, found);
            if (!found)
                return mErrorHandler->SetEvent(kRecordReader, kErrorBadAttribute, CErrorHandler::eError,
                                               "required attribute 'grayBalanceAim' not available");
            int aim = -1;
            for (int i = 0; i < 3; ++i)
                if (aimText == CVCALC_CCVCalcOptions::scGrayBalanceAims[i])
                    aim = i;
            if (aim < 0)
                return mErrorHandler->SetFormattedEvent(kRecordReader, -802, CErrorHandler::eError,
                                                        "Invalid history record graybalance aim %s", aimText.c_str());
            int extra = -1;
            result = ReadIntAttribute(kRecordReader, child, kXML_calcParamsExtra, extra);
            if (result < 0)
                return result;
            int actionStatus = 0;
            result = ReadIntAttribute(kRecordReader, child, kXML_status, actionStatus);
            if (result < 0)
                return result;
            if (result > 0)
                return mErrorHandler->SetEvent(kRecordReader, kErrorBadAttribute, CErrorHandler::eError,
                                               "required attribute 'status' not available");
            status = actionStatus;
            actionType = typeIndex;
            dateTime = actionDate;
            options = CVCALC_CCVCalcOptions(static_cast<EGreyBalanceAim>(aim), extra);
            userName = GetAttributeText(child, kXML_userName, found);
            userInfo = GetAttributeText(child, kXML_userInfo, found);
        } else if (name == kXML_strategy) {
            if (fromXML_StreamXMLtoCorvaneStrategy(child, strategy) < 0)
                return AppendContext(kRecordReader, "Error in fromXML_StreamXMLtoCorvaneStrategy()");
        }
    }

    record.SetCompleted(status != 0);
    record.SetID(SetTIDFromDateTime(dateTime));
    record.SetActionType(actionType);
    record.SetSetupID(CVCALC_TimeStamp(setupID));
    record.SetMeasurementID(CVCALC_TimeStamp(measurementID));
    record.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(strategy));
    record.SetCalcOptions(options);
    record.SetUserInfo(userName, userInfo);
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoCorvaneStrategy(const xercesc::DOMElement* element,
                                                          CVCALC_CCorvaneStrategy_i& strategy)
{
    CVCALC_CCorvaneStrategy_i read(mErrorHandler);
    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child; child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_NONE) {
            mErrorHandler->SetEvent(kStrategyReader, 7, CErrorHandler::eWarning,
                                    "WARING! found a Corvane strategy with no ink nodes.");
            const std::vector<CVCALC_CInk> inks = mCurveSet ? mCurveSet->GetProcessInks() : std::vector<CVCALC_CInk>();
            if (read.SetInks(inks, {}) < 0)
                return AppendContext(kStrategyReader, "Error in theCVStrategy.MakeStrategy()");
        } else if (name == kXML_ink) {
            CVCALC_CInk ink;
            if (fromXML_GetInkFromInkNodeAttributes(child, ink) < 0)
                return AppendContext(kStrategyReader, "Error in fromXML_GetInkFromInkNodeAttributes()");
            CVCALC_CCorvaneCurve curve(mErrorHandler);
            const xercesc::DOMElement* curveElement = GetFirstElementChild(child);
            const std::string curveName = GetNodeName(curveElement);
            if (curveName == kXML_NONE) {
                curve.SetLinear();
            } else if (curveName == kXML_CVCurve || curveName == kXML_CVCurveAdv) {
                bool found = false;
                const std::string series = GetAttributeText(curveElement, kXML_series, found);
                if (!found)
                    return mErrorHandler->SetEvent(kStrategyReader, kErrorBadAttribute, CErrorHandler::eError,
                                                   "required attribute 'series' not available");
                int midpoint = 0;
                double minimum = 0.0, maximum = 0.0;
                int result = ReadIntAttribute(kStrategyReader, curveElement, kXML_midpoint, midpoint);
                if (result < 0)
                    return result;
                if (result > 0)
                    return mErrorHandler->SetEvent(kStrategyReader, kErrorBadAttribute, CErrorHandler::eError,
                                                   "required attribute 'midpoint' not available");
                result = ReadRealAttribute(kStrategyReader, curveElement, kXML_minimum, minimum);
                if (result < 0)
                    return result;
                if (result > 0)
                    return mErrorHandler->SetEvent(kStrategyReader, kErrorBadAttribute, CErrorHandler::eError,
                                                   "required attribute 'minimum' not available");
                result = ReadRealAttribute(kStrategyReader, curveElement, kXML_maximum, maximum);
                if (result < 0)
                    return result;
                if (result > 0)
                    return mErrorHandler->SetEvent(kStrategyReader, kErrorBadAttribute, CErrorHandler::eError,
                                                   "required attribute 'maximum' not available");
                const char letter = series.empty() ? '\0' : series[0];
                // The attribute judged first, then the record's own text.
                const auto refused = [&](const std::string& judged) {
                    std::string message;
                    const int state = curve.GetErrorState(&message);
                    return mErrorHandler->SetFormattedEvent(
                        kStrategyReader, -704, CErrorHandler::eError,
                        "Error %d in loading CV Parameters from ink node %s:\n\t%s%s%s", state,
                        ink.toString().c_str(), judged.c_str(), judged.empty() ? "" : "\n\t", message.c_str());
                };
                curve.SetCorvaneParameters(letter, midpoint, minimum, maximum);
                if (!curve.IsValid())
                    return refused(JudgedAttribute(letter, midpoint, minimum, maximum));
                if (curveName == kXML_CVCurveAdv) {
                    double keep0 = 0.0, keep100 = 0.0;
                    int highlight = 0, shadow = 0;
                    if ((result = ReadRealAttribute(kStrategyReader, curveElement, kXML_keep0, keep0)) < 0 ||
                        (result = ReadIntAttribute(kStrategyReader, curveElement, kXML_shapeHL, highlight)) < 0 ||
                        (result = ReadRealAttribute(kStrategyReader, curveElement, kXML_keep100, keep100)) < 0 ||
                        (result = ReadIntAttribute(kStrategyReader, curveElement, kXML_shapeSH, shadow)) < 0)
                        return result;
                    if (!curve.SetCVAdvancedParameters(keep0, highlight, keep100, shadow))
                        return refused(
                            JudgedAttribute(letter, midpoint, minimum, maximum, &keep0, highlight, keep100, shadow));
                }
            }
            if (read.AddInk(ink, curve) < 0)
                return AppendContext(kStrategyReader, "Error in theCVStrategy.AddCorvaneNode()");
        }
    }
    strategy = read;
    return EventNumber();
}

} // namespace CorvaneCalculator
