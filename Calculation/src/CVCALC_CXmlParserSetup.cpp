// The setup elements of the curve-set document: one setup element per setup version with its tone
// channels and its gray balance setup, written and read back.
#include "CVCALC_CXmlParser.h"
#include "CVCALC_CXmlParserHelpers.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CGray_element.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/CVCALC_CScreenInfo.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <NumberText/NumberText.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CGraySetup_i.h"
#include "CVCALC_CHistory_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CTargetCurve.h"
#include "CVCALC_CToneSetupChannel_i.h"

namespace CorvaneCalculator {

using namespace XmlParserHelpers;

namespace {

const char* const kSetupWriter = "CorvaneCalculator::CVCALC_CXmlParser::toXML_StreamSetupVersionToXML";
const char* const kSetupVector = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoSetupVector";
const char* const kSetup = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoSetup";
const char* const kSetupAttributes = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_GetSetupAttributes";
const char* const kToneSetupChannel =
    "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoToneSetupMeasurementChannel";
const char* const kGraySetup = "CorvaneCalculator::CVCALC_CXmlParser::fromXML_StreamXMLtoGrayBalanceSetup";

bool HasAttributes(const xercesc::DOMElement* element)
{
    const xercesc::DOMNamedNodeMap* attributes = element ? element->getAttributes() : nullptr;
    return attributes && attributes->getLength() > 0;
}

// The values of one tone channel that are applied after the whole setup element was read.
struct ChannelTarget {
    int type = CVCALC_CTargetCurve::eUserDefined;
    std::string name;
    CVCALC_TargetCurveSettings settings;
    CVCALC_CScreenInfo screen;
};

} // namespace

// ---- Writer ------------------------------------------------------------------------------------------

int CVCALC_CXmlParser::toXML_StreamSetupVersionToXML(xercesc::DOMDocument* document, xercesc::DOMElement* root,
                                                     const CVCALC_CSetup_i& setup)
{
    xercesc::DOMElement* element = document->createElement(X(ToUTF16Text(kXML_setup)));
    SetAttribute(element, kXML_setupVersion, NumberText::format("d%lld", static_cast<long long>(setup.GetID().count())));
    const int logic = setup.GetLogic();
    SetAttribute(element, kXML_logic, kLogicNames[logic >= 0 && logic < 3 ? logic : 0]);
    const std::string profileName = setup.GetTargetProfileName();
    if (!profileName.empty())
        SetAttribute(element, kXML_targetProfile, profileName);
    std::string user, description;
    setup.GetUserInfo(user, description);
    SetAttribute(element, kXML_user, user);
    SetAttribute(element, kXML_description, description);
    root->appendChild(element);

    for (const std::string& id : setup.GetToneSetupChannelIDs()) {
        xercesc::DOMElement* channelElement = Append(document, element, kXML_toneMeasurementChannelSetup);
        SetAttribute(channelElement, kXML_name, ChannelNameToXml(id));
        // Asking for desired values refreshes the channel's cached ones from its target curve;
        // the stored values stay as they are.
        CVCALC_CToneSetupChannel_i& channel = const_cast<CVCALC_CToneSetupChannel_i&>(*setup.GetToneSetupChannel_i(id));

        xercesc::DOMElement* type = Append(document, channelElement, kXML_toneMeasurementType);
        const int metric = channel.GetMetric();
        SetAttribute(type, kXML_name, kToneMetricKeys[metric >= 0 && metric < eMetricCount ? metric : 1]);
        double minimum = 0.0, maximum = 0.0;
        int decimals = 0;
        SetAttribute(type, kXML_measurementCondition,
                     channel.GetMetricDescription(channel.GetMetric(), minimum, maximum, decimals));

        int targetType = 0;
        std::string targetName;
        CVCALC_TargetCurveSettings settings;
        channel.GetTargetCurve(targetType, targetName, settings);
        xercesc::DOMElement* refCurve = document->createElement(X(ToUTF16Text(kXML_refCurve)));
        SetAttribute(refCurve, kXML_smoothingFactor, FormatShortReal(settings.smoothingFactor));
        SetAttribute(refCurve, kXML_transitionX, FormatShortReal(settings.transitionX));
        SetAttribute(refCurve, kXML_transitionY, FormatShortReal(settings.transitionY));
        channelElement->appendChild(refCurve);
        if (targetType == CVCALC_CTargetCurve::eDGCFile) {
            SetAttribute(Append(document, refCurve, kXML_dgc), kXML_fileName, targetName);
        } else {
            const std::string key = channel.GetTargetCurveObject().GetTargetCurveTypeString(true);
            Append(document, refCurve, key.c_str());
        }

        const CVCALC_CScreenInfo& screen = channel.GetScreenInfo();
        if (!screen.screenName.empty()) {
            xercesc::DOMElement* info = Append(document, channelElement, kXML_screenInfo);
            SetAttribute(info, kXML_screenName, screen.screenName);
            SetAttribute(info, kXML_angle, FormatShortReal(screen.angle));
            SetAttribute(info, kXML_ruling, FormatShortReal(screen.ruling));
            SetAttribute(info, kXML_FMDotPixels, NumberText::format("%d", screen.FMDotPixels));
            SetAttribute(info, kXML_FMTransitionGrayLevel, FormatShortReal(screen.FMTransitionGrayLevel));
            SetAttribute(info, kXML_usesSurfaceScreening, screen.usesSurfaceScreening ? "true" : "false");
        }

        double paper = 0.0, solid = 0.0;
        if (channel.GetPaperAndSolidValues(paper, solid) < 0)
            return AppendContext(kSetupWriter, "Error in theToneSetupChannel.GetPaperAndSolidValues()");
        xercesc::DOMElement* paperSolid = Append(document, channelElement, kXML_desiredPaperSolid);
        SetAttribute(paperSolid, kXML_paper, Fixed5(paper));
        SetAttribute(paperSolid, kXML_solid, Fixed5(solid));

        const std::pair<const char*, EMeasurementType> kinds[] = {
            {kXML_toneTestChartPatches, eMeasurementTestChart},
            {kXML_toneControlStripPatches, eMeasurementControlStrip}};
        for (const auto& kind : kinds) {
            xercesc::DOMElement* patches = Append(document, channelElement, kind.first);
            std::vector<CVCALC_TonePatch> values;
            const int r = channel.GetToneDesiredValues(kind.second, paper, solid, values);
            if (r < 0) {
                if (!mErrorHandler->hasEvent())
                    mErrorHandler->SetEvent(kSetupWriter, r, CErrorHandler::eError,
                                            "Error in theToneSetupChannel.GetToneDesiredValues()");
                return AppendContext(kSetupWriter, "Error in theToneSetupChannel.GetToneDesiredValues()");
            }
            for (const CVCALC_TonePatch& value : values) {
                xercesc::DOMElement* patch = Append(document, patches, kXML_tonePatch);
                SetAttribute(patch, kXML_targetDotArea, Fixed5(value.x));
                SetAttribute(patch, kXML_desiredValue, Fixed5(value.y));
            }
        }
    }

    const CVCALC_CGraySetup_i& graySetup = setup.GetGraySetup_i();
    std::vector<CVCALC_CInk> grayInks;
    int grayKind = 0;
    std::string grayFile, condition, standard, paperType;
    graySetup.GetGrayTargetInfo(grayInks, grayKind, grayFile, condition, standard, paperType);
    xercesc::DOMElement* gray = Append(document, element, kXML_grayBalanceSetup);

    xercesc::DOMElement* grayType = Append(document, gray, kXML_grayMeasurementType);
    SetAttribute(grayType, kXML_name, kXML_Lab);
    SetAttribute(grayType, kXML_measurementCondition, condition);
    SetAttribute(grayType, kXML_printingStandard, standard);
    SetAttribute(grayType, kXML_paperType, paperType);

    xercesc::DOMElement* inks = Append(document, gray, kXML_grayChannelInks);
    for (const CVCALC_CInk& ink : grayInks)
        toXML_StreamInkToXML(document, inks, kXML_grayInk, ink);

    xercesc::DOMElement* target = Append(document, gray, kXML_grayTarget);
    xercesc::DOMElement* kindElement =
        Append(document, target, kGrayTargetKindNames[grayKind >= 0 && grayKind < 5 ? grayKind : 0]);
    if (grayKind == CVCALC_CGrayTarget_i::kGray_Preset)
        SetAttribute(kindElement, kXML_fileName, grayFile);

    CVCALC_CColorSample paperSample, solidSample;
    if (graySetup.GetPaperSolid(paperSample, solidSample) < 0)
        return AppendContext(kSetupWriter, "Error in theGraySetup.GetPaperSolid()");
    SetSampleAttributes(Append(document, gray, kXML_desiredPaperLAB), kXML_Lab, kXML_XYZ, kXML_Density, paperSample, 0);
    SetSampleAttributes(Append(document, gray, kXML_desiredSolidLAB), kXML_Lab, kXML_XYZ, kXML_Density, solidSample, 0);

    std::vector<CVCALC_CColorSample> solids;
    if (graySetup.GetSolidsGreyInks(solids) < 0)
        return AppendContext(kSetupWriter, "Error in theGraySetup.GetSolidsGreyInks()");
    xercesc::DOMElement* profileSolids = Append(document, gray, kXML_profile_solids);
    for (size_t i = 0; i < solids.size(); ++i) {
        std::vector<double> components(solids.size(), 0.0);
        components[i] = 1.0;
        xercesc::DOMElement* patch = Append(document, profileSolids, kXML_profilePatch);
        SetAttribute(patch, kXML_composition, CVCALC_CColorComposition(components).toString(0));
        SetSampleAttributes(patch, kXML_Lab, kXML_XYZ, kXML_Density, solids[i], 0);
    }

    const CVCALC_CProfile_i& grayProfile = graySetup.mGrayTarget.GetCMYProfile();
    xercesc::DOMElement* profile = Append(document, gray, kXML_profile);
    const int elements = static_cast<int>(grayProfile.mProfilePatches.size());
    for (int i = 0; i < elements; ++i) {
        CVCALC_CColorComposition composition(3);
        CVCALC_CColorSample sample;
        if (grayProfile.GetProfileElement(i, composition, sample) < 0)
            return AppendContext(kSetupWriter, "Error in theGrayProfile.GetProfileElement()");
        xercesc::DOMElement* patch = Append(document, profile, kXML_profilePatch);
        SetAttribute(patch, kXML_composition, composition.toString(0));
        SetSampleAttributes(patch, kXML_Lab, kXML_XYZ, kXML_Density, sample, 0);
    }

    const std::pair<const char*, EMeasurementType> grayKinds[] = {
        {kXML_grayTestChartPatches, eMeasurementTestChart}, {kXML_grayControlStripPatches, eMeasurementControlStrip}};
    for (const auto& kind : grayKinds) {
        CVCALC_GrayDesiredValues values;
        if (graySetup.GetGrayDesiredValues(1.0, kind.second, values) < 0)
            return AppendContext(kSetupWriter, kind.second == eMeasurementTestChart
                                                   ? "Error in theGraySetup.GetGrayDesiredValues(kMeasType_TestChart)"
                                                   : "Error in theGraySetup.GetGrayDesiredValues(kMeasType_ControlStrip)");
        xercesc::DOMElement* patches = Append(document, gray, kind.first);
        for (const auto& value : values) {
            xercesc::DOMElement* patch = Append(document, patches, kXML_grayPatch);
            SetAttribute(patch, kXML_grayTone, Fixed5(value.first.getGrayTint()));
            SetAttribute(patch, kXML_grayComposition, value.first.getGrayComposition().toString(0));
            SetSampleAttributes(patch, kXML_grayLab, kXML_grayXYZ, kXML_grayDensity, value.second, 0);
        }
    }
    return EventNumber();
}

// ---- Readers -----------------------------------------------------------------------------------------

int CVCALC_CXmlParser::fromXML_StreamXMLtoSetupVector(ELogic& logic)
{
    const std::vector<xercesc::DOMElement*> elements = GetElementsByName(mDocument, kXML_setup);
    if (elements.empty()) {
        logic = eLogicNone;
        return 0;
    }
    // The lowest warning of all setups survives; those of setups other than the active one count
    // 100 higher.
    CErrorHandler kept(*mErrorHandler);
    const long long activeSetup = mCurveSet->GetHistory().GetActiveRecord().GetSetupID().count();
    bool first = true;
    for (const xercesc::DOMElement* element : elements) {
        // Owned here until the history takes it, so that a failure frees it.
        auto setup = std::make_unique<CVCALC_CSetup_i>(mErrorHandler, mInkList);
        if (fromXML_StreamXMLtoSetup(element, *setup) < 0)
            return AppendContext(kSetupVector, "Error in fromXML_StreamXMLtoSetupVector()");
        const long long id = setup->GetID().count();
        if (mErrorHandler->hasWarning()) {
            const int number = mErrorHandler->GetEventNr() + (id != activeSetup ? 100 : 0);
            if (!kept.hasWarning() || kept.GetEventNr() >= number) {
                const std::string when = GetDateTimeFromTID(setup->GetID(), true);
                mErrorHandler->AppendFormattedEvent(kSetupVector, number, CErrorHandler::eWarning, true,
                                                    "For setup version/date %s", when.c_str());
                mErrorHandler->AppendEventArguments("s", when.c_str());
                kept = *mErrorHandler;
            }
        }
        mErrorHandler->ClearEvent();
        if (id == -1)
            return mErrorHandler->SetEvent(kSetupVector, -506, CErrorHandler::eError, "Setup ID not valid");
        if (first) {
            logic = setup->GetLogic();
            first = false;
        } else if (setup->GetLogic() != logic) {
            return mErrorHandler->SetFormattedEvent(kSetupVector, -711, CErrorHandler::eError,
                                                    "Setup version with inconsistent logic (%d,%d)",
                                                    static_cast<int>(logic), static_cast<int>(setup->GetLogic()));
        }
        if (mCurveSet->GetHistory().AddSetup(setup.get()) == 0)
            setup.release();
    }
    if (kept.hasWarning())
        *mErrorHandler = kept;
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_GetSetupAttributes(const xercesc::DOMElement* element, ELogic& logic, long long& id,
                                                  std::string& targetProfile, std::string& user,
                                                  std::string& description)
{
    if (!HasAttributes(element))
        return mErrorHandler->SetEvent(kSetupAttributes, kBadAttribute, CErrorHandler::eError,
                                       "Setup node without attributes");
    const int read = ReadIdAttribute(kSetupAttributes, element, kXML_setupVersion, id);
    if (read < 0)
        return read;
    if (read > 0)
        return mErrorHandler->SetEvent(kSetupAttributes, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'setupVersion' not available");
    bool found = false;
    const std::string logicText = GetAttributeText(element, kXML_logic, found);
    if (!found)
        return mErrorHandler->SetEvent(kSetupAttributes, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'logic' not available");
    logic = logicText == kLogicNames[eLogicCMYK] ? eLogicCMYK
                                                  : logicText == kLogicNames[eLogic3C_K] ? eLogic3C_K : eLogicNone;
    targetProfile = GetAttributeText(element, kXML_targetProfile, found);
    user = GetAttributeText(element, kXML_user, found);
    description = GetAttributeText(element, kXML_description, found);
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoSetup(const xercesc::DOMElement* element, CVCALC_CSetup_i& setup)
{
    ELogic logic = eLogicNone;
    long long id = 0;
    std::string profileName, user, description;
    if (fromXML_GetSetupAttributes(element, logic, id, profileName, user, description) < 0)
        return AppendContext(kSetup, "Warning in fromXML_GetSetupAttributes()");
    if (setup.InitSetup(logic, id, profileName) < 0)
        return AppendContext(kSetup, "Warning in inoutSetup.InitSetup()");
    setup.SetUserInfo(user, description);

    // Targets and screens by channel identifier: a file may list its channels in any order.
    std::map<std::string, ChannelTarget> targets;
    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_toneMeasurementChannelSetup) {
            std::string channelID;
            ChannelTarget target;
            if (fromXML_StreamXMLtoToneSetupMeasurementChannel(child, setup, channelID, target.type, target.name,
                                                               target.settings, target.screen) < 0)
                return AppendContext(kSetup, "Warning in fromXML_StreamXMLtoSetupChannels()");
            targets[channelID] = target;
        } else if (name == kXML_grayBalanceSetup) {
            if (fromXML_StreamXMLtoGrayBalanceSetup(child, setup) < 0)
                return AppendContext(kSetup, "Warning in fromXML_StreamXMLtoGrayBalanceSetup()");
        }
    }

    // Loading the print profile leaves no event of its own; a warning of the gray target stays.
    const CErrorHandler beforeProfile(*mErrorHandler);
    bool profileFailed = false;
    if (setup.SetTargetProfileName(profileName) < 0 && !profileName.empty()) {
        profileFailed = true;
        setup.SetTargetProfileName(std::string());
    }
    if (beforeProfile.hasEvent() && !mErrorHandler->hasEvent())
        *mErrorHandler = beforeProfile;

    bool profileUsed = false;
    for (const std::string& channelID : setup.GetToneSetupChannelIDs()) {
        CVCALC_CToneSetupChannel_i* channel = setup.GetToneSetupChannel_i(channelID);
        const auto found = targets.find(channelID);
        const ChannelTarget target = found != targets.end() ? found->second : ChannelTarget();
        if (target.type == CVCALC_CTargetCurve::eTargetProfile)
            profileUsed = true;
        int r = channel->SetTargetCurve(target.type, target.name.c_str(), target.settings, &setup.GetTargetProfile());
        if (r < 0) {
            AppendContext(kSetup, "Error in theChannel.SetTargetCurve()");
            mErrorHandler->ClearEvent();
            r = channel->SetTargetCurve(CVCALC_CTargetCurve::eUserDefined, nullptr, &setup);
            if (r < 0)
                return AppendContext(kSetup, "Error in theChannel.SetTargetCurve(User Points)");
            const std::string text =
                "The tone target curve " + target.name + " for ink(s) " + channelID +
                " that specifies the desired values for tone measurements could not be found.<BR>However, the "
                "desired values for the patches used in this setup verion are not lost and re-used<BR>Please "
                "verify this setup version, as the tone target curve type is now changed to 'User-Defined'.";
            mErrorHandler->SetEvent(kSetup, 1, CErrorHandler::eWarning, text.c_str());
            mErrorHandler->AppendEventArguments("ss", target.name.c_str(), channelID.c_str());
        }
        // The ink is not in the target profile and its ink profile stood in: nothing to report.
        if (r == 13)
            mErrorHandler->ClearEvent();
        channel->SetScreenInfo(target.screen);
    }

    if (profileFailed && !profileUsed) {
        const std::string text = "The desired printing condition '" + profileName + "' could not be loaded.<BR>However, " +
                                 profileName +
                                 " is not used as target for tones nor gray balance, so desired values are not "
                                 "changed.<BR>The desired printing condition is now set to '<none>'.";
        mErrorHandler->SetEvent(kSetup, 3, CErrorHandler::eWarning, text.c_str());
        mErrorHandler->AppendEventArguments("s", profileName.c_str());
    }
    return EventNumber();
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoToneSetupMeasurementChannel(
    const xercesc::DOMElement* element, CVCALC_CSetup_i& setup, std::string& channelID, int& targetType,
    std::string& targetName, CVCALC_TargetCurveSettings& settings, CVCALC_CScreenInfo& screen)
{
    bool found = false;
    channelID = ChannelNameFromXml(GetAttributeText(element, kXML_name, found));
    if (!found)
        return mErrorHandler->SetEvent(kToneSetupChannel, kBadAttribute, CErrorHandler::eError,
                                       "required attribute 'name' not available");
    EMetric metric = eMetricDotArea;
    std::string condition;
    double paper = -1.0, solid = -1.0;
    std::vector<CVCALC_TonePatch> patches[2];
    targetType = CVCALC_CTargetCurve::eUserDefined;
    targetName.clear();
    settings = CVCALC_TargetCurveSettings();
    screen = CVCALC_CScreenInfo();

    const auto required = [&](const xercesc::DOMElement* e, const char* attribute, const char* message,
                              double& value) {
        const int r = std::strcmp(attribute, kXML_targetDotArea) == 0
                          ? ReadToneAttribute(kToneSetupChannel, e, attribute, value)
                          : ReadRealAttribute(kToneSetupChannel, e, attribute, value);
        if (r > 0)
            return mErrorHandler->SetEvent(kToneSetupChannel, kBadAttribute, CErrorHandler::eError, message);
        return r;
    };

    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_toneMeasurementType) {
            const std::string metricText = GetAttributeText(child, kXML_name, found);
            if (!found)
                return mErrorHandler->SetEvent(kToneSetupChannel, kBadAttribute, CErrorHandler::eError,
                                               "required attribute 'metric' not available");
            int index = -1;
            for (int i = 0; i < eMetricCount; ++i)
                if (metricText == kToneMetricKeys[i])
                    index = i;
            if (index < 0)
                return mErrorHandler->SetFormattedEvent(kToneSetupChannel, -605, CErrorHandler::eError,
                                                        "Invalid metric %s", metricText.c_str());
            metric = static_cast<EMetric>(index);
            condition = GetAttributeText(child, kXML_measurementCondition, found);
            if (!found)
                return mErrorHandler->SetEvent(kToneSetupChannel, kBadAttribute, CErrorHandler::eError,
                                               "required attribute 'measurementCondition' not available");
        } else if (name == kXML_refCurve) {
            if (HasAttributes(child)) {
                const std::pair<const char*, double*> parameters[] = {{kXML_smoothingFactor, &settings.smoothingFactor},
                                                                      {kXML_transitionX, &settings.transitionX},
                                                                      {kXML_transitionY, &settings.transitionY}};
                for (const auto& parameter : parameters)
                    if (ReadRealAttribute(kToneSetupChannel, child, parameter.first, *parameter.second) < 0)
                        return EventNumber();
            }
            const xercesc::DOMElement* kind = GetFirstElementChild(child);
            if (!kind)
                return mErrorHandler->SetEvent(kToneSetupChannel, -519, CErrorHandler::eError,
                                               "No childe nodes");
            const std::string kindName = GetNodeName(kind);
            if (kindName == "_LINEAR_") {
                targetType = CVCALC_CTargetCurve::eLinear;
            } else if (kindName == "_USERDEFINED_") {
                targetType = CVCALC_CTargetCurve::eUserDefined;
            } else if (kindName == "_NPD_K_") {
                targetType = CVCALC_CTargetCurve::eNPDBlack;
            } else if (kindName == "_NPD_CMY_") {
                targetType = CVCALC_CTargetCurve::eNPDCMY;
            } else if (kindName == "_CMSINKROFILE_") {
                targetType = CVCALC_CTargetCurve::eCMSInkProfile;
            } else if (kindName == "_TARGETPROFILE_") {
                if (!setup.IsTargetProfileNameEmpty()) {
                    targetType = CVCALC_CTargetCurve::eTargetProfile;
                    targetName = setup.GetTargetProfileName();
                } else {
                    targetType = CVCALC_CTargetCurve::eUserDefined;
                }
            } else if (kindName == kXML_dgc) {
                targetType = CVCALC_CTargetCurve::eDGCFile;
                targetName = GetAttributeText(kind, kXML_fileName, found);
                if (!found)
                    return mErrorHandler->SetEvent(kToneSetupChannel, kBadAttribute, CErrorHandler::eError,
                                                   "required attribute 'filename' not available");
            } else {
                return mErrorHandler->SetFormattedEvent(kToneSetupChannel, -1, CErrorHandler::eError,
                                                        "Invalid node type in %s", kXML_refCurve);
            }
        } else if (name == kXML_screenInfo) {
            if (HasAttributes(child)) {
                const std::string screenName = GetAttributeText(child, kXML_screenName, found);
                if (found)
                    screen.screenName = screenName;
                // The FM dot size is a number whose whole part is taken (a fraction is no error).
                double pixels = screen.FMDotPixels;
                if (ReadRealAttribute(kToneSetupChannel, child, kXML_angle, screen.angle) < 0 ||
                    ReadRealAttribute(kToneSetupChannel, child, kXML_ruling, screen.ruling) < 0 ||
                    ReadRealAttribute(kToneSetupChannel, child, kXML_FMDotPixels, pixels) < 0 ||
                    ReadRealAttribute(kToneSetupChannel, child, kXML_FMTransitionGrayLevel,
                                      screen.FMTransitionGrayLevel) < 0)
                    return EventNumber();
                if (!(std::fabs(pixels) < 2147483648.0))
                    return BadNumber(kToneSetupChannel, kXML_FMDotPixels,
                                     GetAttributeText(child, kXML_FMDotPixels, found));
                screen.FMDotPixels = static_cast<int>(pixels);
                const std::string surface = GetAttributeText(child, kXML_usesSurfaceScreening, found);
                if (found)
                    screen.usesSurfaceScreening = surface == "true";
            }
        } else if (name == kXML_desiredPaperSolid) {
            if (required(child, kXML_paper, "required attribute 'paper' not available", paper) < 0 ||
                required(child, kXML_solid, "required attribute 'solid' not available", solid) < 0)
                return EventNumber();
            // As the channel's setter takes them: refused here, not first at the next save.
            double refusedValue = 0.0;
            const char* refused = nullptr;
            if (!CVCALC_CToneSetupChannel_i::IsValidPaperAndSolid(paper, solid, &refused, &refusedValue))
                return mErrorHandler->SetFormattedEvent(
                    kToneSetupChannel, kBadAttribute, CErrorHandler::eError,
                    "attribute '%s' of element '%s' holds %g, outside the values a tone channel takes (%s)",
                    refused, kXML_desiredPaperSolid, refusedValue,
                    CVCALC_CToneSetupChannel_i::kPaperAndSolidRange);
        } else if (name == kXML_toneTestChartPatches || name == kXML_toneControlStripPatches) {
            const bool testChart = name == kXML_toneTestChartPatches;
            for (const xercesc::DOMElement* patch = GetFirstElementChild(child); patch;
                 patch = GetNextElementSibling(patch)) {
                if (GetNodeName(patch) != kXML_tonePatch)
                    return mErrorHandler->SetFormattedEvent(kToneSetupChannel, kBadAttribute,
                                                            CErrorHandler::eError, "No %s in patch",
                                                            kXML_tonePatch);
                double tone = 0.0, value = 0.0;
                if (required(patch, kXML_targetDotArea,
                             testChart ? "Required attribute 'targetDotArea' not available"
                                       : "required attribute 'targetDotArea' not available",
                             tone) < 0 ||
                    required(patch, kXML_desiredValue, "Required attribute 'desiredValue' not available", value) < 0)
                    return EventNumber();
                patches[testChart ? 0 : 1].emplace_back(tone, value, 0.0);
            }
        }
    }

    if (setup.InitToneSetupChannel(channelID, mInkList) < 0)
        return AppendContext(kToneSetupChannel, "Error in inoutSetup.InitToneSetupChannel()");
    CVCALC_CToneSetupChannel_i* channel = setup.GetToneSetupChannel_i(channelID);
    if (!channel)
        return mErrorHandler->SetFormattedEvent(kToneSetupChannel, -609, CErrorHandler::eError,
                                                "No tone channel %s in the setup", channelID.c_str());
    if (channel->InitPatches(metric, condition, paper, solid, eMeasurementTestChart, patches[0]) < 0)
        return AppendContext(kToneSetupChannel, "Error in theChannel.InitPatches(TESTCHART)");
    const int r = channel->InitPatches(metric, condition, paper, solid, eMeasurementControlStrip, patches[1]);
    if (r < 0)
        return AppendContext(kToneSetupChannel, "Error in theChannel.InitPatches(CONTROLSTRIP)");
    return r;
}

int CVCALC_CXmlParser::fromXML_StreamXMLtoGrayBalanceSetup(const xercesc::DOMElement* element,
                                                           CVCALC_CSetup_i& setup)
{
    std::vector<CVCALC_CInk> grayInks;
    int kind = CVCALC_CGrayTarget_i::kGray_User;
    std::string fileName, condition, standard, paperType;
    CVCALC_CColorSample paper, solid;
    std::vector<CVCALC_CColorComposition> solidCompositions, profileCompositions;
    std::vector<CVCALC_CColorSample> solidSamples, profileSamples;
    CVCALC_GrayDesiredValues desired[2];
    bool found = false;

    for (const xercesc::DOMElement* child = GetFirstElementChild(element); child;
         child = GetNextElementSibling(child)) {
        const std::string name = GetNodeName(child);
        if (name == kXML_grayMeasurementType) {
            const std::string typeName = GetAttributeText(child, kXML_name, found);
            if (!found)
                return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                               "Required attribute 'name' not available");
            if (typeName != kXML_Lab && typeName != kXML_XYZ && typeName != kXML_Density)
                return mErrorHandler->SetFormattedEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                        "Measurement type name (%s) must be %s, %s or %s",
                                                        typeName.c_str(), kXML_Lab, kXML_XYZ, kXML_Density);
            condition = GetAttributeText(child, kXML_measurementCondition, found);
            if (!found)
                return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                               "Required attribute 'measurementCondition' not available");
            standard = GetAttributeText(child, kXML_printingStandard, found);
            paperType = GetAttributeText(child, kXML_paperType, found);
        } else if (name == kXML_grayChannelInks) {
            for (const xercesc::DOMElement* inkElement = GetFirstElementChild(child); inkElement;
                 inkElement = GetNextElementSibling(inkElement)) {
                if (GetNodeName(inkElement) != kXML_grayInk)
                    return mErrorHandler->SetFormattedEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                            "No %s in <grayChannelInks> node.", kXML_grayInk);
                CVCALC_CInk ink;
                if (fromXML_GetInkFromInkNodeAttributes(inkElement, ink) < 0)
                    return AppendContext(kGraySetup, "Error in fromXML_GetInkFromInkNodeAttributes()");
                grayInks.push_back(ink);
            }
        } else if (name == kXML_grayTarget) {
            const xercesc::DOMElement* kindElement = GetFirstElementChild(child);
            if (!kindElement)
                return mErrorHandler->SetEvent(kGraySetup, -519, CErrorHandler::eError,
                                               "No child nodes for gray target");
            const std::string kindName = GetNodeName(kindElement);
            if (kindName == kGrayTargetKindNames[0]) {
                kind = CVCALC_CGrayTarget_i::kGray_User;
            } else if (kindName == kGrayTargetKindNames[1]) {
                kind = CVCALC_CGrayTarget_i::kGray_Linear;
            } else if (kindName == kGrayTargetKindNames[2]) {
                kind = CVCALC_CGrayTarget_i::kGray_GRAColG7;
            } else if (kindName == kGrayTargetKindNames[3]) {
                if (!setup.IsTargetProfileNameEmpty()) {
                    kind = CVCALC_CGrayTarget_i::kGray_ExtProfile;
                    fileName = setup.GetTargetProfileName();
                } else {
                    kind = CVCALC_CGrayTarget_i::kGray_User;
                }
            } else if (kindName == kGrayTargetKindNames[4]) {
                kind = CVCALC_CGrayTarget_i::kGray_Preset;
                fileName = GetAttributeText(kindElement, kXML_fileName, found);
                if (!found)
                    return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                   "Required attribute 'filename' not available");
            } else {
                return mErrorHandler->SetFormattedEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                        "Invalid node type in %s", kindName.c_str());
            }
        } else if (name == kXML_desiredPaperLAB) {
            if (ReadSample(3, child, kXML_Lab, kXML_XYZ, kXML_Density, paper) < 0)
                return AppendContext(kGraySetup, "Error in ReadSample(DesiredPaperLAB)");
        } else if (name == kXML_desiredSolidLAB) {
            if (ReadSample(3, child, kXML_Lab, kXML_XYZ, kXML_Density, solid) < 0)
                return AppendContext(kGraySetup, "Error in ReadSample(DesiredCMYSolidLAB)");
        } else if (name == kXML_profile_solids || name == kXML_profile) {
            const bool solids = name == kXML_profile_solids;
            for (const xercesc::DOMElement* patch = GetFirstElementChild(child); patch;
                 patch = GetNextElementSibling(patch)) {
                if (GetNodeName(patch) != kXML_profilePatch)
                    return mErrorHandler->SetFormattedEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                            "No %s in <profile> node", kXML_profilePatch);
                if (!solids) {
                    GetAttributeText(patch, kXML_Lab, found);
                    if (!found)
                        return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                       "Required attribute 'Lab' not available");
                }
                CVCALC_CColorSample sample;
                if (ReadSample(3, patch, kXML_Lab, kXML_XYZ, kXML_Density, sample) < 0)
                    return AppendContext(kGraySetup, "Error in ReadSample(ProfilePatchLAB)");
                CVCALC_CColorComposition composition;
                const int r = ReadCompositionAttribute(kGraySetup, patch, kXML_composition, composition);
                if (r < 0)
                    return r;
                if (r > 0)
                    return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                   "Required attribute 'composition' not available");
                if (solids) {
                    solidCompositions.push_back(composition);
                    solidSamples.push_back(sample);
                }
                profileCompositions.push_back(composition);
                profileSamples.push_back(sample);
            }
        } else if (name == kXML_grayTestChartPatches || name == kXML_grayControlStripPatches) {
            const bool testChart = name == kXML_grayTestChartPatches;
            for (const xercesc::DOMElement* patch = GetFirstElementChild(child); patch;
                 patch = GetNextElementSibling(patch)) {
                if (GetNodeName(patch) != kXML_grayPatch)
                    return mErrorHandler->SetFormattedEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                            "No %s in <grayTestChartPatches> node", kXML_grayPatch);
                CVCALC_CColorComposition composition;
                const int read =
                    ReadCompositionAttribute(kGraySetup, patch, kXML_grayComposition, composition);
                if (read < 0)
                    return read;
                if (read > 0)
                    return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                   testChart ? "Required attribute 'grayComposition' not available"
                                                             : "required attribute 'grayComposition' not available");
                CVCALC_CColorSample sample;
                if (ReadSample(3, patch, kXML_grayLab, kXML_grayXYZ, kXML_grayDensity, sample) < 0)
                    return AppendContext(kGraySetup, testChart ? "Error in ReadSample(GraySampleLAB TestChart)"
                                                               : "Error in ReadSample(GraySampleLAB ControlStrip)");
                double tone = 0.0;
                const int r = ReadRealAttribute(kGraySetup, patch, kXML_grayTone, tone);
                if (r < 0)
                    return r;
                if (r > 0)
                    return mErrorHandler->SetEvent(kGraySetup, kBadAttribute, CErrorHandler::eError,
                                                   testChart ? "Required attribute 'grayTone' not available"
                                                             : "required attribute 'grayTone' not available");
                desired[testChart ? 0 : 1][CVCALC_CGray_element(tone, composition)] = sample;
            }
        }
    }

    CVCALC_CGraySetup_i& graySetup = setup.GetGraySetup_i();
    const bool userLists = kind == CVCALC_CGrayTarget_i::kGray_Linear;
    if (graySetup.SetGrayTarget(grayInks, kind, fileName, paper, solid, userLists ? solidCompositions : profileCompositions,
                                userLists ? solidSamples : profileSamples, condition, standard, paperType) < 0) {
        mErrorHandler->AppendEvent(kGraySetup, kBadAttribute, CErrorHandler::eError, false,
                                   "Error in theGraySetup.SetGrayTarget()");
        mErrorHandler->ClearEvent();
        kind = CVCALC_CGrayTarget_i::kGray_User;
        if (graySetup.SetGrayTarget(grayInks, kind, fileName, paper, solid, profileCompositions, profileSamples,
                                    condition, standard, paperType) < 0)
            return mErrorHandler->AppendEvent(kGraySetup, kBadAttribute, CErrorHandler::eError, false,
                                              "Error in theGraySetup.SetGrayTarget(User type)");
        const std::string text = "The gray target file " + fileName +
                                 " that specifies the desired values for gray balance measurements could not be "
                                 "found.<BR>However, the desired values for the patches used in this setup verion "
                                 "are not lost and re-used<BR>Please verify this setup version, as the gray target "
                                 "type is now changed to 'User-Defined'.";
        mErrorHandler->SetEvent(kGraySetup, 2, CErrorHandler::eWarning, text.c_str());
        mErrorHandler->AppendEventArguments("s", fileName.c_str());
    }
    if (graySetup.SetGrayDesiredValues(eMeasurementTestChart, desired[0]) < 0)
        return AppendContext(kGraySetup,
                             "Error in theGraySetup.GetGrayTarget().SetGrayDesiredValues(kMeasType_TestChart)");
    if (graySetup.SetGrayDesiredValues(eMeasurementControlStrip, desired[1]) < 0)
        return AppendContext(kGraySetup,
                             "Error in theGraySetup.GetGrayTarget().SetGrayDesiredValues(kMeasType_ControlStrip)");
    return EventNumber();
}

} // namespace CorvaneCalculator
