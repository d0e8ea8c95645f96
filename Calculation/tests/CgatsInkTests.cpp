// Ink detection of CGATS files (ink sets, channel descriptions, solids) and mapping inks onto a
// set of inks, over the demo ink database.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

#include <TestSupport/TempDir.h>

#include "CgatsTestCharts.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_TCGats;
using namespace BrimtalTest;

namespace {

// FOGRA39 solids (ISO 12647-2 aims), which the demo database's process inks carry.
const char* const kCyanLab[3] = {"55", "-37", "-50"};
const char* const kMagentaLab[3] = {"48", "74", "-3"};
const char* const kYellowLab[3] = {"89", "-5", "93"};
const char* const kBlackLab[3] = {"16", "0", "0"};

const CVCALC_CInk kDemoOrange("PMS1000C", "Demo Orange C", "Demo Orange C");

// A chart of nCLR channels with Lab values: one row per patch (tints of every channel, Lab).
struct Patch {
    std::vector<std::string> tints;
    const char* const* lab;
};

class InkChart {
public:
    InkChart(int channels, const std::vector<Patch>& patches,
             const std::vector<std::pair<std::string, std::string>>& keywords)
    {
        std::vector<std::string> fields{"SAMPLE_ID"};
        for (int c = 1; c <= channels; ++c)
            fields.push_back(std::to_string(channels) + "CLR_" + std::to_string(c));
        fields.insert(fields.end(), {"LAB_L", "LAB_A", "LAB_B"});
        std::vector<std::vector<std::string>> rows;
        int id = 1;
        for (const Patch& p : patches) {
            std::vector<std::string> row{std::to_string(id++)};
            row.insert(row.end(), p.tints.begin(), p.tints.end());
            row.insert(row.end(), {p.lab[0], p.lab[1], p.lab[2]});
            rows.push_back(row);
        }
        m_path = writeChart(m_dir.path(), "inks.it8", chartText(keywords, fields, rows));
        m_chart = std::make_unique<CVCALC_TCGats>(m_path.c_str(), &m_handler);
    }
    const CVCALC_TCGats& chart() const { return *m_chart; }
    CErrorHandler& handler() { return m_handler; }

private:
    TestSupport::TempDir m_dir;
    std::string m_path;
    CErrorHandler m_handler;
    std::unique_ptr<CVCALC_TCGats> m_chart;
};

std::vector<std::pair<std::string, std::string>> descriptions(const std::vector<std::string>& texts,
                                                              const char* inkSet)
{
    std::vector<std::pair<std::string, std::string>> k;
    if (inkSet)
        k.emplace_back("INK_SET", inkSet);
    for (std::size_t i = 0; i < texts.size(); ++i)
        k.emplace_back("PROCESS_COLOR_DESCRIPTION_" + std::to_string(i + 1), "\"" + texts[i] + "\"");
    return k;
}

// Solids of C, M, Y, K in the given channels of a chart of n channels, and paper.
std::vector<Patch> solids(int n, const std::vector<const char* const*>& labs)
{
    static const char* const paperLab[3] = {"95", "0", "-2"};
    std::vector<Patch> patches{{std::vector<std::string>(static_cast<std::size_t>(n), "0"), paperLab}};
    for (std::size_t c = 0; c < labs.size(); ++c) {
        std::vector<std::string> tints(static_cast<std::size_t>(n), "0");
        tints[c] = "100";
        patches.push_back({tints, labs[c]});
    }
    return patches;
}

std::vector<std::string> ids(const std::vector<CVCALC_CInk>& inks)
{
    std::vector<std::string> out;
    for (const CVCALC_CInk& i : inks)
        out.push_back(std::string(i.GetInkBookName()) + "/" + i.GetInkName());
    return out;
}

TEST(BrimtalCgatsInks, PredefinedInkSetKeptOrForced)
{
    const std::vector<std::string> orangeSet{"process/cyan", "process/magenta", "process/yellow",
                                             "process/black", "ClassicColors/Orange"};
    InkChart f(5, solids(5, {kCyanLab, kMagentaLab, kYellowLab, kBlackLab}), descriptions(orangeSet, "3"));
    std::vector<CVCALC_CInk> inks{CVCALC_CInk::RedInk()};
    const std::vector<CVCALC_CInk> candidates{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk(),
                                              CVCALC_CInk::RedInk()};
    EXPECT_EQ(f.chart().getInksInCGATS(inks, &candidates, false), 5);
    EXPECT_EQ(ids(inks), orangeSet);
    // Forced: recognised and mapped onto the candidates, where orange's nearest is red.
    EXPECT_EQ(f.chart().getInksInCGATS(inks, &candidates, true), 5);
    EXPECT_EQ(ids(inks), (std::vector<std::string>{"process/cyan", "process/magenta", "process/yellow",
                                                   "process/black", "ClassicColors/Red"}));
    EXPECT_FALSE(f.handler().hasEvent()) << f.handler().GetEventString();

    // A set whose size does not fit the channels gives nothing.
    InkChart g(5, solids(5, {}), descriptions({}, "0"));
    EXPECT_EQ(g.chart().getInksInCGATS(inks, nullptr, false), 0);
    EXPECT_TRUE(inks.empty());
}

TEST(BrimtalCgatsInks, CustomSetByDescriptions)
{
    const std::vector<std::string> spots{"PMS1000C/Demo Warm Red C", "PMS1000C/Demo Green C",
                                         "PMS1000C/Demo Gold C", "PMS1000C/Demo Purple C"};
    // Solids of process inks: descriptions win, nothing is recognised by colour.
    InkChart f(4, solids(4, {kCyanLab, kMagentaLab, kYellowLab, kBlackLab}), descriptions(spots, "22"));
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(f.chart().getInksInCGATS(inks, nullptr, false), 4);
    EXPECT_EQ(ids(inks), spots);
    EXPECT_STREQ(inks[0].GetInkGenName(), "Demo Warm Red C");
}

TEST(BrimtalCgatsInks, SolidsRecognisedWhenDescriptionsFail)
{
    InkChart f(4, solids(4, {kMagentaLab, kCyanLab, kBlackLab, kYellowLab}),
               descriptions({"nobook/noink", "process/cyan", "process/black", "process/yellow"}, nullptr));
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(f.chart().getInksInCGATS(inks, nullptr, false), 4);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::MagentaInk(), CVCALC_CInk::CyanInk(),
                                              CVCALC_CInk::BlackInk(), CVCALC_CInk::YellowInk()}));
    EXPECT_TRUE(f.handler().hasError());
    EXPECT_EQ(std::string(f.handler().GetEventString()).rfind("No valid CMS ink:noink book:nobook", 0), 0u)
        << f.handler().GetEventString();
}

TEST(BrimtalCgatsInks, MissingChannelsFilledWithTheNextStandardInks)
{
    InkChart f(6, solids(6, {kCyanLab, kMagentaLab, kYellowLab, kBlackLab}), {});
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(f.chart().getInksInCGATS(inks, nullptr, false), 6);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk(),
                                              CVCALC_CInk::OrangeInk(), CVCALC_CInk::RedInk()}));
}

TEST(BrimtalCgatsInks, MoreRecognisedThanCandidates)
{
    InkChart f(4, solids(4, {kCyanLab, kMagentaLab, kYellowLab, kBlackLab}), {});
    const std::vector<CVCALC_CInk> two{CVCALC_CInk::MagentaInk(), CVCALC_CInk::CyanInk()};
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(f.chart().getInksInCGATS(inks, &two, false), -2);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::OtherInks(), CVCALC_CInk::OtherInks()}));
}

TEST(BrimtalCgatsInks, NothingRecognised)
{
    // No solid at all and no descriptions: nothing found, the descriptions do not fit.
    InkChart f(3, {{{"50", "50", "0"}, kBlackLab}}, {});
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(f.chart().getInksInCGATS(inks, nullptr, false), -1);
    EXPECT_TRUE(inks.empty());
    EXPECT_EQ(f.chart().getInksInCGATS(inks, nullptr, true), -1);
}

TEST(BrimtalCgatsInks, DescriptionsByNameAlone)
{
    struct Case {
        std::string description;
        const char* ink;   // expected "book/name", null when none
        const char* event; // start of the expected event
    } cases[] = {
        {"Demo Warm Red", "PMS1000C/Demo Warm Red C", nullptr},
        {"Demo Gold C\r", "PMS1000C/Demo Gold C", nullptr},
        {"Cyan", "process/cyan", nullptr},
        {"Not An Ink", nullptr, "No CMS ink found for Not An Ink"},
        {"PMS1000C/Demo Blue C", nullptr, "No valid CMS ink:Demo Blue C book:PMS1000C"},
        {std::string(256, 'x'), nullptr, "No CMS ink found for xxxx"},
        {"PMS1000C/" + std::string(300, 'y'), nullptr, "No CMS ink found for PMS1000C/yyy"},
    };
    for (const Case& c : cases) {
        InkChart f(1, {{{"100"}, kCyanLab}}, descriptions({c.description}, "22"));
        std::vector<CVCALC_CInk> inks;
        const int r = f.chart().getInksInCGATS(inks, nullptr, false);
        if (c.ink) {
            EXPECT_EQ(r, 1) << c.description;
            EXPECT_EQ(ids(inks), std::vector<std::string>{c.ink}) << c.description;
            EXPECT_FALSE(f.handler().hasEvent()) << f.handler().GetEventString();
        } else {
            // The cyan solid is then recognised by colour.
            EXPECT_EQ(ids(inks), std::vector<std::string>{"process/cyan"}) << c.description;
            EXPECT_EQ(std::string(f.handler().GetEventString()).rfind(c.event, 0), 0u)
                << f.handler().GetEventString();
            EXPECT_EQ(f.handler().GetEventNr(), -1);
        }
    }
}

TEST(BrimtalCgatsInks, MapOntoASetOfInks)
{
    std::vector<CVCALC_CInk> mapped;
    int byColour = -1;
    EXPECT_EQ(CVCALC_TCGats::mapInksToSetOfInks({CVCALC_CInk::CyanInk(), kDemoOrange},
                                                {CVCALC_CInk::CyanInk(), CVCALC_CInk::OrangeInk()}, mapped,
                                                byColour),
              2);
    EXPECT_EQ(byColour, 1);
    EXPECT_EQ(mapped, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::OrangeInk()}));

    EXPECT_EQ(CVCALC_TCGats::mapInksToSetOfInks({CVCALC_CInk::CyanInk(), kDemoOrange}, {}, mapped, byColour),
              0);
    EXPECT_EQ(byColour, 0);
    EXPECT_EQ(mapped, (std::vector<CVCALC_CInk>{CVCALC_CInk::OtherInks(), CVCALC_CInk::OtherInks()}));

    // Ties: the lower index gets the nearest ink, the other its next best unused one.
    EXPECT_EQ(CVCALC_TCGats::mapInksToSetOfInks(
                  {kDemoOrange, kDemoOrange},
                  {CVCALC_CInk::GreenInk(), CVCALC_CInk::OrangeInk(), CVCALC_CInk::RedInk()}, mapped,
                  byColour),
              2);
    EXPECT_EQ(mapped, (std::vector<CVCALC_CInk>{CVCALC_CInk::OrangeInk(), CVCALC_CInk::RedInk()}));

    // Identity is case-blind and takes each ink of the set once; an ink the database lacks
    // stays unassigned.
    EXPECT_EQ(CVCALC_TCGats::mapInksToSetOfInks({CVCALC_CInk("PROCESS", "Cyan", "Cyan"),
                                                 CVCALC_CInk::CyanInk(), CVCALC_CInk("x", "y", "y")},
                                                {CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk()}, mapped,
                                                byColour),
              2);
    EXPECT_EQ(byColour, 1);
    EXPECT_EQ(mapped, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                                CVCALC_CInk::OtherInks()}));
}

} // namespace
