// The whole road of the linearisation step through the exported classes only: a curve set from
// the demo template, a setup version, measurements for a modified target from FOGRA39L and from
// a P2P25 chart of the simulated press, the save, xmllint, and a reload that gives the same
// setup report, text and measurement reports; once in the C locale and once in German.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include <Brimtal/Brimtal.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "support/CurveSetFolders.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";
const char* const kTemplate = "FOGRA39L_CMYK_Demo";
// extra 2: the advanced curves; gray finder 1; feather-off from 50 % to 100 %.
const int kCalcParameters = 2 | (1 << 2) | ((50 + 1) << 8) | ((100 + 1) << 16);

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The measurement report as the program shows it: a document of its own.
std::string asDocument(const std::string& report)
{
    std::string body = replaced(report, "__DeltaChar__", "&#916");
    body = replaced(body, "<h2>", "<p class=page-break-before></p><h2>");
    return "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01//EN' 'http://www.w3.org/TR/html4/strict.dtd'>"
           "<HTML><HEAD><LINK href='Trevalle_MeasReport.css' rel='stylesheet' type='text/css'></HEAD>"
           "<body>" +
           body + "</body></html>";
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether text at i holds the digits and separators of pattern ('9' a digit, 'A' an upper-case
// letter, 'a' a lower-case one, anything else itself).
bool matches(const std::string& text, size_t i, const char* pattern)
{
    for (; *pattern; ++pattern, ++i) {
        if (i >= text.size())
            return false;
        const char c = text[i];
        const bool ok = *pattern == '9'   ? digit(c)
                        : *pattern == 'A' ? c >= 'A' && c <= 'Z'
                        : *pattern == 'a' ? c >= 'a' && c <= 'z'
                                          : c == *pattern;
        if (!ok)
            return false;
    }
    return true;
}

// The text with dates, times and record identifiers (microsecond counts) taken out, and the
// folder of the run named alike.
std::string withoutDatesAndIdentifiers(const std::string& text, const std::string& folder)
{
    const std::string in = folder.empty() ? text : replaced(text, folder, "<folder>/");
    std::string out;
    for (size_t i = 0; i < in.size();) {
        if (!digit(in[i]) || (i > 0 && digit(in[i - 1]))) {
            out += in[i++];
            continue;
        }
        size_t end = i;
        while (end < in.size() && digit(in[end]))
            ++end;
        if (matches(in, i, "9999-99-99T99:99:99")) {
            end = i + 19;
            while (end < in.size() && (digit(in[end]) || in[end] == '+' || in[end] == '.' || in[end] == 'Z'))
                ++end;
            out += "<date>";
        } else if (matches(in, i, "99Aaa9999") || matches(in, i, "9Aaa9999")) {
            end = i + (digit(in[i + 1]) ? 9 : 8);
            out += "<date>";
        } else if (end - i >= 10) {
            out += "<id>";
        } else {
            out.append(in, i, end - i);
        }
        i = end;
    }
    return out;
}

bool xmllintValid(const std::filesystem::path& file, std::string* output)
{
    const TestSupport::ChildExit exit =
        TestSupport::runProgram({"xmllint", "--valid", "--noout", "--nonet", file.string()}, output);
    return exit.exited && exit.code == 0;
}

// What one run of the road leaves behind.
struct Road {
    std::string saved; // the ".corvx" file
    std::string folder;
};

class CurveSetRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kFogra))
            GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
        const char* mondavel = std::getenv("XJ_DATA_MONDAVEL");
        ASSERT_NE(mondavel, nullptr);
        dataFolder = mondavel;
    }

    // The demo template in folder: the installation's, or until it has one, made the same way
    // through the facade (logic "CMYK" on "FOGRA39L coated", every channel with the paper and
    // solid of its metric).
    std::string demoTemplate(const std::string& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
            if (entry.path().extension() == ".corvx") {
                std::filesystem::copy_file(entry.path(), folder + entry.path().filename().string());
                return entry.path().stem().string();
            }
        }
        CErrorHandler h(1);
        CVCALC_CCVCurveSet demo(h);
        EXPECT_GE(demo.CreateCurveSet(eLogicCMYK, BrimtalTest::SimulatedPress::Inks(), {}), 0)
            << h.GetEventString();
        CVCALC_CSetup* setup = demo.GetNewSetup();
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return kTemplate;
        EXPECT_EQ(setup->SetTargetProfileName("FOGRA39L coated"), 0) << h.GetEventString();
        for (const std::string& id : setup->GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel* channel = setup->GetToneSetupChannel(id);
            channel->SetPaperAndSolidValues(-1.0, -1.0);
            EXPECT_TRUE(channel->HasValidPaperAndSolid()) << id;
        }
        demo.GetCurveSetInfo().mAnnotation = "Demo curve set\nFOGRA39L coated";
        EXPECT_GE(demo.SaveCurveSet(kTemplate, false, false, folder.c_str()), 0) << h.GetEventString();
        return kTemplate;
    }

    CVCALC_CCVCurveSet::CSetupModifiedTargetData data(const CVCALC_CInk& ink, const std::string& file) const
    {
        CVCALC_CCVCurveSet::CSetupModifiedTargetData d;
        d.userName = "anna";
        d.measurementInfo = std::string("linearisation of ") + ink.GetInkName();
        d.ink = ink;
        d.measuredFiles = {file};
        d.screen = CVCALC_CScreenInfo("FM 25", 0.0, 150.0, 2, 0.05, false);
        d.transitionScale = 0.5;
        d.transitionTarget = 0.05;
        d.calcParameters = kCalcParameters;
        return d;
    }

    // One workflow call on c; checks the record it leaves and gives the report.
    std::string measure(CVCALC_CCVCurveSet& c, CErrorHandler& h,
                        const CVCALC_CCVCurveSet::CSetupModifiedTargetData& d)
    {
        const CVCALC_CHistory& history = c.GetHistory();
        const unsigned int records = history.GetNumRecords();
        const CVCALC_CCorvaneStrategy before = c.GetCurveSetCVStrategy();
        std::string report;
        EXPECT_GE(c.createMeasurementForModifiedTarget(d, before, nullptr, &report), 0) << h.GetEventString();
        EXPECT_EQ(c.GetNewMeasurement(), nullptr);
        EXPECT_EQ(history.GetNumRecords(), records + 1);
        const CVCALC_CHistory_element* record = history.GetRecord(history.GetNumRecords() - 1);
        EXPECT_NE(record, nullptr);
        if (!record)
            return report;
        EXPECT_EQ(record->GetActionType(), 2); // "Measurement"
        EXPECT_TRUE(record->IsCompleted());
        EXPECT_TRUE(history.IsActiveRecord(*record));
        EXPECT_EQ(record->GetSetupID(), c.GetActiveSetup()->GetID());
        const CVCALC_CMeasurement* m = history.GetMeasurement(*record);
        EXPECT_NE(m, nullptr);
        if (!m)
            return report;
        std::string user, info;
        m->GetUserInfo(user, info);
        EXPECT_EQ(user, d.userName);
        EXPECT_EQ(info, d.measurementInfo);
        EXPECT_TRUE(m->HasToneChannelMeasurement(d.ink.GetID()));
        // The calculated curves are the record's and applied to the curve set.
        EXPECT_EQ(record->GetCorvaneStrategy(), m->GetCalculatedCorvaneStrategy());
        EXPECT_EQ(c.GetCurveSetCVStrategy(), record->GetCorvaneStrategy());
        EXPECT_NE(c.GetCurveSetCVStrategy(), before);
        EXPECT_TRUE(c.GetCurveSetCVStrategy().hasValidNodes());
        EXPECT_EQ(report, asDocument(m->GetMeasurementReport(0)));
        return report;
    }

    Road run(const TestSupport::TempDir& dir)
    {
        Road road;
        road.folder = dir.str();
        std::filesystem::create_directories(dir.path() / "refdgc");
        CVCALC_CFileSpecs* specs = CVCALC_CFileSpecs::GetInstance();
        EXPECT_EQ(specs->SetCVCurveSet_Path(road.folder), 0);
        EXPECT_EQ(specs->SetCVCurveSetTemplate_Path(road.folder), 0);
        const std::string templateName = demoTemplate(road.folder);

        CErrorHandler h(1);
        CVCALC_CCVCurveSet c(h);
        EXPECT_GE(c.CreateCurveSet(templateName, nullptr), 0) << h.GetEventString();
        EXPECT_EQ(c.GetLogic(), eLogicCMYK);
        EXPECT_EQ(c.GetHistory().GetNumRecords(), 1u);
        EXPECT_TRUE(contains(c.GetSetupInfo("Setup"), "FOGRA39L coated")) << c.GetSetupInfo("Setup");

        // A setup version: cyan on an FM screen with a transition point.
        CVCALC_CSetup* setup = c.StartNewSetup(nullptr, nullptr);
        EXPECT_NE(setup, nullptr) << h.GetEventString();
        if (!setup)
            return road;
        CVCALC_CToneSetupChannel* cyan = setup->GetToneSetupChannel(CVCALC_CInk::CyanInk().GetID());
        EXPECT_NE(cyan, nullptr);
        if (!cyan)
            return road;
        const CVCALC_CScreenInfo fm("FM 25", 0.0, 150.0, 2, 0.05, false);
        EXPECT_EQ(cyan->SetScreenInfo(fm), 0);
        EXPECT_EQ(cyan->SetTargetCurveTransition(0.38, 5.0), 0);
        EXPECT_GE(c.CloseSetup(true), 0) << h.GetEventString();
        EXPECT_EQ(c.GetHistory().GetNumRecords(), 2u);
        EXPECT_EQ(c.GetActiveSetup()->GetToneSetupChannel(CVCALC_CInk::CyanInk().GetID())->GetScreenInfo(),
                  fm);

        // FOGRA39L (1617 patches) mapped onto "IT874_cmyk_Visual" for cyan.
        const std::string fograReport = measure(c, h, data(CVCALC_CInk::CyanInk(), kFogra));
        EXPECT_TRUE(contains(fograReport, "cyan")) << fograReport.substr(0, 2000);

        // The press prints the P2P25 chart through the curves now applied, for magenta.
        const std::unique_ptr<BrimtalTest::SimulatedPress> press =
            BrimtalTest::SimulatedPress::MurrayDaviesPress(0.8);
        EXPECT_TRUE(press);
        if (!press)
            return road;
        const CVCALC_TCGats layout((dataFolder + "P2P25.it8").c_str(), &h);
        EXPECT_EQ(layout.GetNrSamples(0), 300);
        const std::string chart = (dir.path() / "P2P25_measured.it8").string();
        EXPECT_EQ(press->PrintChart(layout, c.GetCurveSetCVStrategy(), chart, h), 0) << h.GetEventString();
        const std::string pressReport = measure(c, h, data(CVCALC_CInk::MagentaInk(), chart));

        EXPECT_GE(c.SaveCurveSet("road", false, false, nullptr), 0) << h.GetEventString();
        EXPECT_FALSE(c.IsDirty());
        const std::filesystem::path file = dir.path() / "road.corvx";
        std::string lint;
        EXPECT_TRUE(xmllintValid(file, &lint)) << lint;
        road.saved = TestSupport::readFile(file);

        CErrorHandler h2(1);
        CVCALC_CCVCurveSet loaded(h2);
        EXPECT_EQ(loaded.LoadCurveSet("road"), 0) << h2.GetEventString();
        EXPECT_EQ(loaded.GetSetupInfo("Setup"), c.GetSetupInfo("Setup"));
        // Known fault of the document's date code, mended on its own branch: a saved modification
        // date reads back as "17Dec2026" instead of its ISO text. A template made here already
        // went through a save, so both texts carry the short form; the installation's template
        // keeps the ISO text, and this comparison trips on that one line until the fix lands.
        EXPECT_EQ(loaded.toString(1, "Curve set", nullptr), c.toString(1, "Curve set", nullptr));
        const CVCALC_CHistory& history = loaded.GetHistory();
        EXPECT_EQ(history.GetNumRecords(), 4u);
        if (history.GetNumRecords() != 4u)
            return road;
        // The reloaded measurements calculate again from what the document keeps: the same
        // reports as the workflow returned.
        const std::string reports[] = {fograReport, pressReport};
        for (unsigned int i = 0; i < 2; ++i) {
            const CVCALC_CMeasurement* m = history.GetMeasurement(*history.GetRecord(2 + i));
            EXPECT_NE(m, nullptr) << i;
            if (m) {
                EXPECT_EQ(asDocument(m->GetMeasurementReport(0)), reports[i]) << i;
            }
        }

        // Saved again, the reloaded curve set is the same file; reloaded, the same text.
        EXPECT_GE(loaded.SaveCurveSet("again", false, true, nullptr), 0) << h2.GetEventString();
        EXPECT_EQ(withoutDatesAndIdentifiers(TestSupport::readFile(dir.path() / "again.corvx"), ""),
                  withoutDatesAndIdentifiers(road.saved, ""));
        CErrorHandler h3(1);
        CVCALC_CCVCurveSet again(h3);
        EXPECT_EQ(again.LoadCurveSet("again"), 0) << h3.GetEventString();
        EXPECT_EQ(again.toString(1, "Curve set", nullptr), loaded.toString(1, "Curve set", nullptr));
        EXPECT_EQ(again.GetHistory().GetNumRecords(), 4u);
        return road;
    }

    std::string dataFolder;
    BrimtalTest::CurveSetFolders savedFolders;
};

// The process locale for a scope: the C library's and the C++ global one.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : m_c(std::setlocale(LC_ALL, nullptr)), m_cpp(std::locale())
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
        try {
            std::locale::global(std::locale(name));
        } catch (const std::exception&) {
            m_ok = false;
        }
    }
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, m_c.c_str());
        std::locale::global(m_cpp);
    }
    bool ok() const { return m_ok; }

private:
    std::string m_c;
    std::locale m_cpp;
    bool m_ok = false;
};

TEST_F(CurveSetRoad, FromTemplateToReloadInTheCAndTheGermanLocale)
{
    TestSupport::TempDir first;
    Road inC;
    {
        ProcessLocale locale("C");
        inC = run(first);
    }
    ASSERT_FALSE(HasFailure());
    ProcessLocale german("de_DE.UTF-8");
    if (!german.ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    TestSupport::TempDir second;
    const Road inGerman = run(second);
    // The same document apart from dates and identifiers.
    EXPECT_EQ(withoutDatesAndIdentifiers(inGerman.saved, inGerman.folder),
              withoutDatesAndIdentifiers(inC.saved, inC.folder));
}

} // namespace
