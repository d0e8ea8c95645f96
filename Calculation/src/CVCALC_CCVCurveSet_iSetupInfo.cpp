// The setup report of a curve set: the description, the print profile and the desired tone curve
// of every tone channel of the active setup, as an HTML fragment.
#include "CVCALC_CCVCurveSet_i.h"

#include <string>

#include <Brimtal/CMSWrapper.h>
#include <NumberText/NumberText.h>

#include "CVCALC_CSetup_i.h"
#include "ReportHtml.h"

namespace CorvaneCalculator {

namespace {

// The opening text followed by the cell spacing 10 in double quotes.
std::string tableStart(const char* opening)
{
    return std::string(opening) + "\"10\">";
}

// Closes a label cell and opens a cell that spans n columns.
std::string wideCell(int n)
{
    return "</td><td  colspan=\"" + std::to_string(n) + "\">";
}

std::string unitText(EMetric metric)
{
    switch (metric) {
    case eMetricDensity:
    case eMetricDotArea:
        return "(Density " + CMSWrapper::getCMSWrapper()->getDensityFilterStandardName() + ")";
    case eMetricDeltaE:
    case eMetricRelativeDeltaE:
        return std::string("(") + "&#916;" + "E_P)";
    case eMetricSCTV:
    case eMetricRelativeSCTV:
        return "(SCTV)";
    default:
        return std::string();
    }
}

// The channel's row: ink name, target curve, the desired value at 50 % and its unit.
std::string channelRow(const CVCALC_CToneSetupChannel& channel)
{
    std::string ink = channel.GetInk(0).GetInkName();
    if (!ink.empty() && ink[0] >= 'a' && ink[0] <= 'z')
        ink[0] = static_cast<char>(ink[0] - 'a' + 'A');
    int type = 0;
    std::string curve;
    CVCALC_TargetCurveSettings settings;
    channel.GetTargetCurve(type, curve, settings);
    double value = 0.0;
    channel.GetTargetDesiredValue(0.5, value);
    const std::string desired =
        "TV" + std::to_string(50) + " = " + NumberText::format("%2.0f", value * 100.0) + "%";
    return "<tr><td>&nbsp;&nbsp;&nbsp;" + ink + "</td><td>" + curve + "</td><td>" + desired + "</td><td>" +
           unitText(channel.GetMetric()) + "</td></tr>";
}

} // namespace

std::string CVCALC_CCVCurveSet_i::GetSetupInfo(const std::string& title) const
{
    const std::string description = brimtalReplaceAll(mInfo.mAnnotation, "\n", "<br/>");
    const CVCALC_CSetup_i* setup = GetActiveSetup();
    if (!setup)
        return "<p>" + title + "</p>" + tableStart("<p><table cellspacing=") +
               "<tr><td>Description:</td><td>" + description + "</td></tr></table></p>";

    const char* profile = setup->GetTargetProfileName();
    std::string text = "<p><b>" + title + "</b></p><hr><p>" + tableStart("<table cellspacing = ");
    text += "<tr><td>Description:" + wideCell(4) + description + "</td></tr>";
    text += "<tr><td>Print&nbsp;Profile:" + wideCell(3) + (profile ? profile : "") + "</td></tr>";
    text += "<tr><td colspan=\"4\">Desired Tone Curves:</td></tr>";
    for (const std::string& id : setup->GetToneSetupChannelIDs())
        if (const CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id))
            text += channelRow(*channel);
    text += "</table></p>";
    return text;
}

} // namespace CorvaneCalculator
