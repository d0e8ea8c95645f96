// The channel block of the measurement report: ink heading, metric lines and the table of
// measured against desired values.
#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CToneChannelMeasurement_i.h"
#include "CVCALC_CToneSetupChannel_i.h"
#include "ReportHtml.h"

namespace CorvaneCalculator {

namespace {

struct MetricFormat {
    const char* label;
    const char* valueCell;
    const char* deltaCell;
    const char* absoluteLabel;
    const char* absoluteNumber;
    bool relative;
};

// By EMetric.
const MetricFormat kFormats[eMetricCount] = {
    {"Density", "<td>%5.2f</td>", "<td class='delta_col'>%5.2f</td>", "Density", "%5.2f", false},
    {"%DotArea", "<td>%5.1f%%</td>", "<td class='delta_col'>%5.1f%%</td>", "Density", "%5.2f", true},
    {"__DeltaChar__E-P", "<td>%5.1f</td>", "<td class='delta_col'>%5.1f</td>", "__DeltaChar__E-P", "%5.1f", false},
    {"%__DeltaChar__E-P", "<td>%5.1f%%</td>", "<td class='delta_col'>%5.1f%%</td>", "__DeltaChar__E-P", "%5.1f",
     true},
    {"SCTV (Absolute)", "<td>%5.1f%%</td>", "<td class='delta_col'>%5.1f%%</td>", "SCTV", "%5.1f", false},
    {"SCTV", "<td>%5.1f%%</td>", "<td class='delta_col'>%5.1f%%</td>", "SCTV", "%5.1f", true},
};

// Formats one number with a format chosen at run time.
void appendNumber(std::string& html, const std::string& format, double value)
{
    // The format texts come from the table above; each holds one double conversion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    CErrorHandler::AppendFormat(html, format.c_str(), value);
#pragma GCC diagnostic pop
}

} // namespace

std::string CVCALC_CToneChannelMeasurement_i::toString(int level, const char* /*title*/) const
{
    std::string html;
    if (level <= 0)
        return html;
    if (!mChannel)
        return "Invalid (No Setup Connected)<br/>\n";
    if (mChannel->IsComposedChannel())
        html += brimtalInkHeading(0x888888u, "CMY");
    else
        html += brimtalInkHeading(mChannel->GetInk(0));
    if (!mComplete) {
        html += "No tone measurements<br/><br/>\n";
        return html;
    }
    const CVCALC_CTargetCurve& target = mChannel->GetTargetCurveObject();
    if (level > 2) {
        html += "<p>";
        const int type = target.GetTargetCurveType();
        if (type == CVCALC_CTargetCurve::eDGCFile || type == CVCALC_CTargetCurve::eTargetProfile)
            CErrorHandler::AppendFormat(html, "Desired Curve: %s<br/>\n", target.GetTargetCurveName().c_str());
        else
            CErrorHandler::AppendFormat(html, "Desired Curve Type: %s<br/>\n",
                                        target.GetTargetCurveTypeString(false).c_str());
    }
    const int metric = mChannel->GetMetric();
    const MetricFormat& f = kFormats[metric >= 0 && metric < eMetricCount ? metric : eMetricDotArea];
    const std::string metricName = metric == eMetricDensity ? mChannel->GetMetricName() : std::string(f.label);
    const std::string bracket = std::string("<td>(") + f.absoluteNumber + ")</td>";
    if (level > 2) {
        double lower = 0.0;
        double upper = 0.0;
        int decimals = 0;
        const std::string condition = mChannel->GetMetricDescription(mChannel->GetMetric(), lower, upper, decimals);
        CErrorHandler::AppendFormat(html, "Measurement Metric: %s<br/>\n", metricName.c_str());
        CErrorHandler::AppendFormat(html, "Measurement Condition: %s\n", condition.c_str());
        html += "</p>\n<p>";
        const std::pair<const char*, double> lines[] = {{"Paper", mPaper}, {"Solid", mSolid}, {"Maximum", mMaximum}};
        for (const auto& line : lines) {
            html += std::string("<b>") + line.first + ": ";
            appendNumber(html, f.absoluteNumber, line.second);
            CErrorHandler::AppendFormat(html, " %s</b><br/>\n", f.absoluteLabel);
        }
        CErrorHandler::AppendFormat(html, "<b>Maximum Tone: %5.2f %%</b><br/>\n", mMaximumTone * 100.0);
        html += "</p>\n";
    }
    html += "<table cellspacing=0>\n<tr><th>ToneValue<br/>(%)</th>";
    if (mType == eMeasurementTestChart) {
        html += "<th>Desired<br/>(%)</th><th>Searched<br/>(%)</th><th>Difference<br/>(%)</th>";
    } else {
        CErrorHandler::AppendFormat(html, "<th>Desired<br/>(%s)</th>", f.label);
        CErrorHandler::AppendFormat(html, "<th>Measured<br/>(%s)</th>", f.label);
        CErrorHandler::AppendFormat(html, "<th>Difference<br/>(%s)</th>", f.label);
    }
    html += "</tr>\n<tbody>\n";
    html += "<tr><td>  0.0%</td>";
    for (int i = 0; i < 3; ++i)
        appendNumber(html, bracket, 0.0);

    const double scale = f.relative ? 100.0 : 1.0;
    bool odd = true;
    for (const SarnithPoint& record : mRecords) {
        html += odd ? "<tr class='odd'>" : "<tr>";
        odd = !odd;
        CErrorHandler::AppendFormat(html, "<td>%5.1f%%</td>", record.x * 100.0);
        if (mType == eMeasurementTestChart) {
            CErrorHandler::AppendFormat(html, "<td>%5.1f%%</td>", record.x * 100.0);
            CErrorHandler::AppendFormat(html, "<td>%5.1f%%</td>", record.y * 100.0);
            CErrorHandler::AppendFormat(html, "<td class='delta_col'>%5.1f%%</td>", (record.y - record.x) * 100.0);
            continue;
        }
        double desired = 0.0;
        if (mChannel->GetToneDesiredValue(record.x, 0.0, mSolid - mPaper, desired) != 0) {
            // A desired value that cannot be had shows as missing, in both cells that need it.
            mErrorHandler->ClearEvent();
            html += "<td>--</td>";
            appendNumber(html, f.valueCell, record.y * scale);
            html += "<td>--</td>";
            continue;
        }
        appendNumber(html, f.valueCell, desired * scale);
        appendNumber(html, f.valueCell, record.y * scale);
        appendNumber(html, f.deltaCell, (record.y - desired) * scale);
    }
    html += odd ? "<tr class='odd'>" : "<tr>";
    html += "<td>100.0%</td>";
    double setupPaper = 0.0;
    double setupSolid = 0.0;
    mChannel->GetPaperAndSolidValues(setupPaper, setupSolid);
    const double desiredRange = setupSolid - setupPaper;
    const double measuredRange = mSolid - mPaper;
    appendNumber(html, bracket, desiredRange);
    appendNumber(html, bracket, measuredRange);
    appendNumber(html, bracket, measuredRange - desiredRange);
    html += "</tbody>\n</table>\n";
    return html;
}

} // namespace CorvaneCalculator
