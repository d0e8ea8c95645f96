// The setup and measurement blocks of the curve-set document: the loops over their elements.
// Reading and writing one setup or one measurement element is not available yet; a document that
// holds one, or a curve set that has one, fails with an Error event instead of losing it.
#include "CVCALC_CXmlParser.h"

#include <xercesc/dom/DOMElement.hpp>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {

const char* const kSetupVector = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoSetupVector";
const char* const kSetup = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoSetup";
const char* const kMeasVector = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoMeasVector";
const char* const kMeas = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoMeas";
const char* const kSetupWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamSetupVersionToXML";
const char* const kMeasWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamMeasurementVersionToXML";

// Not a number any other event uses: the block is there but cannot be handled by this build.
constexpr int kBlockNotSupported = -519;

} // namespace

int CVCALC_CXmlParser::fromXML_StreamXMLtoSetupVector(ELogic& logic)
{
    const std::vector<xercesc::DOMElement*> setups = GetElementsByName(mDocument, kXML_setup);
    if (setups.empty()) {
        logic = eLogicNone;
        return 0;
    }
    for (const xercesc::DOMElement* element : setups) {
        auto setup = std::make_unique<CVCALC_CSetup_i>(mErrorHandler, mInkList);
        if (fromXML_StreamXMLtoSetup(element, *setup) < 0)
            return AppendContext(kSetupVector, "Error in fromXML_StreamXMLtoSetupVector()");
        mCurveSet->GetHistory().AddSetup(setup.release());
    }
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoSetup(const xercesc::DOMElement* /*element*/, CVCALC_CSetup_i& /*setup*/)
{
    return mErrorHandler->SetEvent(kSetup, kBlockNotSupported, CErrorHandler::eError,
                                   "Setup elements cannot be read by this version");
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoMeasVector()
{
    for (const xercesc::DOMElement* element : GetElementsByName(mDocument, kXML_measurement)) {
        auto measurement = std::make_unique<CVCALC_CMeasurement_i>(
            mErrorHandler, CVCALC_TimeStamp(-1), eMeasurementTestChart, CVCALC_CCorvaneStrategy(mErrorHandler),
            nullptr, CVCALC_CCVCalcOptions());
        if (fromXML_StreamXMLtoMeas(element, *measurement) < 0)
            return AppendContext(kMeasVector, "Errort in fromXML_StreamXMLtoMeas()");
        mCurveSet->GetHistory().AddMeasurement(measurement.release());
    }
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoMeas(const xercesc::DOMElement* /*element*/,
                                               CVCALC_CMeasurement_i& /*measurement*/)
{
    return mErrorHandler->SetEvent(kMeas, kBlockNotSupported, CErrorHandler::eError,
                                   "Measurement elements cannot be read by this version");
}

int CVCALC_CXmlParser::toXML_StreamSetupVersionToXML(xercesc::DOMDocument* /*document*/,
                                                     xercesc::DOMElement* /*root*/, const CVCALC_CSetup_i& /*setup*/)
{
    return mErrorHandler->SetEvent(kSetupWriter, kBlockNotSupported, CErrorHandler::eError,
                                   "Setup elements cannot be written by this version");
}

int CVCALC_CXmlParser::toXML_StreamMeasurementVersionToXML(xercesc::DOMDocument* /*document*/,
                                                           xercesc::DOMElement* /*parent*/,
                                                           const CVCALC_CMeasurement_i& /*measurement*/)
{
    return mErrorHandler->SetEvent(kMeasWriter, kBlockNotSupported, CErrorHandler::eError,
                                   "Measurement elements cannot be written by this version");
}

} // namespace CorvaneCalculator
