// The screen of an ink: the screen the screen tables prescribe, made on the screen server when it
// lacks it, and the calculation library's description of a print unit's screen.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Exception.h>

#include <Quarnibel/HVNScreenSelector.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <cstdio>
#include <set>

namespace Halvic {

namespace {

constexpr int kLastMnemonicCounter = 999;

ScreenServerProxy& screenServer()
{
    ScreenServerProxy* proxy = HVN_ApplicationContext::getScreenServerProxy();
    if (!proxy)
        throw HVN_Exception("screen_error", "the screen server is not connected");
    return *proxy;
}

HVNScreenSelector& selector()
{
    HVNScreenSelector* selector = HVN_ApplicationContext::getScreenSelector();
    if (!selector)
        throw HVN_Exception("screenset_error", "the screen selector is not set up");
    return *selector;
}

// "CRS01" to "CRS99", then "CRS100" to "CRS999".
std::string mnemonicName(int counter)
{
    char text[16];
    std::snprintf(text, sizeof text, "CRS%02d", counter);
    return text;
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string HVN_PrintingCondition::createScreen(const ScreenTechnologyData& /*screenTechnology*/,
                                                const HVN_InkLinearization& entry)
{
    const std::string technology = entry.getScreenTechnology();
    const int minDot = entry.getMinDot();
    if (minDot == 0)
        throw HVN_Exception("screen_technology_error", technology);
    const PrintingCondition condition = entry.getMatchingCondition();
    if (condition.screenSet.empty())
        throw HVN_Exception("screenset_error", "");
    HVNScreenSelector& screens = selector();
    const std::vector<unsigned> ids =
        screens.getScreenIDs(condition.screenSet, static_cast<unsigned>(minDot), technology);
    if (ids.size() != 1)
        throw HVN_Exception("screen_error", technology);
    const ScreenGenerationParams params = screens.getScreenGenerationParams(condition.screenSet, ids.front());

    ScreenServerProxy& server = screenServer();
    if (server.isDotShapeAvailable(params.longName, false))
        return server.getMnemonicNameForLongName(params.longName);
    // The taken mnemonics from one listing, compared without regard to case as the server does:
    // a lookup per candidate would scan the folder once for each of up to 999 counters.
    std::set<std::string> taken;
    for (const std::string& name : server.getMnemonicNames())
        taken.insert(lowerAscii(name));
    std::string mnemonic;
    for (int counter = 1; counter <= kLastMnemonicCounter && mnemonic.empty(); ++counter) {
        const std::string candidate = mnemonicName(counter);
        if (taken.count(lowerAscii(candidate)) == 0)
            mnemonic = candidate;
    }
    if (mnemonic.empty())
        throw HVN_Exception("mnemonic_error", "");
    if (server.createScreenWithEffects(
            mnemonic, params.longName, params.originalDot, params.parameters, params.offsetAngles,
            params.flexoAngles, static_cast<double>(params.minRuling), static_cast<double>(params.maxRuling)))
        return mnemonic;
    throw HVN_Exception(server.getLastError(), params.longName);
}

CorvaneCalculator::CVCALC_CScreenInfo HVN_PrintingCondition::makeScreenInfo(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= printUnits.size())
        throw HVN_Exception("ink_selected_error", "Print unit " + std::to_string(index) +
                                                      " is not among the " +
                                                      std::to_string(printUnits.size()) + " print units");
    const PrintingConditionPrintUnit& unit = printUnits[static_cast<std::size_t>(index)];
    ScreenServerProxy& server = screenServer();
    CorvaneCalculator::CVCALC_CScreenInfo info;
    info.screenName = server.getLongNameForMnemonicName(unit.screenName);
    info.angle = static_cast<double>(unit.screenTechnologyData.screenAngle);
    info.ruling = static_cast<double>(unit.screenTechnologyData.screenRuling);
    const XJ_TDict effects = server.getEffectInfo(
        unit.screenName, true, outputResolution, static_cast<double>(unit.screenTechnologyData.screenRuling));
    copyScreenEffects(effects, info);
    return info;
}

void copyScreenEffects(const XJ_TDict& effects, CorvaneCalculator::CVCALC_CScreenInfo& info)
{
    if (const auto* value = XJ_TObject::DynamicCast<XJ_TInt32>(effects.get("FMDotPixels")))
        info.FMDotPixels = value->value();
    if (const auto* value = XJ_TObject::DynamicCast<XJ_TDouble>(effects.get("FMTransitionGrayLevel")))
        info.FMTransitionGrayLevel = value->value();
    if (const auto* value = XJ_TObject::DynamicCast<XJ_TBool>(effects.get("UsesSurfaceScreening")))
        info.usesSurfaceScreening = value->value();
}

} // namespace Halvic
