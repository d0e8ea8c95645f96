// HTML pieces shared by the reports.
#include "ReportHtml.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

std::string brimtalInkHeading(unsigned int rgb, const std::string& text)
{
    std::string html = "<h3><table class='inkname' cellspacing=0>\n<tr><td class='inkname'>";
    CErrorHandler::AppendFormat(
        html, "<div style='height:10px;width:10px;border:1px solid #000;background-color:#%06X;'></div>", rgb);
    html += "</td><td class='inkname'>";
    html += text;
    html += "</td></tr>\n</table></h3>\n";
    return html;
}

std::string brimtalInkHeading(const CVCALC_CInk& ink)
{
    return brimtalInkHeading(ink.GetRGBCode256(0), ink.toString());
}

std::string brimtalBoldParagraph(const char* text)
{
    return std::string("<p style='font-weight:bold;text-decoration:underline;'>") + text + "</p>\n";
}

std::string brimtalReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace CorvaneCalculator
