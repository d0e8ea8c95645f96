// Helpers of the curve-set document tests.
#include "CurveSetXmlSupport.h"

#include <regex>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>

namespace BrimtalTest {

const std::vector<CVCALC_CInk>& processInks()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    return inks;
}

const std::vector<CVCALC_CInk>& sixteenInks()
{
    static const std::vector<CVCALC_CInk> inks = [] {
        std::vector<CVCALC_CInk> list = processInks();
        for (const CVCALC_CInk* ink : {&CVCALC_CInk::OrangeInk(), &CVCALC_CInk::RedInk(), &CVCALC_CInk::GreenInk(),
                                       &CVCALC_CInk::BlueInk(), &CVCALC_CInk::VioletInk()})
            list.push_back(*ink);
        for (int i = 0; i < 7; ++i) {
            const std::string name = "PANTONE " + std::to_string(185 + i) + " C";
            list.emplace_back("PANTONE+ Solid Coated", name, name);
        }
        return list;
    }();
    return inks;
}

CVCALC_CCorvaneCurve pressCurve(const char* name)
{
    CVCALC_CCorvaneCurve curve(nullptr);
    EXPECT_TRUE(curve.SetCorvaneParameters(name)) << name;
    return curve;
}

CVCALC_CCorvaneCurve flexibleCurve(const char* name, double keep0, int highlight, double keep100, int shadow)
{
    CVCALC_CCorvaneCurve curve = pressCurve(name);
    EXPECT_TRUE(curve.SetCVAdvancedParameters(keep0, highlight, keep100, shadow));
    return curve;
}

CurveRoot::CurveRoot()
{
    std::filesystem::create_directories(m_dir.path() / "refdgc");
}

std::string CurveRoot::text(const std::string& name) const
{
    return TestSupport::readFile(m_dir / (name + ".corvx"));
}

NoneCurveSet::NoneCurveSet(const std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CCorvaneCurve>& curves)
    : curveSet(handler)
{
    const CVCALC_CCorvaneStrategy_i strategy(&handler, inks, curves);
    EXPECT_EQ(curveSet.InitCurveSet(inks, &strategy), 0);
}

CVCALC_CHistory_element_i NoneCurveSet::record(long long id, bool completed) const
{
    CVCALC_CHistory_element_i r(const_cast<CErrorHandler&>(handler));
    r.SetID(CVCALC_TimeStamp(id));
    r.SetActionType(CVCALC_CHistory_element_i::eCurveChanges);
    r.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(curveSet.GetCorvaneStrategy()));
    r.SetCompleted(completed);
    return r;
}

std::string relaxedPrologue(const std::string& savedText)
{
    std::string prologue = savedText.substr(0, savedText.find("]>\n") + 3);
    const std::pair<const char*, const char*> replacements[] = {
        {"#REQUIRED", "#IMPLIED"},
        {"IDREF", "CDATA"},
        {"(Setup|Measurement|CurveChanges)", "CDATA"},
        {"(NONE|HALF|FULL)", "CDATA"},
        {"<!ELEMENT history (lastRecord,record+)>", "<!ELEMENT history (lastRecord|record)*>"},
        {"<!ELEMENT lastRecord (action, strategy)>", "<!ELEMENT lastRecord (action|strategy)*>"},
        {"<!ELEMENT record (action?, strategy?)>", "<!ELEMENT record (action|strategy|NONE)*>"},
        {"<!ELEMENT strategy (NONE|ink*)>", "<!ELEMENT strategy (NONE|ink)*>"},
        {"<!ELEMENT ink (NONE|CVCurve|CVCurveAdv)>", "<!ELEMENT ink (NONE|CVCurve|CVCurveAdv)*>"},
        {"<!ELEMENT administration (creationDate,modificationDate,annotation,tags)>",
         "<!ELEMENT administration (creationDate|modificationDate|annotation|tags)*>"},
        {"<!ELEMENT tags (NONE|tag*)>", "<!ELEMENT tags (NONE|tag)*>"},
        {"<!ELEMENT setup (toneMeasurementChannelSetup+,grayBalanceSetup)>", "<!ELEMENT setup ANY>"},
    };
    for (const auto& r : replacements) {
        const std::string from = r.first;
        for (size_t at = prologue.find(from); at != std::string::npos; at = prologue.find(from, at + 1))
            prologue.replace(at, from.size(), r.second);
    }
    return prologue;
}

std::string withTail(const std::string& savedText, const std::string& body)
{
    const size_t strategyEnd = savedText.find("</strategy>");
    const size_t rootEnd = savedText.rfind("</colDgc_xml>");
    if (strategyEnd == std::string::npos || rootEnd == std::string::npos)
        return savedText;
    const size_t from = strategyEnd + std::string("</strategy>").size();
    return savedText.substr(0, from) + body + savedText.substr(rootEnd);
}

std::string withoutModificationDate(const std::string& text)
{
    static const std::regex date("<modificationDate>[^<]*</modificationDate>");
    return std::regex_replace(text, date, "<modificationDate/>");
}

bool xmllintValid(const std::filesystem::path& file, std::string* output)
{
    const TestSupport::ChildExit exit =
        TestSupport::runProgram({"xmllint", "--valid", "--noout", "--nonet", file.string()}, output);
    return exit.exited && exit.code == 0;
}

} // namespace BrimtalTest
