// The gray table of the measurement report: options, gray-finder use, the gray target and the
// measured grays against their desired values.
#include <cmath>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CGrayMeasurement_i.h"
#include "CVCALC_CGraySetup_i.h"
#include "CVCALC_CMeasurement_i.h"

namespace CorvaneCalculator {

namespace {

// The entry minus the desired composition, over the desired composition's components.
CVCALC_CColorComposition difference(const CVCALC_CColorComposition& entry, const CVCALC_CColorComposition& desired)
{
    std::vector<double> components;
    for (unsigned int i = 0; i < desired.GetNumComponents(); ++i)
        components.push_back((i < entry.GetNumComponents() ? entry[i] : 0.0) - desired[i]);
    return CVCALC_CColorComposition(components);
}

void appendCell(std::string& html, const std::string& text)
{
    html += "<td>" + text + "</td>";
}

} // namespace

std::string CVCALC_CGrayMeasurement_i::toString(int level, const CVCALC_CMeasurement_i& measurement,
                                                const char* /*title*/) const
{
    std::string html;
    if (level < 1)
        return html;
    if (!mGraySetup)
        return "<br/>Invalid (No Gray Connected)<br/>\n";
    const CVCALC_CCVCalcOptions options = measurement.GetCalcOptions();
    html += options.toString(level, "Gray balance options:");
    if (options.GetGrayBalanceAim() > eGreyBalanceAimNone) {
        const bool patches = !mGrayFinderPatches.empty();
        if (options.GetGrayFinderMode() == 1 && patches) {
            html += "Gray Finder method used ";
            CErrorHandler::AppendFormat(html, "(Number of GF patches found: %d)<br/>\n",
                                        static_cast<int>(mGrayFinderPatches.size()));
        } else if (!patches) {
            html += "No gray finder patches measured.<br/>";
        } else {
            html += "Gray finder method not used.<br/>";
        }
    }
    CVCALC_CColorSample paperAim;
    CVCALC_CColorSample solidAim;
    double weight = 1.0;
    if (measurement.GetPaperSolidAim(paperAim, solidAim, weight) != 0) {
        html += "<br/>Invalid (No Gray Connected)<br/>\n";
        return html;
    }
    const CVCALC_CGrayTarget_i& target = mGraySetup->mGrayTarget;
    if (level > 2) {
        html += target.toString(level, "Gray Target:");
        std::vector<CVCALC_CInk> inks;
        int kind = 0;
        std::string source;
        std::string condition;
        std::string standard;
        std::string paper;
        target.GetGrayTargetInfo(inks, kind, source, condition, standard, paper);
        html += "<p>";
        if (kind == CVCALC_CGrayTarget_i::kGray_Preset) {
            CErrorHandler::AppendFormat(html, "Measurement Condition: %s<br/>\n", condition.c_str());
            CErrorHandler::AppendFormat(html, "Printing Standard: %s<br/>\n", standard.c_str());
            CErrorHandler::AppendFormat(html, "Paper Type: %s\n", paper.c_str());
        } else if (kind == CVCALC_CGrayTarget_i::kGray_ExtProfile) {
            CErrorHandler::AppendFormat(html, "Measurement Condition: %s<br/>\n", condition.c_str());
            CErrorHandler::AppendFormat(html, "Profile Type: %s\n", source.c_str());
        } else {
            CErrorHandler::AppendFormat(html, "Measurement metric: %s<br/>\n", condition.c_str());
            CErrorHandler::AppendFormat(html, "Gray balance towards %s<br/>\n", source.c_str());
        }
        html += "</p>\n";
    }
    if (!mComplete) {
        html += "<p>No gray measurements</p>\n";
        return html;
    }
    const bool testChart = mType == eMeasurementTestChart;
    html += "<p>__ZOOMCHART_GRAYBALANCE__</p>\n<p><table cellspacing=0>\n<tr>";
    if (testChart)
        html += "<th rowspan='2'>Gray</th><th rowspan='2'>CMY</th><th colspan='2'>Desired</th>"
                "<th colspan='1'>Searched</th><th colspan='1'>Difference</th></tr>\n"
                "<tr><th>Lab</th><th>CMY</th><th>CMY</th><th>Delta %</th></tr>\n";
    else
        html += "<th rowspan='2'>Gray</th><th rowspan='2'>CMY</th><th colspan='1'>Desired</th>"
                "<th colspan='2'>Measured</th><th colspan='2'>Difference</th></tr>\n"
                "<tr><th>Lab</th><th>Lab</th><th>XYZ</th><th>__DeltaChar__Ch</th><th>__DeltaChar__E(CMYK)</th>"
                "</tr>\n";
    const unsigned int mask = CVCALC_CColorSample::kFormatMaskLAB | CVCALC_CColorSample::kFormatMaskXYZ;

    CVCALC_CGray_element desired;
    CVCALC_CColorSample desiredSample;
    if (mGraySetup->GetGrayDesiredValue(weight, 0.0, &paperAim, &solidAim, desired, desiredSample) != 0) {
        mErrorHandler->ClearEvent();
        html += "</table></p><p>No valid desired value</p>\n";
        return html;
    }
    html += "<tbody>\n<tr><td>  0.0%</td>";
    html += desired.getGrayComposition().toString(2);
    appendCell(html, desiredSample.getLab().toString());
    if (testChart) {
        appendCell(html, desired.getGrayComposition().toString(1));
        appendCell(html, desired.getGrayComposition().toString(1));
    } else {
        html += mMeasuredPaper.toStringTable(mask);
    }
    html += "<td class='delta_col'> </td></tr>\n";

    bool odd = true;
    for (const auto& entry : mGrayTints) {
        const double tint = entry.first;
        if (mGraySetup->GetGrayDesiredValue(weight, tint, &paperAim, &solidAim, desired, desiredSample) != 0) {
            mErrorHandler->ClearEvent();
            continue;
        }
        html += odd ? "<tr class='odd'>" : "<tr>";
        odd = !odd;
        CErrorHandler::AppendFormat(html, "<td>%5.1f%%</td>", tint * 100.0);
        html += desired.getGrayComposition().toString(2);
        appendCell(html, desiredSample.getLab().toString());
        if (testChart) {
            appendCell(html, desired.getGrayComposition().toString(1));
            appendCell(html, entry.second.first.toString(1));
            html += "<td class='delta_col'>" +
                    difference(entry.second.first, desired.getGrayComposition()).toString(1) + "</td>";
            continue;
        }
        const CVCALC_CColorSample& measured = entry.second.second;
        html += measured.toStringTable(mask);
        double deltaCh = 0.0;
        double deltaE = 0.0;
        if (tint > 0.0) {
            const CVCALC_CLab& m = measured.getLab();
            const CVCALC_CLab& d = desiredSample.getLab();
            deltaCh = std::sqrt((m.a - d.a) * (m.a - d.a) + (m.b - d.b) * (m.b - d.b));
            deltaE = m.CalcDeltaE(d);
        }
        CErrorHandler::AppendFormat(html, "<td>%5.2f</td><td class='delta_col'>%5.2f</td>", deltaCh, deltaE);
    }

    if (mGraySetup->GetGrayDesiredValue(weight, 1.0, &paperAim, &solidAim, desired, desiredSample) != 0) {
        mErrorHandler->ClearEvent();
        html += "</tbody>\n</table></p>\n<p>No valid desired value</p>\n";
        return html;
    }
    html += odd ? "<tr class='odd'>" : "<tr>";
    html += "<td>100.0%</td>";
    html += desired.getGrayComposition().toString(2);
    appendCell(html, desiredSample.getLab().toString());
    if (testChart) {
        appendCell(html, desired.getGrayComposition().toString(1));
        appendCell(html, desired.getGrayComposition().toString(1));
    } else {
        html += mMeasuredSolid.toStringTable(mask);
    }
    html += "<td class='delta_col'> </td></tr>\n</tbody>\n</table>\n</p>\n";
    return html;
}

} // namespace CorvaneCalculator
