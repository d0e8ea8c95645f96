// The measurement report: date, type and user, the setup, the tone channel blocks two to a
// row, the gray balance table and the calculation results.
#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"

namespace CorvaneCalculator {

namespace {

const char* typeText(EMeasurementType type)
{
    switch (type) {
    case eMeasurementTestChart:
        return "Manually measured TestChart";
    case eMeasurementControlStrip:
        return "Manually measured controlstrip";
    default:
        return "Automated or imported measurements";
    }
}

} // namespace

std::string CVCALC_CMeasurement_i::toString(int level, const char* title) const
{
    recalculateIfAsked();
    std::string html;
    if (level <= 0)
        return html;
    const char* const heading = title ? title : "";
    CErrorHandler::AppendFormat(html, "<title>%s</title>", heading);
    CErrorHandler::AppendFormat(html, "\n<h1>%s</h1>\n", heading);
    html += "<p>";
    CErrorHandler::AppendFormat(html, "Date and time: %s<br/>\n", GetDateTimeFromTID(mID, true).c_str());
    CErrorHandler::AppendFormat(html, "Type: %s<br/>\n", typeText(mMeasurementType));
    CErrorHandler::AppendFormat(html, "User: %s<br/>\n", mUserName.c_str());
    CErrorHandler::AppendFormat(html, "Reason: %s\n", mUserInfo.c_str());
    html += "</p>\n";
    if (mSetup)
        html += mSetup->toString(level, "Setup:");
    html += "<p>__ZOOMCHART_OVERVIEWINKSOLIDS__</p>\n";

    bool processHeading = false;
    bool otherHeading = false;
    bool rowOpen = false;
    if (mSetup)
        for (const std::string& id : mSetup->GetToneSetupChannelIDs()) {
            const CVCALC_CToneChannelMeasurement_i* tone = GetToneChannelMeasurement(id);
            if (!tone || !tone->IsComplete() || !tone->GetSetupChannel() || tone->GetSetupChannel()->GetInks().empty())
                continue;
            const bool process = tone->GetSetupChannel()->GetInk(0).isProcessInk();
            // A heading never stands inside an open table row.
            if ((process && !processHeading) || (!process && !otherHeading)) {
                if (rowOpen) {
                    html += "</tr></table>";
                    rowOpen = false;
                }
                if (process) {
                    html += "<h2>Tone measurements for CMYK</h2>\n<p>__ZOOMCHART_DOTGAIN_PROCESS__</p>\n";
                    processHeading = true;
                } else {
                    html += "<h2>Tone measurements for other colors</h2>\n<p>__ZOOMCHART_DOTGAIN_SPOTCOLORS__</p>\n";
                    otherHeading = true;
                }
            }
            if (!rowOpen) {
                html += "<table class='blocks'><tr valign='top'><td class='blocks'>";
                html += tone->toString(level, "Channel");
                html += "</td>";
                rowOpen = true;
            } else {
                html += "<td class='blocks'>";
                html += tone->toString(level, "Channel");
                html += "</td></tr></table>";
                rowOpen = false;
            }
        }
    if (rowOpen)
        html += "</tr></table>";
    if (mGrayMeasurement.IsComplete()) {
        html += "<h2>Gray balance measurements</h2>";
        html += mGrayMeasurement.toString(level, *this, "Gray Measurement:");
    }
    html += mCalculator.toString(level, "Corvane Calculation Results:");
    return html;
}

} // namespace CorvaneCalculator
