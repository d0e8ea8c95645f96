// Measured files imported into a measurement: the paper and ink samples, the tone values per
// channel, the gray values with a measured or an interpolated CMY solid, the CMY channel of a
// "3C_K" setup, and the stops with their events.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CgatsLoaderCharts.h"
#include "CgatsTestCharts.h"
#include "MeasurementTestSupport.h"

using namespace CorvaneCalculator;
using BrimtalTest::MeasurementFixture;
using BrimtalTest::Patch;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

const std::vector<CVCALC_CInk>& cmyk()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    return inks;
}

// A measurement from CGATS files of a CMYK curve set with its default setup, no event pending.
std::unique_ptr<CVCALC_CMeasurement_i> makeCmykCgatsMeasurement(MeasurementFixture& f)
{
    f.setup.CreateDefaultSetup(eLogicCMYK, cmyk(), nullptr);
    f.strategy.SetInks(f.setup.GetInks(false), {});
    f.handler.ClearEvent();
    return f.make(eMeasurementFromCGATS);
}

// The polynomial gray of tint t with lightness L (neutral).
Patch grayPatch(double t, double L)
{
    const CVCALC_CColorComposition c = CVCALC_CP2P25GrayFinder::getGrayFinder()->GetGrayComposition(t, 3);
    return Patch{c[0] * 100.0, c[1] * 100.0, c[2] * 100.0, 0.0, L, 0.0, 0.0};
}

double deltaE(const Patch& a, const Patch& b)
{
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// A setup of the logic over C, M, Y, K whose channels are measured in % DeltaE to paper, so that
// charts of Lab values alone carry tone values.
struct Import {
    explicit Import(ELogic logic = eLogicCMYK, EMeasurementType type = eMeasurementFromCGATS) : f({})
    {
        f.setup.CreateDefaultSetup(logic, logic == eLogic3C_K ? BrimtalTest::cmyInks() : cmyk(), nullptr);
        for (const std::string& id : f.setup.GetToneSetupChannelIDs()) {
            f.setup.GetToneSetupChannel_i(id)->SetMetric(eMetricRelativeDeltaE);
            f.setup.GetToneSetupChannel_i(id)->SetPaperAndSolidValues(0.0, 1.0);
        }
        f.strategy.SetInks(f.setup.GetInks(false), {});
        f.handler.ClearEvent();
        m = f.make(type);
    }
    int run(const std::vector<Patch>& patches)
    {
        const std::string path = BrimtalTest::writeMeasured(dir.path(), "chart.it8", patches);
        return m->ImportMeasuredDataFiles({path}, {2}, &inks, report, texts);
    }
    bool complete(const CVCALC_CInk& ink) const { return m->HasToneChannelMeasurement(ink.GetID()); }

    MeasurementFixture f;
    std::unique_ptr<CVCALC_CMeasurement_i> m;
    TestSupport::TempDir dir;
    std::vector<CVCALC_CInk> inks = cmyk();
    std::string report;
    std::vector<std::string> texts;
};

TEST(BrimtalImport, NoPaperStopsWithItsReport)
{
    Import im;
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    patches.erase(patches.begin());
    EXPECT_EQ(im.run(patches), -1007);
    EXPECT_EQ(im.report, "No paper measured\n");
    EXPECT_EQ(im.texts.size(), 1u);
    for (const CVCALC_CInk& ink : cmyk())
        EXPECT_FALSE(im.complete(ink));
    EXPECT_TRUE(im.m->GetInkSolidsMeasurements().empty());
}

TEST(BrimtalImport, TonesWithoutGraysAndAnInkWithoutSolid)
{
    Import im;
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    const Patch paper = patches[0];
    const Patch cyanSolid = patches[1];
    patches.erase(patches.begin() + 4); // no black solid
    EXPECT_EQ(im.run(patches), 9) << im.report;
    const std::string text = im.f.handler.GetEventString();
    EXPECT_NE(text.find("A solid patch for ink " + CVCALC_CInk::BlackInk().toString() + " was not measured."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("No valid CMY compositions are measured."), std::string::npos) << text;
    EXPECT_EQ(im.report.rfind("<h1><b><u>Measured Data</u></b></h1>", 0), 0u);
    for (const CVCALC_CInk& ink : BrimtalTest::cmyInks())
        EXPECT_TRUE(im.complete(ink)) << ink.toString();
    EXPECT_FALSE(im.complete(CVCALC_CInk::BlackInk()));
    EXPECT_FALSE(im.m->IsGrayMeasurementComplete());
    // The loader takes nothing of an ink whose tints come without a solid (it warns so); the
    // import keeps what the loader hands over: for black the paper at 0, no solid, no tints.
    EXPECT_NE(text.find("Patches for Ink " + CVCALC_CInk::BlackInk().toString() +
                        " are measured but no solid patch for this ink was found."),
              std::string::npos)
        << text;
    const CVCALC_ToneSamples* black = im.m->GetInkToneMeasurements(CVCALC_CInk::BlackInk());
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->count(0.0), 1u);
    EXPECT_EQ(black->count(1.0), 0u);
    EXPECT_EQ(black->size(), 1u);
    const CVCALC_ToneSamples* cyanTones = im.m->GetInkToneMeasurements(CVCALC_CInk::CyanInk());
    ASSERT_NE(cyanTones, nullptr);
    EXPECT_EQ(cyanTones->size(), 5u);
    const CVCALC_InkSamples& solids = im.m->GetInkSolidsMeasurements();
    EXPECT_EQ(solids.count(CVCALC_CInk::SubstrateInk()), 1u);
    EXPECT_EQ(solids.count(CVCALC_CInk::CyanInk()), 1u);
    EXPECT_EQ(solids.count(CVCALC_CInk::BlackInk()), 0u);

    // Cyan in % DeltaE to paper: paper 0, the tones relative to the solid's distance.
    double P = -1, S = -1, V = -1, T = -1;
    CVCALC_ToneRecords records;
    ASSERT_EQ(im.m->GetToneMeasurements(CVCALC_CInk::CyanInk().GetID(), P, S, V, T, records), 0);
    ASSERT_EQ(records.size(), 3u);
    const double E = deltaE(cyanSolid, paper);
    for (const SarnithPoint& r : records) {
        const Patch tint{0,
                         0,
                         0,
                         0,
                         95.0 + r.x * (cyanSolid.L - 95.0),
                         r.x * cyanSolid.a,
                         -2.0 + r.x * (cyanSolid.b + 2.0)};
        EXPECT_NEAR(r.y, deltaE(tint, paper) / E, 1e-4) << r.x;
    }
}

TEST(BrimtalImport, GraysWithAnInterpolatedSolid)
{
    // Lightness on a parabola in the gray tint through the paper's 95.
    auto L = [](double t) { return 95.0 - 60.0 * t + 12.0 * t * t; };
    {
        Import im;
        std::vector<Patch> patches = BrimtalTest::basicPatches();
        patches.push_back(grayPatch(0.5, L(0.5)));
        EXPECT_EQ(im.run(patches), 9) << im.f.handler.GetEventString();
        EXPECT_FALSE(im.m->IsGrayMeasurementComplete());
    }
    Import im;
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    for (const double t : {0.25, 0.5, 0.75})
        patches.push_back(grayPatch(t, L(t)));
    EXPECT_EQ(im.run(patches), 10) << im.f.handler.GetEventString();
    EXPECT_NE(std::string(im.f.handler.GetEventString()).find("A CMY solid patch was not measured."),
              std::string::npos);
    CVCALC_CColorSample paper, solid;
    im.m->GetMeasuredPaperSolid(paper, solid);
    EXPECT_NEAR(paper.getLab().L, 95.0, 1e-6);
    EXPECT_NEAR(solid.getLab().L, L(1.0), 1e-6);
    EXPECT_EQ(solid.getLab().a, 0.0);
    EXPECT_EQ(solid.getNumMeasurements(), 1);
    // Not stored as a measured overprint.
    EXPECT_EQ(im.m->GetInkSolidsMeasurements().count(CVCALC_CInk::CMYSolidComposedInk()), 0u);
    EXPECT_TRUE(im.m->IsGrayMeasurementComplete());
    CVCALC_GrayMeasurementMap grays;
    im.m->GetGrayMeasurements(paper, solid, grays);
    EXPECT_EQ(grays.size(), 3u);
}

TEST(BrimtalImport, InterpolatedSolidAlongALine)
{
    // Two grays at one cyan (magenta within the finder's tolerance): with the paper only two
    // distinct tints, so the lightness runs along the line through the paper and their mean.
    Import im;
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    Patch first = grayPatch(0.5, 60.0);
    Patch second = first;
    second.m += 0.4;
    second.L = 58.0;
    patches.push_back(first);
    patches.push_back(second);
    EXPECT_EQ(im.run(patches), 10) << im.f.handler.GetEventString();
    CVCALC_CColorSample paper, solid;
    im.m->GetMeasuredPaperSolid(paper, solid);
    // Least squares through (0, 95), (0.5, 60), (0.5, 58): the line through (0, 95), (0.5, 59).
    EXPECT_NEAR(solid.getLab().L, 95.0 + 2.0 * (59.0 - 95.0), 1e-6);
}

TEST(BrimtalImport, DeltaEBranchOfTheCMYChannel)
{
    Import im(eLogic3C_K);
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    const Patch paper = patches[0];
    const Patch cmySolid{100, 100, 100, 0, 22.0, 0.5, -1.0};
    patches.push_back(cmySolid);
    std::vector<Patch> grays;
    for (const double t : {0.25, 0.5, 0.75}) {
        grays.push_back(grayPatch(t, 95.0 - 70.0 * t));
        grays.back().a = 0.4 * t;
        patches.push_back(grays.back());
    }
    EXPECT_EQ(im.run(patches), 0) << im.f.handler.GetEventString();
    EXPECT_EQ(im.m->GetInkSolidsMeasurements().count(CVCALC_CInk::CMYSolidComposedInk()), 1u);
    double P = -1, S = -1, V = -1, T = -1;
    CVCALC_ToneRecords records;
    ASSERT_EQ(im.m->GetToneMeasurements(kComposedChannelCMY, P, S, V, T, records), 0);
    const double E = deltaE(cmySolid, paper);
    EXPECT_EQ(P, 0.0);
    EXPECT_NEAR(S, E, 1e-4);
    // The solid (gray tint 1) is a gray of the finder too, and gives no record.
    ASSERT_EQ(records.size(), 3u);
    int i = 0;
    for (const SarnithPoint& r : records) {
        EXPECT_NEAR(r.y, deltaE(grays[i], paper) / E, 1e-3) << r.x;
        ++i;
    }
}

TEST(BrimtalImport, ControlStripWithItsGraysAndTheCMYSolid)
{
    // The strip's tones and gray tints are the setup's; its CMY solid is a gray of tint 1 that
    // becomes the measured solid, not a gray tint of the strip.
    Import im(eLogicCMYK, eMeasurementControlStrip);
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    patches.push_back(Patch{100, 100, 100, 0, 22.0, 0.5, -1.0});
    for (const double t : {0.25, 0.5, 0.75})
        patches.push_back(grayPatch(t, 95.0 - 70.0 * t));
    EXPECT_EQ(im.run(patches), 0) << im.f.handler.GetEventString();
    EXPECT_TRUE(im.m->IsGrayMeasurementComplete());
    CVCALC_CColorSample paper, solid;
    CVCALC_GrayMeasurementMap grays;
    im.m->GetGrayMeasurements(paper, solid, grays);
    EXPECT_EQ(grays.size(), 3u);
    EXPECT_NEAR(solid.getLab().L, 22.0, 1e-6);
    for (const CVCALC_CInk& ink : cmyk())
        EXPECT_TRUE(im.complete(ink)) << ink.toString();
}

TEST(BrimtalImport, CalleeThatOnlyPrintsStopsWithAnError)
{
    // Control-strip tones that the setup does not have: the tone channel refuses them.
    Import im(eLogicCMYK, eMeasurementControlStrip);
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    patches.erase(patches.begin() + 4); // a warning is pending first
    for (Patch& p : patches)
        for (double* v : {&p.c, &p.m, &p.y})
            if (*v == 25.0)
                *v = 20.0;
    const int r = im.run(patches);
    EXPECT_LT(r, 0);
    EXPECT_TRUE(im.f.handler.hasError());
    EXPECT_EQ(im.report, im.f.handler.GetEventString());
    EXPECT_NE(im.report.find("Could not set tone measurement for channel " + CVCALC_CInk::CyanInk().GetID()),
              std::string::npos)
        << im.report;
}

TEST(BrimtalImport, Fogra39CompletesTheProcessChannels)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    MeasurementFixture f({});
    auto m = makeCmykCgatsMeasurement(f);
    std::string report;
    std::vector<std::string> texts;
    const int r = m->ImportMeasuredDataFiles({kFogra}, {5}, nullptr, report, texts);
    EXPECT_GE(r, 0) << f.handler.GetEventString();
    for (const CVCALC_CInk& ink : cmyk())
        EXPECT_TRUE(m->HasToneChannelMeasurement(ink.GetID())) << ink.toString() << "\n"
                                                               << f.handler.GetEventString();
    double P = -1, S = -1, V = -1, T = -1;
    CVCALC_ToneRecords records;
    ASSERT_EQ(m->GetToneMeasurements(CVCALC_CInk::MagentaInk().GetID(), P, S, V, T, records), 0);
    EXPECT_GE(records.size(), 7u);
    EXPECT_GT(S - P, 0.5);
    EXPECT_EQ(T, 1.0);
}

// How a chart of the basic patches gives each patch's colour.
enum class ColourForm { Lab, Xyz, Spectrum };

// D50 XYZ of a Lab colour (CIE 1976 inverse), for charts that give XYZ.
std::vector<double> xyzOf(const Patch& p)
{
    const double white[3] = {96.422, 100.0, 82.521};
    const double fy = (p.L + 16.0) / 116.0;
    const double f[3] = {fy + p.a / 500.0, fy, fy - p.b / 200.0};
    std::vector<double> xyz;
    for (int i = 0; i < 3; ++i) {
        const double c = f[i] * f[i] * f[i];
        xyz.push_back(white[i] * (c > 216.0 / 24389.0 ? c : (116.0 * f[i] - 16.0) * 27.0 / 24389.0));
    }
    return xyz;
}

struct Cell {
    std::string field, text;
};

// The basic chart in one colour form with the texts of some cells of one row replaced (row
// counted from 1 among the data rows, field by name) and, when drop names one, that field left
// out. Spectra are flat, at the patch's Y.
std::string chartWithCells(ColourForm form, int row, const std::vector<Cell>& cells,
                           const std::string& drop = "")
{
    std::vector<std::string> fields{"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    if (form == ColourForm::Lab)
        fields.insert(fields.end(), {"LAB_L", "LAB_A", "LAB_B"});
    else if (form == ColourForm::Xyz)
        fields.insert(fields.end(), {"XYZ_X", "XYZ_Y", "XYZ_Z"});
    else
        for (int w = 380; w <= 730; w += 10)
            fields.push_back("nm" + std::to_string(w));
    std::vector<std::vector<std::string>> rows;
    int id = 1;
    for (const Patch& p : BrimtalTest::basicPatches()) {
        std::vector<double> values{p.c, p.m, p.y, p.k};
        if (form == ColourForm::Lab)
            values.insert(values.end(), {p.L, p.a, p.b});
        else if (form == ColourForm::Xyz)
            for (const double v : xyzOf(p))
                values.push_back(v);
        else
            values.insert(values.end(), 36, xyzOf(p)[1] / 100.0);
        std::vector<std::string> texts{std::to_string(id++)};
        for (const double v : values)
            texts.push_back(NumberText::format("%.6f", v));
        rows.push_back(texts);
    }
    for (const Cell& cell : cells) {
        const auto column = std::find(fields.begin(), fields.end(), cell.field) - fields.begin();
        rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = cell.text;
    }
    const auto dropped = std::find(fields.begin(), fields.end(), drop);
    if (dropped != fields.end()) {
        const auto column = dropped - fields.begin();
        fields.erase(dropped);
        for (std::vector<std::string>& r : rows)
            r.erase(r.begin() + column);
    }
    return BrimtalTest::chartText({}, fields, rows);
}

struct RefusedCell {
    const char* name;
    ColourForm form;
    int row; // 0: the refusal names no row
    std::vector<Cell> cells;
    const char* field; // the field the refusal names
    const char* drop = "";
    const char* says = ""; // a text the refusal holds: the value as written, the colour
};

// Every spectral band of a row 0.
std::vector<Cell> darkSpectrum()
{
    std::vector<Cell> cells;
    for (int w = 380; w <= 730; w += 10)
        cells.push_back({"nm" + std::to_string(w), "0"});
    return cells;
}

const RefusedCell kRefusedCells[] = {
    {"negative tint", ColourForm::Lab, 7, {{"CMYK_C", "-50"}}, "CMYK_C"},
    {"NaN tint", ColourForm::Lab, 7, {{"CMYK_C", "nan"}}, "CMYK_C"},
    {"infinite tint", ColourForm::Lab, 3, {{"CMYK_M", "inf"}}, "CMYK_M"},
    {"Lab L of 1e308", ColourForm::Lab, 7, {{"LAB_L", "1e308"}}, "LAB_L"},
    {"Lab L of 1e100", ColourForm::Lab, 7, {{"LAB_L", "1e100"}}, "LAB_L"},
    {"Lab L of -20", ColourForm::Lab, 7, {{"LAB_L", "-20"}}, "LAB_L"},
    {"XYZ 0 0 0", ColourForm::Xyz, 7, {{"XYZ_X", "0"}, {"XYZ_Y", "0"}, {"XYZ_Z", "0"}}, "XYZ_Y"},
    {"XYZ X of -5", ColourForm::Xyz, 7, {{"XYZ_X", "-5"}}, "XYZ_X"},
    {"XYZ Y of 1e308", ColourForm::Xyz, 7, {{"XYZ_Y", "1e308"}}, "XYZ_Y"},
    // A neutral twice the limit of a thousand times the white (500 times it is taken).
    {"XYZ 2000 times the white", ColourForm::Xyz, 7,
     {{"XYZ_X", "192844"}, {"XYZ_Y", "200000"}, {"XYZ_Z", "165042"}}, "XYZ_Y", "", "'200000'"},
    {"a NaN in one spectral band", ColourForm::Spectrum, 7, {{"nm500", "nan"}}, "nm500"},
    {"no CMYK_K field", ColourForm::Lab, 0, {}, "CMYK_K", "CMYK_K"},
    // Colours no instrument gives: a component near 0 beside the others (cyan 50 % is row 7,
    // yellow 50 % row 13), a chromaticity outside the spectral locus.
    {"XYZ X of 0 beside Y 49", ColourForm::Xyz, 7, {{"XYZ_X", "0"}, {"XYZ_Y", "49.28"}}, "XYZ_X", "", "'0'"},
    {"XYZ X of -0 beside Y 49", ColourForm::Xyz, 7, {{"XYZ_X", "-0"}, {"XYZ_Y", "49.28"}}, "XYZ_X", "",
     "'-0'"},
    {"XYZ X of 0.001 beside Y 49", ColourForm::Xyz, 7, {{"XYZ_X", "0.001"}, {"XYZ_Y", "49.28"}}, "XYZ_X", "",
     "'0.001'"},
    {"XYZ Z of 0 beside a yellow", ColourForm::Xyz, 13, {{"XYZ_Z", "0"}}, "XYZ_Z", "", "'0'"},
    {"XYZ Y of 1e-300", ColourForm::Xyz, 7, {{"XYZ_Y", "1e-300"}}, "XYZ_Y", "", "'1e-300'"},
    {"Lab 50 -330 0", ColourForm::Lab, 7, {{"LAB_L", "50"}, {"LAB_A", "-330"}, {"LAB_B", "0"}}, "LAB_A", "",
     "'-330'"},
    {"Lab 50 300 0", ColourForm::Lab, 7, {{"LAB_L", "50"}, {"LAB_A", "300"}, {"LAB_B", "0"}}, "LAB_A", "",
     "spectral locus"},
    {"Lab 50 0 -300", ColourForm::Lab, 7, {{"LAB_L", "50"}, {"LAB_A", "0"}, {"LAB_B", "-300"}}, "LAB_B", "",
     "spectral locus"},
    {"tint of 100.0000001", ColourForm::Lab, 7, {{"CMYK_C", "100.0000001"}}, "CMYK_C", "",
     "Tint '100.0000001' outside 0 to 100"},
    {"every spectral band 0", ColourForm::Spectrum, 7, darkSpectrum(), "nm380 to nm730", "",
     "The spectrum of XYZ 0 0 0 gives no colour"},
};

// Each colour form of the basic chart is taken whole, also with a paper brighter than L* 100
// (a brightened paper): every cyan patch is a tone record.
TEST(BrimtalImport, EveryColourFormAndABrightenedPaperAreTaken)
{
    struct Case {
        const char* name;
        ColourForm form;
        int row;
        std::vector<Cell> cells;
    } cases[] = {
        {"Lab", ColourForm::Lab, 1, {}},
        {"Lab, paper L* 103", ColourForm::Lab, 1, {{"LAB_L", "103"}}},
        {"XYZ", ColourForm::Xyz, 1, {}},
        {"spectra", ColourForm::Spectrum, 1, {}},
        // Near black (the black solid is row 5) the proportions are not judged.
        {"XYZ near black with Z 0", ColourForm::Xyz, 5,
         {{"XYZ_X", "0.40"}, {"XYZ_Y", "0.35"}, {"XYZ_Z", "0.00"}}},
        {"XYZ near black with X 0", ColourForm::Xyz, 5, {{"XYZ_X", "0"}, {"XYZ_Y", "0.9"}, {"XYZ_Z", "0.8"}}},
        {"Lab near black, bluish", ColourForm::Lab, 5, {{"LAB_L", "3"}, {"LAB_A", "25"}, {"LAB_B", "-40"}}},
        // A colour 500 times the white is refused by no rule.
        {"XYZ 500 times the white", ColourForm::Xyz, 1,
         {{"XYZ_X", "48211"}, {"XYZ_Y", "50000"}, {"XYZ_Z", "41260"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import im;
        const std::string path =
            BrimtalTest::writeChart(im.dir.path(), "chart.it8", chartWithCells(c.form, c.row, c.cells));
        EXPECT_GE(im.m->ImportMeasuredDataFiles({path}, {2}, &im.inks, im.report, im.texts), 0)
            << im.f.handler.GetEventString();
        ASSERT_EQ(im.texts.size(), 1u);
        EXPECT_EQ(im.texts[0].find("[ERROR]"), std::string::npos) << im.texts[0];
        const CVCALC_ToneSamples* cyan = im.m->GetInkToneMeasurements(CVCALC_CInk::CyanInk());
        ASSERT_NE(cyan, nullptr);
        EXPECT_EQ(cyan->size(), 5u);
    }
}

// A file that the loader refuses leaves the measurement as the earlier import made it, and the
// refusal names the row, its SAMPLE_ID, the field and the file (a missing field: the field and
// the file): tints that are no numbers, colours no instrument measures in Lab, XYZ or spectral
// form, a CMYK file without its black field.
TEST(BrimtalImport, RefusedFileKeepsTheEarlierImport)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    TestSupport::TempDir dir;
    for (const RefusedCell& cell : kRefusedCells) {
        SCOPED_TRACE(cell.name);
        MeasurementFixture f({});
        auto m = makeCmykCgatsMeasurement(f);
        std::string report;
        std::vector<std::string> texts;
        ASSERT_GE(m->ImportMeasuredDataFiles({kFogra}, {5}, nullptr, report, texts), 0)
            << f.handler.GetEventString();
        struct Channel {
            double P = -1, S = -1, V = -1, T = -1;
            CVCALC_ToneRecords records;
        };
        auto channels = [&] {
            std::vector<Channel> all(cmyk().size());
            for (std::size_t k = 0; k < all.size(); ++k) {
                Channel& c = all[k];
                EXPECT_EQ(m->GetToneMeasurements(cmyk()[k].GetID(), c.P, c.S, c.V, c.T, c.records), 0);
            }
            return all;
        };
        const std::vector<Channel> before = channels();
        const std::size_t solids = m->GetInkSolidsMeasurements().size();
        const std::string path = BrimtalTest::writeChart(
            dir.path(), std::string("refused-") + std::to_string(&cell - kRefusedCells) + ".it8",
            chartWithCells(cell.form, cell.row, cell.cells, cell.drop));
        f.handler.ClearEvent();
        EXPECT_LT(m->ImportMeasuredDataFiles({path}, {2}, nullptr, report, texts), 0);
        const std::string named =
            cell.row > 0 ? "in row " + std::to_string(cell.row) + " (SAMPLE_ID " + std::to_string(cell.row) +
                               "), field " + cell.field + " of CGATS file " + path
                         : std::string("field ") + cell.field + " of CGATS file " + path;
        const std::string refusal = f.handler.GetEventString();
        EXPECT_NE(refusal.find(named), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(cell.says), std::string::npos) << refusal;
        const std::vector<Channel> after = channels();
        for (std::size_t k = 0; k < cmyk().size(); ++k) {
            SCOPED_TRACE(cmyk()[k].toString());
            EXPECT_TRUE(m->HasToneChannelMeasurement(cmyk()[k].GetID()));
            EXPECT_EQ(after[k].P, before[k].P);
            EXPECT_EQ(after[k].S, before[k].S);
            EXPECT_EQ(after[k].V, before[k].V);
            EXPECT_FALSE(after[k].records.empty());
            EXPECT_TRUE(after[k].records == before[k].records);
        }
        EXPECT_EQ(m->GetInkSolidsMeasurements().size(), solids);
    }
}

} // namespace

namespace {

// FOGRA39L with only the fields kept (SAMPLE_ID, the tints and those named) and the cells of the
// rows of the SAMPLE_IDs ids replaced.
std::string fogra39Copy(const std::vector<std::string>& kept, const std::vector<std::string>& ids,
                        const std::vector<Cell>& cells)
{
    std::istringstream in(TestSupport::readFile(kFogra));
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
    bool format = false, data = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("BEGIN_DATA_FORMAT", 0) == 0 || line.rfind("END_DATA_FORMAT", 0) == 0) {
            format = line[0] == 'B';
            continue;
        }
        if (line.rfind("BEGIN_DATA", 0) == 0 || line.rfind("END_DATA", 0) == 0) {
            data = line[0] == 'B';
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (format)
            fields.insert(fields.end(), tokens.begin(), tokens.end());
        else if (data && !tokens.empty())
            rows.push_back(tokens);
    }
    std::vector<std::size_t> columns;
    std::vector<std::string> names;
    for (std::size_t c = 0; c < fields.size(); ++c)
        if (c < 5 || std::find(kept.begin(), kept.end(), fields[c]) != kept.end()) {
            columns.push_back(c);
            names.push_back(fields[c]);
        }
    std::vector<std::vector<std::string>> out;
    for (const std::vector<std::string>& row : rows) {
        std::vector<std::string> r;
        for (const std::size_t c : columns) {
            std::string text = row[c];
            if (std::find(ids.begin(), ids.end(), row[0]) != ids.end())
                for (const Cell& cell : cells)
                    if (cell.field == fields[c])
                        text = cell.text;
            r.push_back(text);
        }
        out.push_back(r);
    }
    return BrimtalTest::chartText({}, names, out);
}

// What a tone channel of the measurement holds after an import.
struct ToneChannel {
    double P = -1, S = -1, V = -1, T = -1;
    CVCALC_ToneRecords records;
};

ToneChannel toneChannel(const CVCALC_CMeasurement_i& m, const CVCALC_CInk& ink)
{
    ToneChannel c;
    EXPECT_EQ(m.GetToneMeasurements(ink.GetID(), c.P, c.S, c.V, c.T, c.records), 0);
    return c;
}

// The records without the one at tint t.
std::vector<SarnithPoint> recordsBut(const CVCALC_ToneRecords& records, double t)
{
    std::vector<SarnithPoint> others;
    for (const SarnithPoint& p : records)
        if (std::fabs(p.x - t) > 1e-6)
            others.push_back(p);
    return others;
}

const SarnithPoint* recordAt(const CVCALC_ToneRecords& records, double t)
{
    for (const SarnithPoint& p : records)
        if (std::fabs(p.x - t) < 1e-6)
            return &p;
    return nullptr;
}

bool sameRecords(const std::vector<SarnithPoint>& a, const std::vector<SarnithPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// The range a channel measured in a metric keeps: density 0 to 5, Delta E and SCTV 0 to 1000,
// the relative metrics 0 to 1 (values below it that are known, above -1, are kept as well).
double upperOfRange(EMetric metric)
{
    switch (metric) {
    case eMetricDensity:
        return 5.0;
    case eMetricDeltaE:
    case eMetricSCTV:
        return 1000.0;
    default:
        return 1.0;
    }
}

double cie76(const Patch& a, const Patch& b)
{
    return deltaE(a, b);
}

// ISO 20654: the distance between the coordinates V = 116 f - 16 of the CIELAB f-values,
// (L + 116 a / 500, L, L - 116 b / 200).
double sctvDistance(const Patch& a, const Patch& b)
{
    const double d[3] = {a.L - b.L + 116.0 * (a.a - b.a) / 500.0, a.L - b.L,
                         a.L - b.L - 116.0 * (a.b - b.b) / 200.0};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

const EMetric kSixMetrics[] = {eMetricDensity,        eMetricDotArea, eMetricDeltaE,
                               eMetricRelativeDeltaE, eMetricSCTV,    eMetricRelativeSCTV};

// A CMYK measurement from CGATS files whose cyan channel is measured in metric, against the
// target print profile of that name (empty: the default one), and its imports of one file.
struct CyanImport {
    explicit CyanImport(EMetric metric, const std::string& target = "") : f({})
    {
        f.setup.CreateDefaultSetup(eLogicCMYK, cmyk(), nullptr);
        if (!target.empty()) {
            EXPECT_EQ(f.setup.SetTargetProfileName(target), 0) << f.handler.GetEventString();
        }
        f.setup.GetToneSetupChannel_i(CVCALC_CInk::CyanInk().GetID())->SetMetric(metric);
        f.strategy.SetInks(f.setup.GetInks(false), {});
        f.handler.ClearEvent();
        m = f.make(eMeasurementFromCGATS);
    }
    int run(const std::string& path) { return run(std::vector<std::string>{path}); }
    // The files of one measurement, as characterisation data unless their kinds are given.
    int run(const std::vector<std::string>& paths, std::vector<int> kinds = {})
    {
        f.handler.ClearEvent();
        kinds.resize(paths.size(), 5);
        return m->ImportMeasuredDataFiles(paths, kinds, nullptr, report, texts);
    }
    ToneChannel cyan() const { return toneChannel(*m, CVCALC_CInk::CyanInk()); }
    std::string event() const { return f.handler.GetEventString(); }

    MeasurementFixture f;
    std::unique_ptr<CVCALC_CMeasurement_i> m;
    std::string report;
    std::vector<std::string> texts;
};

// A cyan 50 % patch lighter than its paper (FOGRA39L as Lab: paper 95 0 -2, solid 55 -37 -50,
// the 50 % patch SAMPLE_ID 1296 made L* 95.5 to 300 with a* = b* = 0, or 95.5 0 100 and 95.3 0
// 100, yellowish whites whose Delta E to the paper exceeds the solid's, 1.2 and 0.7 Y above the
// paper's 87.62), under every tone formula. It never becomes the channel's maximum: every other record, the
// paper, solid and maximum are those of the same import with the patch at the paper's colour. Its own value
// is the colour's: tristimulus X density minus the paper's (cyan's channel), the dot area (q - q_paper) /
// (q_solid - q_paper) with q = X - 0.55 Z, the CIE 1976 Delta E and the SCTV distance to paper, the relative
// ones divided by the solid's. A value of -1 or below is unknown: the file is refused naming the row and the
// earlier import stays (dot area: L* 129.60 is kept, 129.64 refused); a value above the metric's range is
// left out. A tint read twice (40 %, rows 37 and 1297) with one reading at L* 300 is lighter than its paper
// in the mean and has no dot area: the refusal names the lighter reading alone, first or last.
TEST(BrimtalImport, TintLighterThanItsPaperKeepsItsValueOrIsRefusedByRow)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    TestSupport::TempDir dir;
    const Patch paper{0, 0, 0, 0, 95.0, 0.0, -2.0};
    const Patch solid{100, 0, 0, 0, 55.0, -37.0, -50.0};
    const auto withFifty = [&](const std::string& name, const Patch& p) {
        return BrimtalTest::writeChart(dir.path(), name,
                                       fogra39Copy({"LAB_L", "LAB_A", "LAB_B"}, {"1296"},
                                                   {{"LAB_L", NumberText::format("%.2f", p.L)},
                                                    {"LAB_A", NumberText::format("%.2f", p.a)},
                                                    {"LAB_B", NumberText::format("%.2f", p.b)}}));
    };
    const std::string atPaper =
        withFifty("fifty-at-paper.it8", Patch{50, 0, 0, 0, paper.L, paper.a, paper.b});
    const std::vector<double> xyzPaper = xyzOf(paper), xyzSolid = xyzOf(solid);
    int refused = 0, dropped = 0, kept = 0;
    for (const EMetric metric : kSixMetrics) {
        // Lighter neutrals, and yellowish whites just lighter than the paper (by less than 1 Y at
        // L* 95.3) whose Delta E to it exceeds the solid's.
        for (const Patch& tint :
             {Patch{50, 0, 0, 0, 95.5, 0, 0}, Patch{50, 0, 0, 0, 100, 0, 0}, Patch{50, 0, 0, 0, 105, 0, 0},
              Patch{50, 0, 0, 0, 129.6, 0, 0}, Patch{50, 0, 0, 0, 129.64, 0, 0},
              Patch{50, 0, 0, 0, 150, 0, 0}, Patch{50, 0, 0, 0, 300, 0, 0}, Patch{50, 0, 0, 0, 95.5, 0, 100},
              Patch{50, 0, 0, 0, 95.3, 0, 100}}) {
            SCOPED_TRACE(NumberText::format("metric %d, Lab %.2f %.2f %.2f", static_cast<int>(metric), tint.L,
                                            tint.a, tint.b));
            CyanImport im(metric);
            ASSERT_GE(im.run(atPaper), 0) << im.event();
            const ToneChannel reference = im.cyan();
            ASSERT_EQ(reference.records.size(), 20u);
            ASSERT_EQ(reference.T, 1.0);

            // The value of the patch, as the formula gives it from its colour.
            const std::vector<double> xyz = xyzOf(tint);
            double y = 0.0;
            switch (metric) {
            case eMetricDensity: {
                const double density = std::log10(96.422 / xyz[0]);
                y = density > -1.0 ? std::log10(xyzPaper[0] / xyz[0]) : -1.0;
                break;
            }
            case eMetricDotArea: {
                const auto q = [](const std::vector<double>& v) { return v[0] - 0.55 * v[2]; };
                y = (q(xyz) - q(xyzPaper)) / (q(xyzSolid) - q(xyzPaper));
                break;
            }
            case eMetricDeltaE:
                y = cie76(tint, paper);
                break;
            case eMetricRelativeDeltaE:
                y = cie76(tint, paper) / cie76(solid, paper);
                break;
            case eMetricSCTV:
                y = sctvDistance(tint, paper);
                break;
            default:
                y = sctvDistance(tint, paper) / sctvDistance(solid, paper);
                break;
            }

            const std::string path = withFifty(
                NumberText::format("light-%d-%.2f-%.0f.it8", static_cast<int>(metric), tint.L, tint.b), tint);
            const int r = im.run(path);
            const ToneChannel after = im.cyan();
            if (!(y > -1.0)) {
                ++refused;
                EXPECT_LT(r, 0);
                const std::string refusal = im.event();
                EXPECT_NE(refusal.find("row 1296 (SAMPLE_ID 1296) of CGATS file " + path), std::string::npos)
                    << refusal;
                EXPECT_NE(refusal.find("lighter than its paper"), std::string::npos) << refusal;
                EXPECT_TRUE(after.records == reference.records);
                continue;
            }
            EXPECT_GE(r, 0) << im.event();
            EXPECT_EQ(after.P, reference.P);
            EXPECT_EQ(after.S, reference.S);
            EXPECT_EQ(after.V, reference.V);
            EXPECT_EQ(after.T, reference.T);
            EXPECT_TRUE(sameRecords(recordsBut(after.records, 0.5), recordsBut(reference.records, 0.5)));
            const SarnithPoint* fifty = recordAt(after.records, 0.5);
            if (y > upperOfRange(metric)) {
                ++dropped;
                EXPECT_EQ(fifty, nullptr) << fifty->y;
                continue;
            }
            ++kept;
            ASSERT_NE(fifty, nullptr);
            EXPECT_NEAR(fifty->y, y, 1e-4 * std::max(1.0, std::fabs(y)));
        }
    }
    // The table holds each outcome: refusals under density and dot area, values above the range
    // under the relative Delta E and SCTV.
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(dropped, 5);
    EXPECT_EQ(kept, 6 * 9 - 9);

    for (const auto& [lighter, other] : {std::pair<std::string, std::string>{"37", "1297"}, {"1297", "37"}}) {
        SCOPED_TRACE("SAMPLE_ID " + lighter + " at L* 300");
        CyanImport im(eMetricDotArea);
        ASSERT_GE(im.run(atPaper), 0) << im.event();
        const ToneChannel reference = im.cyan();
        const std::string path =
            BrimtalTest::writeChart(dir.path(), "forty-" + lighter + ".it8",
                                    fogra39Copy({"LAB_L", "LAB_A", "LAB_B"}, {lighter},
                                                {{"LAB_L", "300"}, {"LAB_A", "0"}, {"LAB_B", "0"}}));
        EXPECT_LT(im.run(path), 0);
        const std::string refusal = im.event();
        EXPECT_NE(refusal.find("Tint 40 % of ink " + CVCALC_CInk::CyanInk().toString() + " in row " +
                               lighter + " (SAMPLE_ID " + lighter + ") of CGATS file " + path +
                               " is lighter than its paper"),
                  std::string::npos)
            << refusal;
        EXPECT_EQ(refusal.find("row " + other + " "), std::string::npos) << refusal;
        EXPECT_TRUE(im.cyan().records == reference.records);
    }
}

// FOGRA39L as 10 nm spectra, 380 to 730 nm, by rows (SAMPLE_ID, the four tints, 36 bands):
// each patch's XYZ matched by the kernel's smooth spectrum (the simulated instrument's).
const std::vector<std::vector<std::string>>& fogra39SpectralRows()
{
    static const std::vector<std::vector<std::string>> rows = [] {
        std::vector<std::vector<std::string>> all;
        std::istringstream in(fogra39Copy({"XYZ_X", "XYZ_Y", "XYZ_Z"}, {}, {}));
        const TIlluminantAndObserver pair(nullptr, nullptr, 36);
        bool data = false;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("BEGIN_DATA", 0) == 0 || line.rfind("END_DATA", 0) == 0) {
                data = line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0;
                continue;
            }
            std::istringstream words(line);
            std::vector<std::string> tokens;
            for (std::string w; words >> w;)
                tokens.push_back(w);
            if (!data || tokens.size() != 8)
                continue;
            double xyz[3];
            for (int i = 0; i < 3; ++i)
                NumberText::parseDouble(tokens[5 + i], xyz[i]);
            std::vector<double> spectrum;
            pair.CalculateMatchingSpectrum(xyz, nullptr, nullptr, 0, spectrum);
            std::vector<std::string> row(tokens.begin(), tokens.begin() + 5);
            for (const double v : spectrum)
                row.push_back(NumberText::format("%.6f", v));
            all.push_back(row);
        }
        return all;
    }();
    return rows;
}

// The spectral rows with every band from 600 nm on of the row of SAMPLE_ID id set to band.
std::vector<std::vector<std::string>> fogra39SpectralRowsWith(const std::string& id, const std::string& band)
{
    std::vector<std::vector<std::string>> rows = fogra39SpectralRows();
    for (std::vector<std::string>& row : rows)
        if (row[0] == id)
            for (std::size_t b = 5 + (600 - 380) / 10; b < row.size(); ++b)
                row[b] = band;
    return rows;
}

// FOGRA39L as a spectral chart, the bands of SAMPLE_ID id from 600 nm on set to band.
std::string fogra39Spectra(const std::string& id, const std::string& band)
{
    std::vector<std::string> fields{"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (int w = 380; w <= 730; w += 10)
        fields.push_back("nm" + std::to_string(w));
    return BrimtalTest::chartText({}, fields, fogra39SpectralRowsWith(id, band));
}

// The ISO 5-3 Status T red filter's weighted mean of a row's bands (the filter's spectral
// products, 570 to 710 nm; the band is 380 nm + 10 nm * index).
double statusTRedMean(const std::vector<std::string>& row)
{
    const double products[15] = {0.06, 0.45, 29.99, 100.0, 84.92, 54.95, 25.0, 10.0,
                                 5.0,  1.5,  0.5,   0.3,   0.15,  0.05,  0.01};
    double sum = 0.0, weight = 0.0;
    for (int i = 0; i < 15; ++i) {
        double r = 0.0;
        EXPECT_TRUE(NumberText::parseDouble(row[5 + (570 - 380) / 10 + static_cast<std::size_t>(i)], r));
        sum += products[i] * r;
        weight += products[i];
    }
    return sum / weight;
}

// The records a channel measured in metric holds, from its paper, solid and tint samples by the
// formulas of the tone values: the density in the solid's channel (Murray-Davies for the dot
// area), the CIE 1976 Delta E and the SCTV distance to paper; the maximum is the largest value
// of the solid and of the tints not lighter than the paper (Y not above it), and the relative
// values are taken against it when a tint holds it; otherwise the dot area of cyan colours
// without spectra is linear in X - 0.55 Z. A tint measured otherwise than its solid (no
// spectral densities) has no density. Values of -1 and below and values above the range are
// not kept. maximum and maximumTint receive the maximum and its tint.
std::vector<SarnithPoint> expectedRecords(EMetric metric, const CVCALC_ToneSamples& samples, double& maximum,
                                          double& maximumTint)
{
    const CVCALC_CColorSample& paper = samples.at(0.0);
    const CVCALC_CColorSample& solid = samples.at(1.0);
    const int channel = solid.getDensityFilterIndex();
    // The cyan dot area of colours: linear in X - 0.55 Z.
    const auto q = [](const CVCALC_CColorSample& s) { return s.getXYZ()[0] - 0.55 * s.getXYZ()[2]; };
    const auto patch = [](const CVCALC_CColorSample& s) {
        return Patch{0, 0, 0, 0, s.getLab().L, s.getLab().a, s.getLab().b};
    };
    const auto value = [&](const CVCALC_CColorSample& s) {
        if (metric == eMetricDensity || metric == eMetricDotArea)
            return s.hasSpectralData() == solid.hasSpectralData() ? s.getDensity(channel) : -1.0;
        if (metric == eMetricDeltaE || metric == eMetricRelativeDeltaE)
            return cie76(patch(s), patch(paper));
        return sctvDistance(patch(s), patch(paper));
    };
    const bool density = metric == eMetricDensity || metric == eMetricDotArea;
    const double P = density ? paper.getDensity(channel) : 0.0;
    const double S = value(solid);
    maximum = S;
    maximumTint = 1.0;
    for (const auto& [t, s] : samples)
        if (t > 0.0 && t < 1.0 && value(s) > -1.0 && value(s) > maximum &&
            !(s.getXYZ()[1] > paper.getXYZ()[1])) {
            maximum = value(s);
            maximumTint = t;
        }
    std::vector<SarnithPoint> records;
    for (const auto& [t, s] : samples) {
        if (!(t > 0.0 && t < 1.0))
            continue;
        const double v = value(s);
        double y = -1.0;
        if (!(v > -1.0))
            y = -1.0;
        else if (metric == eMetricDensity || metric == eMetricDeltaE || metric == eMetricSCTV)
            y = v - P;
        else if (metric == eMetricDotArea && maximumTint == 1.0 && !solid.hasSpectralData())
            y = (q(s) - q(paper)) / (q(solid) - q(paper));
        else if (metric == eMetricDotArea)
            y = (1.0 - std::pow(10.0, P - v)) / (1.0 - std::pow(10.0, P - maximum));
        else
            y = (v - P) / (maximum - P);
        if (y > -1.0 && y <= upperOfRange(metric))
            records.emplace_back(t, y, 0.0);
    }
    return records;
}

// While it lives, the characterisation folder (process-wide) is folder.
class CharacterisationFolder {
public:
    explicit CharacterisationFolder(const std::filesystem::path& folder)
    {
        CVCALC_CFileSpecs::GetInstance()->GetCharsetTarget_Spec(previous, extension);
        CVCALC_CFileSpecs::GetInstance()->SetCharsetTarget_Path(folder.string());
    }
    ~CharacterisationFolder() { CVCALC_CFileSpecs::GetInstance()->SetCharsetTarget_Path(previous); }
    CharacterisationFolder(const CharacterisationFolder&) = delete;
    CharacterisationFolder& operator=(const CharacterisationFolder&) = delete;

    std::string previous, extension;
};

// FOGRA39L's spectra written into a folder and, while it lives, its target of spectral
// characterisation data (name).
struct SpectralFogra39Target {
    explicit SpectralFogra39Target(const std::filesystem::path& dir)
        : chart(BrimtalTest::writeChart(dir, "fogra39-spectra.it8", fogra39Spectra("", ""))), folder(dir),
          name("fogra39-spectra" + folder.extension)
    {
        std::filesystem::copy_file(chart, dir / name);
    }

    const std::string chart;
    const CharacterisationFolder folder;
    const std::string name;
};

// The channel holds a record for every tint, each the value of its formula in metric from the
// samples (expectedRecords), and the maximum those give.
void expectRecordsOfTheFormula(const ToneChannel& channel, EMetric metric, const CVCALC_ToneSamples& samples)
{
    double maximum = 0.0, maximumTint = 0.0;
    const std::vector<SarnithPoint> expected = expectedRecords(metric, samples, maximum, maximumTint);
    EXPECT_EQ(channel.records.size(), samples.size() - 2);
    ASSERT_EQ(channel.records.size(), expected.size());
    EXPECT_NEAR(channel.V, maximum, 1e-5 * std::max(1.0, maximum));
    EXPECT_EQ(channel.T, maximumTint);
    std::size_t i = 0;
    for (const SarnithPoint& record : channel.records) {
        EXPECT_EQ(record.x, expected[i].x);
        EXPECT_NEAR(record.y, expected[i].y, 1e-5 * std::max(1.0, std::fabs(expected[i].y))) << record.x;
        ++i;
    }
}

// The red filter's mean of the bands of the row of SAMPLE_ID id in rows.
double statusTRedMeanOf(const std::vector<std::vector<std::string>>& rows, const std::string& id)
{
    for (const std::vector<std::string>& row : rows)
        if (row[0] == id)
            return statusTRedMean(row);
    ADD_FAILURE() << "no row " << id;
    return 0.0;
}

// A cyan patch of FOGRA39L with one reading (SAMPLE_ID) changed; partner: the patch's other
// reading in the chart, if it is read twice; the values its bands from 600 nm are set to.
struct ChangedReading {
    const char* id;
    const char* partner;
    double tint;
    std::vector<const char*> bands;
};

// Readings of cyan patches of FOGRA39L as spectra with their bands from 600 nm at -0.005 and at
// -0.05, under every tone formula, with their Status T densities (a target of spectral
// characterisation data: the same spectra): the 50 % patch, read once, and the 40 % tint and the
// solid, each read twice, with the changed reading first and last; the 50 % patch also read as
// colours (the default target knows colours alone). A band below 0 is taken as measured. Where the bands give
// a tone value, the channel holds a record for every tint, each the value of its formula computed here from
// the samples, and a patch's Status T density is the mean of its readings' densities worked out here from
// their bands by the ISO 5-3 products, over the readings that give one only; where they give none (the red
// filter's weighted sum not above 0 leaves the reading without a Status T density, and without it the patch
// under the density formulas), the file is refused naming that reading's own row, SAMPLE_ID and file, not its
// partner's, and the earlier import stays. Never is a reading averaged with a density of another kind or left
// out with nothing said, and never is the channel emptied.
TEST(BrimtalImport, BandsBelowZeroOnAReadingGiveItsValueOrARefusalByItsRow)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    TestSupport::TempDir dir;
    const CVCALC_CInk& cyan = CVCALC_CInk::CyanInk();
    const SpectralFogra39Target spectral(dir.path());
    const std::string& plain = spectral.chart;
    const std::string& target = spectral.name;
    // The solid's red reflectance is so low that bands at -0.005 already leave it without a Status
    // T density: it is read at -0.05 alone.
    const ChangedReading readings[] = {{"1296", nullptr, 0.5, {"-0.005", "-0.05"}},
                                       {"37", "1297", 0.4, {"-0.005", "-0.05"}},
                                       {"1297", "37", 0.4, {"-0.005", "-0.05"}},
                                       {"73", "1287", 1.0, {"-0.05"}},
                                       {"1287", "73", 1.0, {"-0.05"}}};
    int refusals = 0;
    for (const bool densities : {false, true}) {
        for (const EMetric metric : kSixMetrics) {
            CyanImport im(metric, densities ? target : "");
            {
                SCOPED_TRACE(NumberText::format("%s, metric %d", densities ? "densities" : "colours",
                                                static_cast<int>(metric)));
                ASSERT_GE(im.run(plain), 0) << im.event();
                ASSERT_EQ(im.cyan().records.size(), 20u);
                ASSERT_EQ(im.m->GetInkToneMeasurements(cyan)->at(1.0).hasSpectralData(), densities);
            }
            for (const ChangedReading& changed : readings) {
                // Read as colours, every reading gives its tristimulus densities: the patch read
                // once stands for all.
                if (!densities && changed.partner)
                    continue;
                for (const char* band : changed.bands) {
                    SCOPED_TRACE(NumberText::format("%s, metric %d, SAMPLE_ID %s, bands %s",
                                                    densities ? "densities" : "colours",
                                                    static_cast<int>(metric), changed.id, band));
                    const ToneChannel before = im.cyan();
                    const std::string path = BrimtalTest::writeChart(
                        dir.path(),
                        NumberText::format("bands-%d-%d-%s%s.it8", densities, static_cast<int>(metric),
                                           changed.id, band),
                        fogra39Spectra(changed.id, band));
                    const int r = im.run(path);
                    const ToneChannel after = im.cyan();
                    // The red filter's means of the patch's readings' bands as they are written.
                    const auto rows = fogra39SpectralRowsWith(changed.id, band);
                    std::vector<double> redMeans{statusTRedMeanOf(rows, changed.id)};
                    if (changed.partner)
                        redMeans.push_back(statusTRedMeanOf(rows, changed.partner));
                    const bool density = metric == eMetricDensity || metric == eMetricDotArea;
                    if (densities && density && !(redMeans[0] > 0.0)) {
                        ++refusals;
                        EXPECT_LT(r, 0);
                        const std::string refusal = im.event();
                        const std::string subject =
                            changed.tint == 1.0
                                ? "The solid of ink " + cyan.toString()
                                : NumberText::format("Tint %.4g %% of ink ", changed.tint * 100.0) +
                                      cyan.toString();
                        EXPECT_NE(refusal.find(subject + " in row " + changed.id + " (SAMPLE_ID " +
                                               changed.id + ") of CGATS file " + path +
                                               " gives no tone value"),
                                  std::string::npos)
                            << refusal;
                        if (changed.partner) {
                            EXPECT_EQ(refusal.find(std::string("row ") + changed.partner + " "),
                                      std::string::npos)
                                << refusal;
                        }
                        EXPECT_TRUE(after.records == before.records);
                        continue;
                    }
                    EXPECT_EQ(r, 0) << im.event();
                    const CVCALC_ToneSamples* samples = im.m->GetInkToneMeasurements(cyan);
                    ASSERT_NE(samples, nullptr);
                    const CVCALC_CColorSample& patch = samples->at(changed.tint);
                    EXPECT_EQ(patch.getNumMeasurements(), static_cast<int>(redMeans.size()));
                    // Read with densities, the patch's red density is the mean over its readings
                    // with a Status T density of their bands' densities as measured; a patch none
                    // of whose readings gives one has the tristimulus densities of its colour.
                    double sum = 0.0;
                    int count = 0;
                    for (const double mean : redMeans)
                        if (densities && mean > 0.0) {
                            sum -= std::log10(mean);
                            ++count;
                        }
                    EXPECT_EQ(patch.hasSpectralData(), count > 0);
                    if (count > 0) {
                        EXPECT_NEAR(patch.getDensity(0), sum / count, 1e-6);
                    }
                    EXPECT_EQ(after.records.size(), 20u);
                    expectRecordsOfTheFormula(after, metric, *samples);
                }
            }
        }
    }
    // Under the two density formulas: every reading at -0.05.
    EXPECT_EQ(refusals, 2 * 5);
}

// FOGRA39L as XYZ with one reading of the 40 % cyan tint (read twice: rows 37 and 1297), first
// or last, near black without light in X (0 0.4 0.4, too dark to be judged by its proportions):
// it gives no X density, cyan's channel. Under the density formulas the file is refused naming
// that reading's row, not the other's, and the earlier import stays; under Delta E and SCTV its
// colour is taken and the tint has its record.
TEST(BrimtalImport, AReadingWithoutADensityInItsChannelIsRefusedByItsRow)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    TestSupport::TempDir dir;
    const std::string plain = BrimtalTest::writeChart(dir.path(), "fogra39-xyz.it8",
                                                      fogra39Copy({"XYZ_X", "XYZ_Y", "XYZ_Z"}, {}, {}));
    for (const EMetric metric : kSixMetrics) {
        CyanImport im(metric);
        ASSERT_GE(im.run(plain), 0) << im.event();
        for (const auto& [dark, other] :
             {std::pair<std::string, std::string>{"37", "1297"}, {"1297", "37"}}) {
            SCOPED_TRACE(
                NumberText::format("metric %d, SAMPLE_ID %s", static_cast<int>(metric), dark.c_str()));
            const ToneChannel before = im.cyan();
            ASSERT_EQ(before.records.size(), 20u);
            const std::string path = BrimtalTest::writeChart(
                dir.path(), NumberText::format("dark-%d-%s.it8", static_cast<int>(metric), dark.c_str()),
                fogra39Copy({"XYZ_X", "XYZ_Y", "XYZ_Z"}, {dark},
                            {{"XYZ_X", "0"}, {"XYZ_Y", "0.4"}, {"XYZ_Z", "0.4"}}));
            const int r = im.run(path);
            if (metric == eMetricDensity || metric == eMetricDotArea) {
                EXPECT_LT(r, 0);
                const std::string refusal = im.event();
                EXPECT_NE(refusal.find("Tint 40 % of ink " + CVCALC_CInk::CyanInk().toString() + " in row " +
                                       dark + " (SAMPLE_ID " + dark + ") of CGATS file " + path +
                                       " gives no tone value in "),
                          std::string::npos)
                    << refusal;
                EXPECT_NE(refusal.find("gives no XYZ (tristimulus) density in channel X"), std::string::npos)
                    << refusal;
                EXPECT_EQ(refusal.find("row " + other + " "), std::string::npos) << refusal;
                EXPECT_TRUE(im.cyan().records == before.records);
                continue;
            }
            EXPECT_EQ(r, 0) << im.event();
            EXPECT_EQ(im.cyan().records.size(), 20u);
            EXPECT_NE(recordAt(im.cyan().records, 0.4), nullptr);
        }
    }
}

// The X of the row of SAMPLE_ID id of FOGRA39L.
double fogra39X(const std::string& id)
{
    std::istringstream in(fogra39Copy({"XYZ_X"}, {}, {}));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> t;
        for (std::string w; words >> w;)
            t.push_back(w);
        double x = 0.0;
        if (t.size() == 6 && t[0] == id && NumberText::parseDouble(t[5], x))
            return x;
    }
    ADD_FAILURE() << "no row " << id;
    return 0.0;
}

// One measurement of two files of FOGRA39L against a target of spectral characterisation data,
// under the two density formulas (Delta E and SCTV take the colour alone): spectra and XYZ in
// both orders, and two files of the spectra. Every
// reading of the measurement takes one
// density kind: with a file of XYZ the tristimulus densities for every patch (the spectra read as
// their colours), each the mean of log10(white X / X) over its readings, worked out here from the
// file's X (the spectra reproduce it) and D50's white X 96.422 (the file of XYZ is read against the
// observer table's 96.4238, 4e-6 in the mean); with spectra alone the Status T densities, each the mean
// of its readings' worked out here from their bands. Both orders give the same records, the
// channel holds every tint with the value of its formula, nothing is refused or warned of, and
// the report names each file once.
TEST(BrimtalImport, FilesOfOneChartGiveOneDensityKind)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    TestSupport::TempDir dir;
    const CVCALC_CInk& cyan = CVCALC_CInk::CyanInk();
    const SpectralFogra39Target spectral(dir.path());
    const std::string& spectra = spectral.chart;
    const std::string& target = spectral.name;
    const std::string spectraAgain =
        BrimtalTest::writeChart(dir.path(), "fogra39-spectra-again.it8", fogra39Spectra("", ""));
    const std::string xyz = BrimtalTest::writeChart(dir.path(), "fogra39-xyz.it8",
                                                    fogra39Copy({"XYZ_X", "XYZ_Y", "XYZ_Z"}, {}, {}));

    const auto rows = fogra39SpectralRows();
    const auto xDensity = [](const std::string& id) { return std::log10(96.422 / fogra39X(id)); };
    const auto redDensity = [&](const std::string& id) { return -std::log10(statusTRedMeanOf(rows, id)); };
    struct Measurement {
        std::vector<std::string> files;
        bool spectral;
        double solid, fifty; // the red or X densities of the solid and the 50 % patch
    };
    const Measurement measurements[] = {
        {{spectra, xyz}, false, (xDensity("73") + xDensity("1287")) / 2.0, xDensity("1296")},
        {{xyz, spectra}, false, (xDensity("73") + xDensity("1287")) / 2.0, xDensity("1296")},
        {{spectra, spectraAgain}, true, (redDensity("73") + redDensity("1287")) / 2.0, redDensity("1296")},
    };
    for (const EMetric metric : {eMetricDensity, eMetricDotArea}) {
        std::vector<CVCALC_ToneRecords> bothOrders;
        for (const Measurement& measurement : measurements) {
            SCOPED_TRACE(NumberText::format("metric %d, files %s and %s", static_cast<int>(metric),
                                            measurement.files[0].c_str(), measurement.files[1].c_str()));
            CyanImport im(metric, target);
            EXPECT_EQ(im.run(measurement.files), 0) << im.event();
            EXPECT_EQ(im.event(), "");
            for (const std::string& file : measurement.files) {
                const std::string line = "<p><u>" + file + "</u>";
                const std::size_t at = im.report.find(line);
                EXPECT_NE(at, std::string::npos) << im.report;
                EXPECT_EQ(im.report.find(line, at + 1), std::string::npos) << im.report;
            }
            const CVCALC_ToneSamples* samples = im.m->GetInkToneMeasurements(cyan);
            ASSERT_NE(samples, nullptr);
            for (const auto& [tint, sample] : *samples) {
                EXPECT_EQ(sample.hasSpectralData(), measurement.spectral) << tint;
            }
            EXPECT_EQ(samples->at(1.0).getNumMeasurements(), 4);
            EXPECT_NEAR(samples->at(1.0).getDensity(0), measurement.solid, 1e-5);
            EXPECT_NEAR(samples->at(0.5).getDensity(0), measurement.fifty, 1e-5);
            const ToneChannel channel = im.cyan();
            EXPECT_EQ(channel.records.size(), 20u);
            expectRecordsOfTheFormula(channel, metric, *samples);
            if (!measurement.spectral)
                bothOrders.push_back(channel.records);
        }
        ASSERT_EQ(bothOrders.size(), 2u);
        EXPECT_TRUE(sameRecords({bothOrders[0].begin(), bothOrders[0].end()},
                                {bothOrders[1].begin(), bothOrders[1].end()}));
    }

    // A profile (the demo installation's process "FOGRA39L coated") joining the spectra: every
    // patch is tristimulus, the solid the mean of the spectra's two readings and the profile's.
    CyanImport im(eMetricDensity, target);
    EXPECT_EQ(im.run({spectra, "FOGRA39L coated"}, {5, 4}), 0) << im.event();
    const CVCALC_ToneSamples* samples = im.m->GetInkToneMeasurements(cyan);
    ASSERT_NE(samples, nullptr);
    for (const auto& [tint, sample] : *samples) {
        EXPECT_FALSE(sample.hasSpectralData()) << tint;
    }
    EXPECT_EQ(samples->at(1.0).getNumMeasurements(), 3);
    EXPECT_EQ(im.cyan().records.size(), samples->size() - 2);
}

// The patches as flat spectra at their Y, the bands from 600 nm on of data row row (counted
// from 1, 0: none) at band.
std::string flatSpectraChart(const std::vector<Patch>& patches, int row, const std::string& band = "")
{
    std::vector<std::string> fields{"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (int w = 380; w <= 730; w += 10)
        fields.push_back("nm" + std::to_string(w));
    std::vector<std::vector<std::string>> rows;
    for (const Patch& p : patches) {
        const int id = static_cast<int>(rows.size()) + 1;
        std::vector<std::string> texts{std::to_string(id)};
        for (const double v : {p.c, p.m, p.y, p.k})
            texts.push_back(NumberText::format("%.6f", v));
        for (int w = 380; w <= 730; w += 10)
            texts.push_back(id == row && w >= 600 ? band : NumberText::format("%.6f", xyzOf(p)[1] / 100.0));
        rows.push_back(texts);
    }
    return BrimtalTest::chartText({}, fields, rows);
}

// The CMY channel of a "3C_K" setup measured in density or dot area takes the densities of the
// paper, the CMY solid and the grays: against a target of spectra, a spectral reading of the CMY
// solid or of a gray that gives no Status T density (bands from 600 nm below 0, so that the red
// filter's sum is: -0.01 beside the solid's 0.036, -0.05 beside the 50 % gray's 0.28) is refused
// naming its row, SAMPLE_ID and file; under Delta E its colour is taken.
TEST(BrimtalImport, CMYChannelRefusesAReadingWithoutADensityOfTheKind)
{
    std::vector<Patch> patches = BrimtalTest::basicPatches();
    patches.push_back(Patch{100, 100, 100, 0, 22.0, 0.0, 0.0});
    for (const double t : {0.25, 0.5, 0.75})
        patches.push_back(grayPatch(t, 95.0 - 70.0 * t));
    const int cmySolidRow = static_cast<int>(BrimtalTest::basicPatches().size()) + 1;
    TestSupport::TempDir dir;
    const std::string sound =
        BrimtalTest::writeChart(dir.path(), "spectra.it8", flatSpectraChart(patches, 0));
    const CharacterisationFolder folder(dir.path());
    const std::string target = "spectra" + folder.extension;
    std::filesystem::copy_file(sound, dir.path() / target);
    struct Case {
        int row;
        std::string band, subject;
    };
    const Case cases[] = {{cmySolidRow, "-0.01", "The CMY solid"},
                          {cmySolidRow + 2, "-0.05", "Gray C 50 % "}};
    for (const EMetric metric : {eMetricDensity, eMetricDotArea, eMetricRelativeDeltaE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(NumberText::format("metric %d, row %d", static_cast<int>(metric), c.row));
            Import im(eLogic3C_K);
            ASSERT_EQ(im.f.setup.SetTargetProfileName(target), 0) << im.f.handler.GetEventString();
            im.f.setup.GetToneSetupChannel_i(kComposedChannelCMY)->SetMetric(metric);
            const std::vector<int> kinds{5};
            ASSERT_GE(im.m->ImportMeasuredDataFiles({sound}, kinds, &im.inks, im.report, im.texts), 0)
                << im.f.handler.GetEventString();
            ASSERT_TRUE(
                im.m->GetInkSolidsMeasurements().at(CVCALC_CInk::CMYSolidComposedInk()).hasSpectralData());
            double P = -1, S = -1, V = -1, T = -1;
            CVCALC_ToneRecords before;
            ASSERT_EQ(im.m->GetToneMeasurements(kComposedChannelCMY, P, S, V, T, before), 0);
            ASSERT_EQ(before.size(), 3u);

            const std::string path = BrimtalTest::writeChart(
                dir.path(), NumberText::format("faulty-%d-%d.it8", static_cast<int>(metric), c.row),
                flatSpectraChart(patches, c.row, c.band));
            im.f.handler.ClearEvent();
            const int r = im.m->ImportMeasuredDataFiles({path}, kinds, &im.inks, im.report, im.texts);
            const std::string event = im.f.handler.GetEventString();
            CVCALC_ToneRecords after;
            ASSERT_EQ(im.m->GetToneMeasurements(kComposedChannelCMY, P, S, V, T, after), 0);
            if (metric == eMetricRelativeDeltaE) {
                EXPECT_GE(r, 0) << event;
                EXPECT_EQ(after.size(), 3u);
                continue;
            }
            EXPECT_LT(r, 0);
            const std::string row = std::to_string(c.row);
            EXPECT_EQ(event.find(c.subject), 0u) << event;
            EXPECT_NE(event.find(" in row " + row + " (SAMPLE_ID " + row + ") of CGATS file " + path +
                                 " gives no tone value in "),
                      std::string::npos)
                << event;
            EXPECT_NE(
                event.find(
                    "of the CMY channel: it gives no ISO Status T density, the kind of the measurement's"),
                std::string::npos)
                << event;
            EXPECT_TRUE(after == before);
        }
    }
}

// The SAMPLE_IDs of FOGRA39L's patches of cyan alone (tints and solids).
std::vector<std::string> fogra39CyanIds()
{
    std::vector<std::string> ids;
    std::istringstream in(fogra39Copy({}, {}, {}));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> t;
        for (std::string w; words >> w;)
            t.push_back(w);
        if (t.size() == 5 && t[1] != "0" && t[2] == "0" && t[3] == "0" && t[4] == "0")
            ids.push_back(t[0]);
    }
    return ids;
}

// Cyan printed at its paper's colour, solid and tints (a white ink, a varnish: every patch of
// cyan alone in FOGRA39L made 95 0 -2), gives no relative value to any tint: the dot area's q,
// Delta E and SCTV of the solid do not differ from the paper's. No tint is refused for it; the
// import answers as it always did: with the setup channel's own paper and solid the cyan channel is
// left without records and the others are filled; without them, "No valid paper or solid
// value" (-510).
TEST(BrimtalImport, ASolidAtItsPapersColourLeavesItsChannelAsBefore)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    TestSupport::TempDir dir;
    const std::string path =
        BrimtalTest::writeChart(dir.path(), "varnish.it8",
                                fogra39Copy({"LAB_L", "LAB_A", "LAB_B"}, fogra39CyanIds(),
                                            {{"LAB_L", "95.00"}, {"LAB_A", "0.00"}, {"LAB_B", "-2.00"}}));
    ASSERT_EQ(fogra39CyanIds().size(), 28u);
    const std::string cyan = CVCALC_CInk::CyanInk().GetID();
    for (const EMetric metric : {eMetricDotArea, eMetricRelativeDeltaE, eMetricRelativeSCTV}) {
        for (const bool channelValues : {true, false}) {
            SCOPED_TRACE(NumberText::format("metric %d, %s", static_cast<int>(metric),
                                            channelValues ? "channel values" : "none"));
            CyanImport im(metric);
            if (channelValues) {
                im.f.setup.GetToneSetupChannel_i(cyan)->SetPaperAndSolidValues(0.0, 1.0);
            }
            const int r = im.run(path);
            EXPECT_EQ(im.event().find("gives no tone value"), std::string::npos) << im.event();
            if (!channelValues) {
                EXPECT_EQ(r, -510) << im.event();
                EXPECT_NE(im.event().find("No valid paper or solid value"), std::string::npos) << im.event();
                continue;
            }
            EXPECT_GE(r, 0) << im.event();
            EXPECT_TRUE(im.cyan().records.empty());
            EXPECT_FALSE(im.m->HasToneChannelMeasurement(cyan));
            EXPECT_TRUE(im.m->HasToneChannelMeasurement(CVCALC_CInk::MagentaInk().GetID()));
        }
    }
}

} // namespace
