// The measurement elements of the curve-set document: one measurement element per measurement
// version with its strategies, tone channels, gray balance and ink solids, written and read back.
#include "CVCALC_CXmlParser.h"
#include "CVCALC_CXmlParserHelpers.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CLab.h>
#include <NumberText/NumberText.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CHistory_element_i.h"
#include "CVCALC_CHistory_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

using namespace XmlParserHelpers;

namespace {

// The stored value of an absent maximum tone.
const double kAbsentMaximum = -1.0;

const char* const kMeasVector = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoMeasVector";
const char* const kMeas = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoMeas";
const char* const kMeasAttributes = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_GetMeasAttributes";
const char* const kToneMeasurementChannel =
    "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoToneMeasurementChannel";
const char* const kGrayBalance = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoGrayBalanceMeasurement";
const char* const kInkSolids = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoInkSolidsMeasurement";
const char* const kMeasWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamMeasurementVersionToXML";

CVCALC_CColorSample LabOnly(const CVCALC_CLab& lab)
{
    CVCALC_CColorSample sample;
    sample.setSampleWithNoPaperInfo(lab, lab.toXYZ(), -1, nullptr, false, 1);
    return sample;
}

} // namespace

// ---- Writer ------------------------------------------------------------------------------------------

int CVCALC_CXmlParser::toXML_StreamMeasurementVersionToXML(xercesc::DOMDocument* document,
                                                           xercesc::DOMElement* parent,
                                                           const CVCALC_CMeasurement_i& measurement)
{
    const EMeasurementType type = measurement.GetMeasurementType();
    const int typeIndex = type >= 0 && type < 3 ? static_cast<int>(type) : 0;
    const CVCALC_CSetup_i* setup = static_cast<const CVCALC_CSetup_i*>(measurement.GetSetup());
    if (!setup)
        return mErrorHandler->SetEvent(kMeasWriter, -410, CErrorHandler::eError, "No setup");
    const std::string measText = IdText(measurement.GetID());
    // The setup reference is an XML IDREF: it must name a setup block of this document.
    if (!mWrittenSetups.count(setup->GetID().count()))
        return mErrorHandler->SetFormattedEvent(kMeasWriter, -410, CErrorHandler::eError,
                                                "Measurement %s refers to setup %s, which is not stored",
                                                measText.c_str(), IdText(setup->GetID()).c_str());
    // The document type wants at least one tone channel per measurement.
    std::vector<std::string> channels;
    for (const std::string& id : setup->GetToneSetupChannelIDs()) {
        const CVCALC_CToneChannelMeasurement_i* tone = measurement.GetToneChannelMeasurement(id);
        if (tone && tone->IsComplete())
            channels.push_back(id);
    }
    if (channels.empty())
        return mErrorHandler->SetFormattedEvent(kMeasWriter, -407, CErrorHandler::eError,
                                                "Measurement %s has no complete tone channel and cannot be stored",
                                                measText.c_str());

    xercesc::DOMElement* element = document->createElement(X(ToUTF16Text(kXML_measurement)));
    SetAttribute(element, kXML_type, kMeasurementTypeNames[typeIndex]);
    SetAttribute(element, kXML_measVersion, measText);
    SetAttribute(element, kXML_setupVersion, IdText(setup->GetID()));
    std::string user, description;
    measurement.GetUserInfo(user, description);
    SetAttribute(element, kXML_user, user);
    SetAttribute(element, kXML_description, description);
    parent->appendChild(element);

    int r = toXML_StreamCorvaneStrategyToXML(document, element, measurement.GetUsedCorvaneStrategy().GetImplementation(),
                                             kXML_usedCorvaneCurves);
    if (r == 0)
        r = toXML_StreamCorvaneStrategyToXML(document, element,
                                             measurement.GetAdjustmentCorvaneStrategy().GetImplementation(),
                                             kXML_adjustmentCorvaneCurves);
    if (r != 0) {
        brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamCorvaneStrategyToXML()\n", kMeasWriter);
        return r;
    }

    for (const std::string& id : channels) {
        xercesc::DOMElement* channel = Append(document, element, kXML_toneMeasurementChannel);
        SetAttribute(channel, kXML_name, ChannelNameToXml(id));
        double paper = 0.0, solid = 0.0, maximum = 0.0, maximumTone = 0.0;
        CVCALC_ToneRecords records;
        r = measurement.GetToneMeasurements(id, paper, solid, maximum, maximumTone, records);
        if (r != 0) {
            brimtalDiagnostic(mErrorHandler, "%s: Error in theMeasurement_i.GetToneMeasurements()\n",
                              kMeasWriter);
            return r;
        }
        xercesc::DOMElement* paperSolid = Append(document, channel, kXML_measuredPaperSolid);
        SetAttribute(paperSolid, kXML_paper, Fixed5(paper));
        SetAttribute(paperSolid, kXML_solid, Fixed5(solid));
        SetAttribute(paperSolid, kXML_maxvalue, Fixed5(maximum));
        SetAttribute(paperSolid, kXML_maxtone, Fixed5(maximumTone));
        const bool testChart = type == eMeasurementTestChart;
        for (const SarnithPoint& record : records) {
            xercesc::DOMElement* patch = Append(
                document, channel, testChart ? kXML_tonePatch_testChartMeasurement : kXML_tonePatch_controlStripMeasurement);
            SetAttribute(patch, kXML_targetDotArea, Fixed5(record.x));
            SetAttribute(patch, testChart ? kXML_searchedDotArea : kXML_actualValue, Fixed5(record.y));
        }
    }

    xercesc::DOMElement* gray = Append(document, element, kXML_grayBalance);
    CVCALC_CColorSample paper, solid;
    CVCALC_GrayMeasurementMap grays;
    if (measurement.GetGrayMeasurements(paper, solid, grays) < 0)
        return AppendContext(kMeasWriter, "Error in theMeasurement_i.GetGrayMeasurements()");
    std::vector<CVCALC_CColorSample> solids;
    if (measurement.GetMeasuredSolids(solids) < 0)
        return AppendContext(kMeasWriter, "Error in theMeasurement_i.GetMeasuredSolids()");
    SetSampleAttributes(Append(document, gray, kXML_paperLab), kXML_Lab, kXML_XYZ, kXML_Density, paper, 10);
    SetSampleAttributes(Append(document, gray, kXML_solidLab), kXML_Lab, kXML_XYZ, kXML_Density, solid, 0);

    if (measurement.IsGrayMeasurementComplete()) {
        if (type == eMeasurementTestChart) {
            for (const auto& entry : grays) {
                const double tint = entry.first;
                xercesc::DOMElement* patch = Append(document, gray, kXML_grayPatch_testChartMeasurement);
                SetAttribute(patch, kXML_grayTone, Fixed5(tint));
                SetAttribute(patch, kXML_searchedGrayComposition, entry.second.first.toString(0));
                // The search is a by-product: samples it cannot use leave no event behind.
                CVCALC_CColorComposition searched(3);
                const CErrorHandler beforeSearch(*mErrorHandler);
                if (measurement.SearchGrayCompositionFromSamples(tint, searched, 1, 1.0) == 0)
                    SetAttribute(patch, kXML_searchedGrayCompositionFromSamples, searched.toString(0));
                else
                    *mErrorHandler = beforeSearch;
                std::vector<CVCALC_CColorComposition> compositions;
                std::vector<CVCALC_CLab> labs;
                r = measurement.GetSampleMeasurementsForGrayTint(tint, compositions, labs);
                if (r != 0) {
                    brimtalDiagnostic(mErrorHandler,
                                      "%s: Error %d in theMeasurement_i.GetGrayMeasurement()."
                                      "GetSampleMeasurementsForGrayTint().\n",
                                      kMeasWriter, r);
                    return r;
                }
                for (size_t i = 0; i < compositions.size() && i < labs.size(); ++i) {
                    xercesc::DOMElement* sample = Append(document, patch, kXML_measurementSample);
                    SetAttribute(sample, kXML_sampleComposition, compositions[i].toString(0));
                    SetSampleAttributes(sample, kXML_sampleLab, kXML_sampleXYZ, kXML_sampleDensity, LabOnly(labs[i]), 0);
                }
            }
        } else {
            for (const CVCALC_CColorSample& sample : solids)
                SetSampleAttributes(Append(document, gray, kXML_grayPatch_SolidMeasurement), kXML_Lab, kXML_XYZ,
                                    kXML_Density, sample, 0);
            for (const auto& entry : grays) {
                xercesc::DOMElement* patch = Append(document, gray, kXML_grayPatch_controlStripMeasurement);
                SetAttribute(patch, kXML_grayTone, Fixed5(entry.first));
                SetSampleAttributes(patch, kXML_grayActualLab, kXML_grayActualXYZ, kXML_grayActualDensity,
                                    entry.second.second, 0);
            }
            for (const auto& entry : measurement.GetGraySampleMap()) {
                xercesc::DOMElement* patch = Append(document, gray, kXML_grayPatch_grayFinderMeasurement);
                SetAttribute(patch, kXML_sampleComposition, entry.first.toString(0));
                SetAttribute(patch, kXML_sampleLab, entry.second.toString());
            }
        }
    }

    xercesc::DOMElement* inkSolids = Append(document, element, kXML_inkSolidsMeasurements);
    for (const auto& entry : measurement.GetInkSolidsMeasurements()) {
        xercesc::DOMElement* ink = toXML_StreamInkToXML(document, inkSolids, kXML_inkOfSolid, entry.first);
        if (!ink) {
            brimtalDiagnostic(mErrorHandler, "%s: Error in toXML_StreamInkToXML()\n", kMeasWriter);
            return -1;
        }
        xercesc::DOMElement* sample = Append(document, ink, kXML_inkSolidSample);
        SetAttribute(sample, kXML_Lab, entry.second.getLab().toString());
        SetAttribute(sample, kXML_Density, entry.second.getDensityString(10));
        SetAttribute(sample, kXML_DensityFilter, entry.second.getDensityFilterString(1));
    }
    return 0;
}

// ---- Readers -----------------------------------------------------------------------------------------

int CVCALC_CXmlParser::fromXML_StreamXMLtoMeasVector()
{
    const std::vector<xercesc::DOMElement*> elements = GetElementsByName(mDocument, kXML_measurement);
    CVCALC_CHistory_i& history = mCurveSet->GetHistory();
    for (const xercesc::DOMElement* element : elements) {
        // Owned here until the history takes it, so that a failure or a refused one frees it.
        auto measurement = std::make_unique<CVCALC_CMeasurement_i>(
            mErrorHandler, CVCALC_TimeStamp(-1), eMeasurementTestChart, CVCALC_CCorvaneStrategy(mErrorHandler),
            nullptr, CVCALC_CCVCalcOptions());
        if (fromXML_StreamXMLtoMeas(element, *measurement) < 0)
            return AppendContext(kMeasVector, "Errort in fromXML_StreamXMLtoMeas()");
        // The calculation runs again with the options of the measurement's record when its
        // results are first asked for.
        CVCALC_CCVCalcOptions options;
        const unsigned int count = history.GetNumRecords();
        for (unsigned int i = 0; i < count; ++i) {
            const CVCALC_CHistory_element* record = history.GetRecord(i);
            if (record->GetActionType() == CVCALC_CHistory_element_i::eMeasurement &&
                record->GetMeasurementID() == measurement->GetID())
                options = record->GetCalcOptions();
        }
        measurement->RecalculateWhenAsked(options);
        if (history.AddMeasurement(measurement.get()) == 0)
            measurement.release();
    }
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_GetMeasAttributes(const xercesc::DOMElement* element, EMeasurementType& type,
                                                 long long& id, long long& setupID, std::string& user,
                                                 std::string& description)
{
    const xercesc::DOMNamedNodeMap* attributes = element ? element->getAttributes() : nullptr;
    if (!attributes || attributes->getLength() == 0)
        return mErrorHandler->SetEvent(kMeasAttributes, kBadAttribute, CErrorHandler::eError,
                                       "Measurement node empty or no attributes");
    bool found = false;
    const std::string typeText = GetAttributeText(element, kXML_type, found);
    if (!found)
        return mErrorHandler->SetEvent(kMeasAttributes, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'type' not available");
    int index = -1;
    for (int i = 0; i < 3 && index < 0; ++i)
        if (typeText == kMeasurementTypeNames[i])
            index = i;
    if (index < 0)
        return mErrorHandler->SetFormattedEvent(kMeasAttributes, -702, CErrorHandler::eError,
                                                "Invalid measurement type %s", typeText.c_str());
    type = static_cast<EMeasurementType>(index);
    int r = ReadIdAttribute(kMeasAttributes, element, kXML_measVersion, id);
    if (r < 0)
        return r;
    if (r > 0)
        return mErrorHandler->SetEvent(kMeasAttributes, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'measVersion' not available");
    r = ReadIdAttribute(kMeasAttributes, element, kXML_setupVersion, setupID);
    if (r < 0)
        return r;
    if (r > 0)
        return mErrorHandler->SetEvent(kMeasAttributes, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'setupVersion' not available");
    user = GetAttributeText(element, kXML_user, found);
    description = GetAttributeText(element, kXML_description, found);
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoMeas(const xercesc::DOMElement* element, CVCALC_CMeasurement_i& measurement)
{
    EMeasurementType type = eMeasurementTestChart;
    long long id = 0, setupID = 0;
    std::string user, description;
    if (fromXML_GetMeasAttributes(element, type, id, setupID, user, description) < 0)
        return AppendContext(kMeas, "Errort in fromXML_GetMeasAttributes()");

    CVCALC_CHistory_element_i lookup(*mErrorHandler);
    lookup.SetSetupID(CVCALC_TimeStamp(setupID));
    CVCALC_CSetup_i* setup = mCurveSet->GetHistory().GetSetup_i(lookup);
    if (!setup)
        return mErrorHandler->SetFormattedEvent(kMeas, -703, CErrorHandler::eError,
                                                "Connected Setup ID (%d) not found in setup list",
                                                static_cast<int>(static_cast<unsigned long long>(setupID) & 0xFFFFFFFFu));

    CVCALC_CCorvaneStrategy_i used(mErrorHandler);
    const xercesc::DOMElement* adjustmentElement = nullptr;
    bool usedRead = false;
    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_usedCorvaneCurves && !usedRead) {
            usedRead = true;
            if (fromXML_StreamXMLtoCorvaneStrategy(child, used) < 0)
                return AppendContext(kMeas, "Errort in fromXML_StreamXMLtoCorvaneStrategy()");
        } else if (name == kXML_adjustmentCorvaneCurves && !adjustmentElement) {
            adjustmentElement = child;
        }
    }
    if (measurement.InitMeasurement(CVCALC_TimeStamp(id), type, CVCALC_CCorvaneStrategy(used), setup) < 0)
        return AppendContext(kMeas, "Errort in inoutMeasurement.InitMeasurement()");
    measurement.SetUserInfo(user, description);

    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_toneMeasurementChannel) {
            if (fromXML_StreamXMLtoToneMeasurementChannel(child, measurement) < 0)
                return AppendContext(kMeas, "Errort in fromXML_StreamXMLtoToneMeasurementChannel()");
        } else if (name == kXML_grayBalance) {
            fromXML_StreamXMLtoGrayBalanceMeasurement(child, measurement);
        } else if (name == kXML_inkSolidsMeasurements) {
            fromXML_StreamXMLtoInkSolidsMeasurement(child, measurement);
        }
    }

    if (adjustmentElement) {
        CVCALC_CCorvaneStrategy_i adjustment(mErrorHandler);
        if (fromXML_StreamXMLtoCorvaneStrategy(adjustmentElement, adjustment) < 0)
            return AppendContext(kMeas, "Errort in fromXML_StreamXMLtoCorvaneStrategy()");
        measurement.ChangeAdjustmentCorvaneStrategy(CVCALC_CCorvaneStrategy(adjustment));
    }
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoToneMeasurementChannel(const xercesc::DOMElement* element,
                                                                 CVCALC_CMeasurement_i& measurement)
{
    bool found = false;
    const std::string channelID = ChannelNameFromXml(GetAttributeText(element, kXML_name, found));
    if (!found)
        return mErrorHandler->SetEvent(kToneMeasurementChannel, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'name' not available");
    double paper = -1.0, solid = -1.0, maximum = -1.0, maximumTone = -1.0;
    std::vector<SarnithPoint> patches;
    std::vector<std::string> patchElements; // the element of each patch, for a refusal
    const EMeasurementType type = measurement.GetMeasurementType();

    const auto required = [&](const xercesc::DOMElement* e, const char* attribute, double& value) {
        const int r = std::strcmp(attribute, kXML_targetDotArea) == 0
                          ? ReadToneAttribute(kToneMeasurementChannel, e, attribute, value)
                          : ReadRealAttribute(kToneMeasurementChannel, e, attribute, value);
        if (r > 0)
            return mErrorHandler->SetFormattedEvent(kToneMeasurementChannel, kBadAttribute,
                                                    CErrorHandler::eError,
                                                    "required attribute '%s' not available", attribute);
        return r;
    };

    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_measuredPaperSolid) {
            double p = -1.0, s = -1.0, m = -1.0, t = -1.0;
            if (required(child, kXML_paper, p) < 0 || required(child, kXML_solid, s) < 0 ||
                ReadRealAttribute(kToneMeasurementChannel, child, kXML_maxvalue, m) < 0 ||
                ReadToneAttribute(kToneMeasurementChannel, child, kXML_maxtone, t, &kAbsentMaximum) < 0)
                return EventNumber();
            paper = p;
            solid = s;
            maximum = m;
            maximumTone = t;
        } else if (name == kXML_tonePatch_testChartMeasurement || name == kXML_tonePatch_controlStripMeasurement) {
            const bool testChart = name == kXML_tonePatch_testChartMeasurement;
            if (testChart != (type == eMeasurementTestChart))
                return mErrorHandler->SetFormattedEvent(
                    kToneMeasurementChannel, -705, CErrorHandler::eError,
                    "Measurement type node (%s) does not correspond with measurement attribute",
                    name.c_str());
            double tone = 0.0, value = 0.0;
            if (required(child, kXML_targetDotArea, tone) < 0 ||
                required(child, testChart ? kXML_searchedDotArea : kXML_actualValue, value) < 0)
                return EventNumber();
            patches.emplace_back(tone, value, 0.0);
            patchElements.push_back(name);
        }
    }
    if (measurement.SetToneMeasuredPaperAndSolidValue(channelID, paper, solid, maximum, maximumTone) < 0)
        return AppendContext(kToneMeasurementChannel,
                             "Error in inoutMeasurement.SetToneMeasuredPaperAndSolidValue()");
    // A patch the setter would leave out in silence is refused, as the setter checks it.
    CVCALC_CToneChannelMeasurement_i::ERecordPart part = CVCALC_CToneChannelMeasurement_i::kRecordTaken;
    double top = 0.0;
    const int refused = measurement.FirstRefusedToneRecord(channelID, patches, part, top);
    if (refused >= 0) {
        const std::string& patch = patchElements[static_cast<std::size_t>(refused)];
        if (part == CVCALC_CToneChannelMeasurement_i::kRecordTone)
            return mErrorHandler->SetFormattedEvent(
                kToneMeasurementChannel, kBadAttribute, CErrorHandler::eError,
                "attribute '%s' of element '%s' holds the tone %g, which no measured patch has (0 and 1 are "
                "the paper and the solid)",
                kXML_targetDotArea, patch.c_str(), patches[static_cast<std::size_t>(refused)].x);
        return mErrorHandler->SetFormattedEvent(
            kToneMeasurementChannel, kBadAttribute, CErrorHandler::eError,
            "attribute '%s' of element '%s' holds %g, outside the values the channel takes (above -1, at "
            "most %g)",
            patch == kXML_tonePatch_testChartMeasurement ? kXML_searchedDotArea : kXML_actualValue,
            patch.c_str(), patches[static_cast<std::size_t>(refused)].y, top);
    }
    if (measurement.SetToneMeasuredValues(channelID, patches) < 0)
        return AppendContext(kToneMeasurementChannel, "Error in inoutMeasurement.SetToneMeasuredValues()");
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoGrayBalanceMeasurement(const xercesc::DOMElement* element,
                                                                 CVCALC_CMeasurement_i& measurement)
{
    const EMeasurementType type = measurement.GetMeasurementType();
    CVCALC_CColorSample paper, solid;
    std::vector<CVCALC_CColorSample> solids;
    std::vector<double> tints;
    std::vector<CVCALC_CColorComposition> compositions;
    std::vector<CVCALC_CColorSample> samples;
    CVCALC_GrayFinderPatches finder;

    const auto requiredTone = [&](const xercesc::DOMElement* e, double& tone) {
        const int r = ReadRealAttribute(kGrayBalance, e, kXML_grayTone, tone);
        if (r > 0)
            return mErrorHandler->SetEvent(kGrayBalance, kBadAttribute, CErrorHandler::eError,
                                           "required attribute 'grayTone' not available");
        return r;
    };

    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_paperLab || name == kXML_solidLab) {
            if (ReadSample(3, child, kXML_Lab, kXML_XYZ, kXML_Density, name == kXML_paperLab ? paper : solid) < 0)
                return AppendContext(kGrayBalance, "Error in ReadSample(theGrayMeasurement)");
        } else if (name == kXML_grayPatch_SolidMeasurement) {
            CVCALC_CColorSample sample;
            if (ReadSample(3, child, kXML_Lab, kXML_XYZ, kXML_Density, sample) < 0)
                return AppendContext(kGrayBalance, "Error in ReadSample(Gray Solid)");
            solids.push_back(sample);
        } else if (name == kXML_grayPatch_testChartMeasurement) {
            if (type != eMeasurementTestChart)
                return mErrorHandler->SetFormattedEvent(
                    kGrayBalance, 0, CErrorHandler::eError,
                    "Measurement type node (%s) does not correspond with measurement attribute", name.c_str());
            double tint = 0.0;
            if (requiredTone(child, tint) < 0)
                return EventNumber();
            CVCALC_CColorComposition searched;
            int r = ReadCompositionAttribute(kGrayBalance, child, kXML_searchedGrayComposition, searched);
            if (r < 0)
                return r;
            if (r > 0)
                return mErrorHandler->SetEvent(kGrayBalance, kBadAttribute, CErrorHandler::eError,
                                               "required attribute 'searchedGrayComposition' not available");
            tints.push_back(tint);
            compositions.push_back(searched);
            std::vector<CVCALC_CColorComposition> sampleCompositions;
            std::vector<CVCALC_CLab> labs;
            for (const xercesc::DOMElement* sample = GetFirstElementChild(child); sample;
                 sample = GetNextElementSibling(sample)) {
                if (GetNodeName(sample) != kXML_measurementSample)
                    continue;
                CVCALC_CColorComposition composition;
                r = ReadCompositionAttribute(kGrayBalance, sample, kXML_sampleComposition, composition);
                if (r < 0)
                    return r;
                if (r > 0)
                    return mErrorHandler->SetEvent(kGrayBalance, kBadAttribute, CErrorHandler::eError,
                                                   "required attribute 'sampleComposition' not available");
                CVCALC_CColorSample read;
                if (ReadSample(3, sample, kXML_sampleLab, kXML_sampleXYZ, kXML_sampleDensity, read) < 0)
                    return AppendContext(kGrayBalance, "Error in ReadSample(sampleLab)");
                sampleCompositions.push_back(composition);
                labs.push_back(read.getLab());
            }
            if (measurement.GetGrayMeasurement().SetSamplesForGrayTint(tint, sampleCompositions, labs) < 0)
                return mErrorHandler->AppendFormattedEvent(
                    kGrayBalance, 0, CErrorHandler::eInfo, false,
                    "Error in inoutMeasurement.GetGrayMeasurement().SetSamplesForGrayTint(%.1f%%)", tint * 100.0);
        } else if (name == kXML_grayPatch_controlStripMeasurement) {
            if (type == eMeasurementTestChart)
                return mErrorHandler->SetFormattedEvent(
                    kGrayBalance, kBadAttribute, CErrorHandler::eError,
                    "Measurement type node (%s) does not correspond with measurement attribute", name.c_str());
            double tint = 0.0;
            if (requiredTone(child, tint) < 0)
                return EventNumber();
            CVCALC_CColorSample sample;
            if (ReadSample(3, child, kXML_grayActualLab, kXML_grayActualXYZ, kXML_grayActualDensity, sample) < 0)
                return AppendContext(kGrayBalance, "Error in ReadSample(grayActualLab)");
            tints.push_back(tint);
            samples.push_back(sample);
        } else if (name == kXML_grayPatch_grayFinderMeasurement) {
            CVCALC_CColorComposition composition;
            int r = ReadCompositionAttribute(kGrayBalance, child, kXML_sampleComposition, composition);
            if (r < 0)
                return r;
            if (r > 0)
                return mErrorHandler->SetEvent(kGrayBalance, kBadAttribute, CErrorHandler::eError,
                                               "required attribute 'sampleComposition' for GrayFinder not available");
            CVCALC_CLab lab;
            r = ReadLabAttribute(kGrayBalance, child, kXML_sampleLab, lab);
            if (r < 0)
                return r;
            if (r > 0)
                return mErrorHandler->SetEvent(kGrayBalance, kBadAttribute, CErrorHandler::eError,
                                               "Required attribute 'sampleLab' for GrayFinder not available");
            finder.emplace(composition, lab);
        }
    }

    if (measurement.SetGrayMeasuredPaperAndSolidValue(paper, solid) < 0)
        return AppendContext(kGrayBalance, "inoutMeasurement.SetGrayMeasuredPaperAndSolidValue()");
    if (type == eMeasurementTestChart) {
        if (measurement.SetGrayMeasuredCompositions(tints, compositions) < 0)
            return AppendContext(kGrayBalance, "inoutMeasurement.SetGrayMeasuredCompositions()");
    } else {
        if (measurement.SetGrayMeasuredValues(tints, samples) < 0)
            return AppendContext(kGrayBalance, "inoutMeasurement.SetGrayMeasuredValues()");
        if (measurement.setGrayFinderMeasurements(finder) < 0)
            return AppendContext(kGrayBalance, "inoutMeasurement.setGrayFinderMeasurements()");
    }
    if (measurement.SetMeasuredSolids(solids) < 0)
        return AppendContext(kGrayBalance, "inoutMeasurement.SetMeasuredSolids()");
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoInkSolidsMeasurement(const xercesc::DOMElement* element,
                                                               CVCALC_CMeasurement_i& measurement)
{
    CVCALC_InkSamples samples;
    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        if (GetNodeName(child) != kXML_inkOfSolid)
            continue;
        CVCALC_CInk ink;
        int r = fromXML_GetInkFromInkNodeAttributes(child, ink);
        if (r < 0)
            return AppendContext(kInkSolids, "Error in fromXML_GetInkFromInkNodeAttributes()");
        CVCALC_CColorSample sample;
        const xercesc::DOMElement* first = GetFirstElementChild(child);
        if (first && GetNodeName(first) == kXML_inkSolidSample) {
            r = ReadSample(3, first, kXML_Lab, kXML_XYZ, kXML_Density, sample);
            if (r < 0)
                return AppendContext(kInkSolids, "Error in ReadSample(theGrayMeasurement)");
        }
        samples.emplace(ink, sample);
    }
    if (measurement.SetInkSolidsMeasurements(samples) < 0)
        return AppendContext(kInkSolids, "inoutMeasurement.SetInkSolidsMeasurements()");
    return 0;
}

} // namespace CorvaneCalculator
