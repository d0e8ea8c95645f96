// The calculation report: measured values and dot information per ink, the fit settings, the
// used and new strategies and, at high detail, the curves with their compensation points.
#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CMeasurement.h>

#include "CVCALC_CCalculator_i.h"
#include "ReportHtml.h"

namespace CorvaneCalculator {

namespace {

// The four dot values (gray level, tone, printed relative in percent, printed absolute).
void appendDotInfo(std::string& html, const char* heading, const double values[4], const char* toneLabel)
{
    html += brimtalBoldParagraph(heading);
    html += "<p>";
    CErrorHandler::AppendFormat(html, "Gray Level: %.2f%% <br/>\n", values[0] * 100.0);
    CErrorHandler::AppendFormat(html, "%s: %.2f%% <br/>\n", toneLabel, values[1] * 100.0);
    CErrorHandler::AppendFormat(html, "Printed Value (Rel): %.2f%% <br/>\n", values[2] * 100.0);
    CErrorHandler::AppendFormat(html, "Printed Value (Abs): %.2f <br/>\n", values[3]);
    html += "</p>\n";
}

void appendResultSummary(std::string& html, const CVCALC_CCVCalcResults& result)
{
    const CVCALC_CCVCalcMetric& m = result.metric;
    html += brimtalInkHeading(result.ink);
    html += "<p>";
    CErrorHandler::AppendFormat(html, "Measurement Metric: %s <br/>\n", m.metricName.c_str());
    CErrorHandler::AppendFormat(html, "Paper: %.2f <br/>\n", m.paperValue);
    CErrorHandler::AppendFormat(html, "Solid: %.2f <br/>\n", m.solidValue);
    html += "</p>\n";
    if (m.transitionPoint[0] > 0.0) {
        const double* t = m.transitionPoint;
        html += brimtalBoldParagraph("Transition Point Info:");
        html += "<p>";
        CErrorHandler::AppendFormat(html, "Gray Level: %.2f%% <br/>\n", t[0] * 100.0);
        CErrorHandler::AppendFormat(html, "Tone Value (before): %.2f%% <br/>\n", t[1] * 100.0);
        CErrorHandler::AppendFormat(html, "Tone Value (after): %.2f%% <br/>\n", t[4] * 100.0);
        CErrorHandler::AppendFormat(html, "Printed Value (Rel): %.2f%% <br/>\n", t[2] * 100.0);
        CErrorHandler::AppendFormat(html, "Printed Value (Abs): %.2f <br/>\n", t[3]);
        html += "</p>\n";
    }
    if (m.minimumDot[0] > 0.0)
        appendDotInfo(html, "Minimum Dot Info:", m.minimumDot, "Tone Value");
    if (m.maximumDot[0] > 0.0)
        appendDotInfo(html, "Maximum Dot Info:", m.maximumDot, "Tone Value");
}

void appendCurveDetails(std::string& html, const CVCALC_CCVCalcResults& result)
{
    html += brimtalInkHeading(result.ink);
    html += "<p>";
    CErrorHandler::AppendFormat(html, "Used Corvane Curve: %s<br/>\n", result.usedCurve.toString(0).c_str());
    CErrorHandler::AppendFormat(html, "New Corvane Curve: %s<br/>\n", result.newCurve.toString(0).c_str());
    CErrorHandler::AppendFormat(html, "Std: %.5f\n", result.fitDeviation);
    html += "</p>\n";
    html += brimtalBoldParagraph("Tone Compensation Points:");
    html += "<p><table cellspacing=0>\n<tr><th rowspan='2'>Patch</th><th rowspan='2'>ToneValue</th>"
            "<th colspan='3'>Compensation</th>\n</tr>\n<tr><th>Calculated</th><th>Corvane</th><th>Delta</th>"
            "</tr>\n<tbody>\n";
    int k = 0;
    for (const SarnithPoint& p : result.toneCompensationPoints) {
        const double c = result.newCurve.GetY(p.x);
        html += k % 2 == 1 ? "<tr class='odd'>" : "<tr>";
        CErrorHandler::AppendFormat(html, "<td>%d</td>", k + 1);
        CErrorHandler::AppendFormat(html, "<td>%5.1f%%</td><td>%5.1f%%</td><td>%5.1f%%</td><td>%5.1f%%</td>",
                                    p.x * 100.0, p.y * 100.0, c * 100.0, (c - p.y) * 100.0);
        html += "</tr>\n";
        ++k;
    }
    html += "</tbody>\n</table>\n</p>\n";
    if (!result.ink.isProcessInk() || result.ink == CVCALC_CInk::BlackInk())
        return;
    html += "<br/>\n";
    html += brimtalBoldParagraph("Gray Balance Compensation Points:");
    if (result.grayCompensationPoints.empty()) {
        html += "<p>No Gray patches measured</p>\n";
        return;
    }
    html += "<p><table cellspacing=0>\n<tr><th>Patch</th><th>ToneValue</th><th>Compensated to</th></tr>\n"
            "<tbody>\n";
    k = 0;
    for (const SarnithPoint& p : result.grayCompensationPoints) {
        html += k % 2 == 1 ? "<tr class='odd'>" : "<tr>";
        CErrorHandler::AppendFormat(html, "<td>%d</td><td>%5.1f%%</td><td>%5.1f%%</td>", k + 1, p.x * 100.0,
                                    p.y * 100.0);
        html += "</tr>\n";
        ++k;
    }
    html += "</tbody>\n</table>\n</p>\n";
}

} // namespace

std::string CVCALC_CCalculator_i::toString(int level, const char* /*title*/) const
{
    std::string html;
    if (level <= 0)
        return html;
    if (!mOK)
        return "<p>Calculation not finnished OK</p>\n";
    html += "\n<h2>Measurement Results</h2>\n";
    for (const auto& entry : mResults)
        if (entry.second.resultFlag)
            appendResultSummary(html, entry.second);

    html += "\n<h2>Corvane curves</h2>\n<p>";
    const int powerMode = mOptions.GetCurveFitPowerMode();
    CErrorHandler::AppendFormat(html, "Corvane Curve Fit: %s<BR/>", powerMode % 2 == 0 ? "Standard" : "Robust");
    if (powerMode >= 100)
        CErrorHandler::AppendFormat(html, "Corvane Type: %s<br/>", "Advanced");
    html += "</p>\n";
    html += "<p>Corvane Curve Matching for C,M,Y Based On:";
    switch (mOptions.GetGrayBalanceAim()) {
    case eGreyBalanceAimNone:
        html += "Tone Measurements Only.<br/>\n";
        break;
    case eGreyBalanceAimHalf:
        html += "Both Tone and Gray Balance Measurements.<br/>\n";
        break;
    default:
        html += "Mainly Gray Balance Measurements.<br/>\n";
        break;
    }
    html += "</p>\n";
    html += "<p><table class='blocks'><tr valign='top'><td class='blocks'>";
    if (mMeasurement)
        html += mMeasurement->GetUsedCorvaneStrategy().toString(level, "Used", nullptr);
    html += "</td><td>";
    html += GetCalculatedCorvaneStrategy().toString(level, "New", nullptr);
    html += "</td></tr></table></p>";

    bool processHeading = false;
    bool otherHeading = false;
    for (const auto& entry : mResults) {
        const CVCALC_CCVCalcResults& result = entry.second;
        if (!result.resultFlag)
            continue;
        if (result.ink.isProcessInk() && !processHeading) {
            html += "<h2>Curves for CMYK</h2>\n<p>__CHART_RESULT_PROCESS__</p>\n";
            processHeading = true;
        } else if (!result.ink.isProcessInk() && !otherHeading) {
            html += "<h2>Curves for other colors</h2>\n<p>__CHART_RESULT_SPOTCOLORS__</p>\n";
            otherHeading = true;
        }
        if (level >= 3)
            appendCurveDetails(html, result);
    }
    return html;
}

} // namespace CorvaneCalculator
