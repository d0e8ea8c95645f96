// New CGATS charts on a layout: from measurements, merged from measured charts by position,
// identifier or name, from prepared tables, and measured CMYK charts on the standard layouts.
// Every chart made is saved and read back through our reader and LittleCMS's.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Brimtal/CVCALC_Utilities.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CgatsTestCharts.h"

using CorvaneCalculator::CErrorHandler;
using CorvaneCalculator::CVCALC_CColorComposition;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_TCGats;
using namespace BrimtalTest;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

// A measurement with a fixed colour and an optional spectrum on a chosen grid.
class FixedMeasurement : public TOneMeasurement {
public:
    FixedMeasurement(double x, double y, double z, double start = 0.0, int count = 0)
        : TOneMeasurement(nullptr), m_start(start), m_count(count)
    {
        m_xyz[0] = x, m_xyz[1] = y, m_xyz[2] = z;
        if (count > 0) {
            std::vector<double> w;
            std::vector<double> v;
            for (int i = 0; i < count; ++i) {
                w.push_back(start + 10.0 * i);
                v.push_back(0.01 * (i + 1));
            }
            m_spectrum = TSpectrum(w, v);
        }
    }
    TOneMeasurement* Copy() const override { return new FixedMeasurement(*this); }
    int GetXYZ(const TIlluminant*, const TObserver*, double* xyz) const override
    {
        std::copy(m_xyz, m_xyz + 3, xyz);
        return 0;
    }
    const TSpectrum* GetSpectrum() const override { return m_count > 0 ? &m_spectrum : nullptr; }
    std::vector<double> GetUniformSpectrum(double* start, double* interval, int* count) const override
    {
        *start = m_start;
        *interval = 10.0;
        *count = m_count;
        std::vector<double> v;
        for (int i = 0; i < m_count; ++i)
            v.push_back(0.01 * (i + 1));
        return v;
    }

private:
    double m_xyz[3];
    double m_start;
    int m_count;
    TSpectrum m_spectrum;
};

// A CMYK layout of n patches (tints i % 101 in C), with identifiers and names and the tags.
std::string layoutText(int n, bool names, const std::vector<std::pair<std::string, std::string>>& extra = {})
{
    std::vector<std::pair<std::string, std::string>> k = {{"ORIGINATOR", "\"Halvorn test\""},
                                                          {"FILE_DESCRIPTOR", "\"test layout\""},
                                                          {"CREATED", "\"2001-01-01\""},
                                                          {"TARGET_TYPE", "\"TT\""},
                                                          {"LAYOUT_VERSION", "\"3.2\""},
                                                          {"PRINTINGCONDITION", "\"Flexo\""},
                                                          {"SCREEN_RULING", "\"150\""},
                                                          {"OUTPUT_RESOLUTION", "\"2540\""},
                                                          {"INK_SET", "\"0\""},
                                                          {"LAYOUT_OPTION_1", "\"4\""}};
    k.insert(k.end(), extra.begin(), extra.end());
    std::vector<std::string> fields{"SAMPLE_ID"};
    if (names)
        fields.push_back("SAMPLE_NAME");
    fields.insert(fields.end(), {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"});
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> row{std::to_string(11 + i)};
        if (names)
            row.push_back("\"P" + std::to_string(i) + "\"");
        row.insert(row.end(), {std::to_string(i % 101), "0", std::to_string((3 * i) % 101), "0"});
        rows.push_back(row);
    }
    return chartText(k, fields, rows);
}

std::vector<std::shared_ptr<TOneMeasurement>> measurements(int n, int spectrumCount = 36)
{
    std::vector<std::shared_ptr<TOneMeasurement>> m;
    for (int i = 0; i < n; ++i)
        m.push_back(std::make_shared<FixedMeasurement>(10.0 + i, 20.0 + i, 30.0 + i, 380.0, spectrumCount));
    return m;
}

std::vector<const TOneMeasurement*> raw(const std::vector<std::shared_ptr<TOneMeasurement>>& m)
{
    std::vector<const TOneMeasurement*> r;
    for (const auto& p : m)
        r.push_back(p.get());
    return r;
}

// Saves the chart and reads it back through our reader and LittleCMS: the same samples,
// device values, Lab and spectra.
void expectRoundTrip(const CVCALC_TCGats& chart, const std::filesystem::path& folder)
{
    const std::string path = (folder / "roundtrip.it8").string();
    ASSERT_EQ(chart.SaveAs(path.c_str()), 0) << chart.GetErrorMsg();
    CErrorHandler handler;
    const CVCALC_TCGats back(path.c_str(), &handler);
    ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
    const LcmsIt8 it8(path);
    ASSERT_TRUE(it8);
    const int n = chart.GetNrSamples(0);
    ASSERT_EQ(back.GetNrSamples(0), n);
    ASSERT_EQ(it8.samples(), n);
    ASSERT_EQ(back.getNrInkChannels(), chart.getNrInkChannels());
    ASSERT_EQ(back.GetNrWaveLengths(0), chart.GetNrWaveLengths(0));
    const int channels = chart.getNrInkChannels();
    std::vector<std::string> device;
    for (int c = 0; c < channels; ++c)
        device.push_back(channels == 4 ? std::string("CMYK_") + "CMYK"[c]
                                       : std::to_string(channels) + "CLR_" + std::to_string(c + 1));
    for (int i = 0; i < n; ++i) {
        CVCALC_CColorComposition a;
        CVCALC_CColorComposition b;
        ASSERT_EQ(chart.getSampleCoordinates(i, a), 0);
        ASSERT_EQ(back.getSampleCoordinates(i, b), 0);
        for (int c = 0; c < channels; ++c) {
            ASSERT_NEAR(a[c], b[c], 1e-9);
            // By column: LittleCMS 2.14 runs data format names that start with a digit
            // ("7CLR_1") into the names before them.
            const int column = back.GetFieldNameIndex(0, device[static_cast<std::size_t>(c)].c_str());
            ASSERT_GE(column, 0);
            ASSERT_NEAR(a[c], it8.valueAt(i, column), 1e-7);
        }
        double la[3];
        double lb[3];
        ASSERT_EQ(chart.GetLab(0, i, la), 0);
        ASSERT_EQ(back.GetLab(0, i, lb), 0);
        const char* labFields[3] = {"LAB_L", "LAB_A", "LAB_B"};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(la[k], lb[k], 1e-9);
            ASSERT_NEAR(la[k], it8.value(i, labFields[k]), 1e-7);
        }
        if (chart.GetNrWaveLengths(0) > 0) {
            std::vector<double> sa(static_cast<std::size_t>(chart.GetNrWaveLengths(0)));
            std::vector<double> sb(sa.size());
            ASSERT_EQ(chart.GetSpectrum(0, i, sa.data()), 0);
            ASSERT_EQ(back.GetSpectrum(0, i, sb.data()), 0);
            for (std::size_t k = 0; k < sa.size(); ++k)
                ASSERT_NEAR(sa[k], sb[k], 1e-9);
            ASSERT_NEAR(sa[0], it8.value(i, "nm380"), 1e-7);
        }
        if (chart.hasSampleNAMEs()) {
            ASSERT_STREQ(back.getSampleNAME(i), chart.getSampleNAME(i));
        }
    }
}

struct Fixture {
    TestSupport::TempDir dir;
    CErrorHandler handler;
    std::unique_ptr<CVCALC_TCGats> layout;

    explicit Fixture(const std::string& text, const char* name = "layout.it8")
    {
        const std::string path = writeChart(dir.path(), name, text);
        layout = std::make_unique<CVCALC_TCGats>(path.c_str(), &handler);
    }
    std::string event() const { return handler.GetEventString(); }
};

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

TEST(BrimtalCgatsMake, CountsAndEmptyMeasurements)
{
    Fixture f(layoutText(25, false));
    CVCALC_TCGats* out = reinterpret_cast<CVCALC_TCGats*>(1);
    auto m = measurements(24);
    EXPECT_EQ(f.layout->MakeCGATSFromMeasurement(raw(m), {}, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(startsWith(f.event(), "Number of samples not equal to layout: 24 25")) << f.event();
    f.handler.ClearEvent();
    EXPECT_EQ(f.layout->MergeCGATSData(nullptr, m, 0, nullptr, false, false, &out), -1);
    EXPECT_TRUE(startsWith(f.event(), "Number of samples not equal to layout: 24 25"));
    f.handler.ClearEvent();

    m = measurements(25);
    m[7].reset();
    EXPECT_EQ(f.layout->MakeCGATSFromMeasurement(raw(m), {}, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(startsWith(f.event(), "Empty measurement"));
    f.handler.ClearEvent();
    EXPECT_EQ(f.layout->MergeCGATSData(nullptr, m, 0, nullptr, false, false, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(startsWith(f.event(), "Empty measurement"));
}

TEST(BrimtalCgatsMakeLocale, FromMeasurementsWithNamesTagsAndRoundTrip)
{
    Fixture f(layoutText(6, true));
    const std::string before = CorvaneCalculator::GetCurrentDateTime_ISO80601Format();
    CVCALC_TCGats* out = nullptr;
    const auto m = measurements(6);
    ASSERT_EQ(f.layout->MakeCGATSFromMeasurement(raw(m), {}, &out), 0) << f.event();
    ASSERT_NE(out, nullptr);
    std::unique_ptr<CVCALC_TCGats> merged(out);
    const std::string after = CorvaneCalculator::GetCurrentDateTime_ISO80601Format();
    EXPECT_EQ(merged->getCgatsFileName(), f.layout->getCgatsFileName() + "_merged");
    const CVCALC_TCGats::TInfoTags tags = merged->getInfoTags();
    EXPECT_GE(tags.created, before);
    EXPECT_LE(tags.created, after);
    EXPECT_EQ(tags.originator, "Halvorn test");
    EXPECT_EQ(tags.fileDescriptor, "test layout");
    EXPECT_EQ(tags.targetType, "TT");
    EXPECT_EQ(tags.version, "3.2");
    EXPECT_EQ(tags.printingCondition, "Flexo");
    EXPECT_EQ(tags.screenRuling, 150);
    EXPECT_EQ(tags.outputResolution, 2540);
    // Names of the layout, its layout information, ink set 22, the inks recognised.
    EXPECT_STREQ(merged->getSampleNAME(5), "P5");
    EXPECT_EQ(merged->GetInkSetNumber(), 22);
    EXPECT_STREQ(merged->getCustomTagValue("LAYOUT_OPTION_1"), "4");
    EXPECT_STREQ(merged->getCustomTagValue("LAYOUT_OPTION_2"), "-1");
    int rows = 0;
    int cols = 0;
    merged->GetRowsCols(rows, cols);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 6);
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(merged->getInksInCGATS(inks, nullptr, false), 4);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()}));
    // Coordinates from the layout, XYZ and spectra from the measurements.
    CVCALC_CColorComposition c;
    ASSERT_EQ(merged->getSampleCoordinates(5, c), 0);
    EXPECT_EQ(c.GetTVComponents(), (std::vector<double>{5, 0, 15, 0}));
    double xyz[3];
    ASSERT_EQ(merged->GetXyz(0, 5, xyz), 0);
    EXPECT_NEAR(xyz[1], 25.0, 1e-9);
    ASSERT_EQ(merged->GetNrWaveLengths(0), 36);
    std::vector<double> s(36);
    ASSERT_EQ(merged->GetSpectrum(0, 2, s.data()), 0);
    EXPECT_NEAR(s[35], 0.36, 1e-9);
    expectRoundTrip(*merged, f.dir.path());
}

TEST(BrimtalCgatsMake, OneMeasurementWithoutSpectrumDropsTheSpectra)
{
    Fixture f(layoutText(4, false));
    auto m = measurements(4);
    m[2] = std::make_shared<FixedMeasurement>(1, 2, 3);
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MakeCGATSFromMeasurement(raw(m), {}, &out), 0) << f.event();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    EXPECT_EQ(merged->GetNrWaveLengths(0), 0);
    EXPECT_STREQ(merged->getSampleNAME(0), nullptr);
    EXPECT_STREQ(merged->GetSampleName(0, 3).c_str(), "14"); // no names: the layout's identifiers
    expectRoundTrip(*merged, f.dir.path());
}

TEST(BrimtalCgatsMake, ThreeInkLayoutStaysInkChannels)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back({std::to_string(i + 1), std::to_string(25 * i), "0", "100"});
    Fixture f(chartText({{"INK_SET", "\"1\""}}, {"SAMPLE_ID", "3CLR_1", "3CLR_2", "3CLR_3"}, rows));
    std::vector<CVCALC_CInk> layoutInks;
    ASSERT_EQ(f.layout->getInksInCGATS(layoutInks, nullptr, false), 3);
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MakeCGATSFromMeasurement(raw(measurements(4)), layoutInks, &out), 0) << f.event();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    EXPECT_EQ(merged->getNrInkChannels(), 3);
    EXPECT_FALSE(merged->IsRGBDefined(0)); // CMY inks are no RGB device values
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(merged->getInksInCGATS(inks, nullptr, false), 3);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk()}));
    expectRoundTrip(*merged, f.dir.path());
}

TEST(BrimtalCgatsMergeSamples, SpectraRowsIdentifiersAndCompositions)
{
    Fixture f(layoutText(5, true));
    auto m = measurements(5);
    m[1] = std::make_shared<FixedMeasurement>(1, 2, 3);            // no spectrum
    m[2] = std::make_shared<FixedMeasurement>(1, 2, 3, 400.0, 36); // starts at 400 nm
    m[3] = std::make_shared<FixedMeasurement>(1, 2, 3, 380.0, 31); // 31 values
    std::vector<CVCALC_CColorComposition> p(5, CVCALC_CColorComposition(std::vector<double>{1, 2, 3, 4, 5}));
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MergeCGATSData(&p, m, 0, nullptr, true, true, &out), 0) << f.event();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    ASSERT_EQ(merged->GetNrWaveLengths(0), 36);
    std::vector<double> s(36);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(merged->GetSpectrum(0, i, s.data()), 0);
        EXPECT_NEAR(s[0], (i == 0 || i == 4) ? 0.01 : 0.0, 1e-12) << i;
    }
    EXPECT_EQ(merged->GetSampleName(0, 4), "15"); // useIDs writes the identifiers
    CVCALC_CColorComposition c;
    ASSERT_EQ(merged->getSampleCoordinates(0, c), 0);
    EXPECT_EQ(c.GetTVComponents(), (std::vector<double>{1, 2, 3, 4})); // at most the layout's channels
    expectRoundTrip(*merged, f.dir.path());

    // No spectrum anywhere: no spectral table (not a table of zeros).
    m = measurements(5, 0);
    ASSERT_EQ(f.layout->MergeCGATSData(nullptr, m, 0, nullptr, false, true, &out), 0) << f.event();
    merged.reset(out);
    EXPECT_EQ(merged->GetNrWaveLengths(0), 0);
    EXPECT_STREQ(merged->getSampleNAME(2), "P2");
}

TEST(BrimtalCgatsMergeSamples, EarlierFailedQueryIsNoError)
{
    Fixture f(layoutText(3, false));
    double spectrum[36];
    ASSERT_NE(f.layout->GetSpectrum(0, 0, spectrum), 0); // the layout has no spectra
    ASSERT_NE(f.layout->GetErrorCode(), 0);
    std::vector<CVCALC_CColorComposition> p(3, CVCALC_CColorComposition(std::vector<double>{1, 2, 3, 4}));
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MergeCGATSData(&p, measurements(3), 0, nullptr, false, false, &out), 0) << f.event();
    delete out;
}

TEST(BrimtalCgatsMergeSamples, CandidatesLeavingAChannelUnmapped)
{
    Fixture f(layoutText(4, false));
    const std::vector<CVCALC_CInk> three{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                         CVCALC_CInk::YellowInk()};
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MergeCGATSData(nullptr, measurements(4), 1, &three, false, false, &out), 0)
        << f.event();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    EXPECT_EQ(merged->GetInkSetNumber(), -1);
    std::vector<std::string> d;
    ASSERT_EQ(merged->GetCustomProcessColorDescriptions(d), 0);
    EXPECT_EQ(
        d, (std::vector<std::string>{"process/cyan", "process/magenta", "process/yellow", "process/black"}));

    // Candidates that cover every channel: the recognised inks, ink set 22.
    const std::vector<CVCALC_CInk> seven{CVCALC_CInk::BlackInk(),  CVCALC_CInk::RedInk(),
                                         CVCALC_CInk::YellowInk(), CVCALC_CInk::BlueInk(),
                                         CVCALC_CInk::CyanInk(),   CVCALC_CInk::MagentaInk()};
    ASSERT_EQ(f.layout->MergeCGATSData(nullptr, measurements(4), 1, &seven, false, false, &out), 0)
        << f.event();
    merged.reset(out);
    EXPECT_EQ(merged->GetInkSetNumber(), 22);
}

// A measured chart: identifiers in the given order, Lab 10 * identifier, tints 7 * position.
std::string measuredText(const std::vector<int>& ids,
                         const std::vector<std::pair<std::string, std::string>>& k = {},
                         const std::vector<std::string>* names = nullptr)
{
    std::vector<std::string> fields{"SAMPLE_ID"};
    if (names)
        fields.push_back("SAMPLE_NAME");
    fields.insert(fields.end(), {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"});
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::vector<std::string> row{std::to_string(ids[i])};
        if (names)
            row.push_back("\"" + (*names)[i] + "\"");
        row.insert(row.end(), {std::to_string(7 * i), "1", "2", "3", std::to_string(ids[i]), "0", "0"});
        rows.push_back(row);
    }
    return chartText(k, fields, rows);
}

double labL(const CVCALC_TCGats& chart, int i)
{
    double lab[3] = {-1, -1, -1};
    chart.GetLab(0, i, lab);
    return lab[0];
}

TEST(BrimtalCgatsMergeFile, TransposedLayoutsByPosition)
{
    Fixture f(
        layoutText(6, false, {{"NUMBER_OF_ROWS", "2"}, {"NUMBER_OF_COLUMNS", "3"}, {"LAYOUT_KIND", "1"}}));
    const std::string path = writeChart(f.dir.path(), "measured.it8", measuredText({11, 12, 13, 14, 15, 16}));
    const CVCALC_TCGats measured(path.c_str(), &f.handler);
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MergeCGATSData(&measured, 1, 0, nullptr, &out), 0) << f.event();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    // Position of measured sample i: (i % 2) * 3 + i / 2.
    const int expected[6] = {0, 3, 1, 4, 2, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(labL(*merged, expected[i]), 11.0 + i) << i;
        CVCALC_CColorComposition c;
        ASSERT_EQ(merged->getSampleCoordinates(expected[i], c), 0);
        EXPECT_EQ(c[0], 7.0 * i); // the measured chart's own tints
    }
    EXPECT_FALSE(merged->hasSampleNAMEs());
    EXPECT_TRUE(merged->IsZandorLayout());
    expectRoundTrip(*merged, f.dir.path());
}

TEST(BrimtalCgatsMergeFile, ReorderedIdentifiersAndNames)
{
    Fixture f(layoutText(6, true));
    const std::string path = writeChart(f.dir.path(), "measured.it8", measuredText({14, 11, 16, 12, 15, 13}));
    const CVCALC_TCGats measured(path.c_str(), &f.handler);
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(f.layout->MergeCGATSData(&measured, 0, 0, nullptr, &out), 0) << f.event();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    for (int p = 0; p < 6; ++p) {
        EXPECT_DOUBLE_EQ(labL(*merged, p), 11.0 + p) << p;
        CVCALC_CColorComposition c;
        ASSERT_EQ(merged->getSampleCoordinates(p, c), 0);
        EXPECT_EQ(c[0], p);                                             // the layout's tints
        EXPECT_EQ(merged->GetSampleName(0, p), std::to_string(11 + p)); // the layout's identifiers
    }

    // Unknown identifiers and no shared names: merged by position instead.
    const std::string other = writeChart(f.dir.path(), "other.it8", measuredText({91, 92, 93, 94, 95, 96}));
    const CVCALC_TCGats byPosition(other.c_str(), &f.handler);
    ASSERT_EQ(f.layout->MergeCGATSData(&byPosition, 0, 0, nullptr, &out), 0) << f.event();
    merged.reset(out);
    EXPECT_DOUBLE_EQ(labL(*merged, 0), 91.0);
    EXPECT_EQ(merged->GetSampleName(0, 0), "11");

    // Shared names with a name the layout lacks: that sample is named in the event.
    const std::vector<std::string> names{"P5", "P4", "nope", "P2", "P1", "P0"};
    const std::string named =
        writeChart(f.dir.path(), "named.it8", measuredText({1, 2, 3, 4, 5, 6}, {}, &names));
    const CVCALC_TCGats byName(named.c_str(), &f.handler);
    EXPECT_EQ(f.layout->MergeCGATSData(&byName, 0, 0, nullptr, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(startsWith(f.event(),
                           "Sample 2: 'Sample_NAME' or 'Sample_ID' value of sample in measurement does "
                           "not match a sample in the layout"))
        << f.event();
    f.handler.ClearEvent();

    const std::vector<std::string> good{"P5", "P4", "P3", "P2", "P1", "P0"};
    const std::string named2 =
        writeChart(f.dir.path(), "named2.it8", measuredText({1, 2, 3, 4, 5, 6}, {}, &good));
    const CVCALC_TCGats byName2(named2.c_str(), &f.handler);
    ASSERT_EQ(f.layout->MergeCGATSData(&byName2, 0, 0, nullptr, &out), 0) << f.event();
    merged.reset(out);
    EXPECT_DOUBLE_EQ(labL(*merged, 5), 1.0);
    EXPECT_STREQ(merged->getSampleNAME(5), "P5");

    EXPECT_EQ(f.layout->MergeCGATSData(static_cast<const CVCALC_TCGats*>(nullptr), 0, 0, nullptr, &out), -1);
    EXPECT_TRUE(startsWith(f.event(), "Invalid measuremeent cgats handler"));
}

class BrimtalCgatsMapped : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(layoutFolder());
    }
};

TEST_F(BrimtalCgatsMapped, Fogra39RenamedCmVkOntoTheVisualLayoutLocale)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed";
    TestSupport::TempDir dir;
    const std::filesystem::path renamed = dir.path() / "FOGRA39L_cmVk.ti3";
    std::filesystem::copy_file(kFogra, renamed);
    CErrorHandler handler;
    const CVCALC_TCGats measured(renamed.string().c_str(), &handler);
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(measured.CreateCMYKMappedCgats({}, &out), 0) << handler.GetEventString();
    ASSERT_NE(out, nullptr);
    std::unique_ptr<CVCALC_TCGats> merged(out);
    EXPECT_EQ(merged->getCgatsFileName(), layoutFolder() + "IT874_cmyk_Visual.it8_merged");
    ASSERT_EQ(merged->GetNrSamples(0), 1617);
    EXPECT_EQ(merged->GetNrWaveLengths(0), 0); // Lab-only measurements write no spectra
    EXPECT_EQ(merged->GetInkSetNumber(), 22);
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(merged->getInksInCGATS(inks, nullptr, false), 4);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()}));
    EXPECT_EQ(merged->getInfoTags().targetType, "IT8.7/4");
    int rows = 0;
    int cols = 0;
    merged->GetRowsCols(rows, cols);
    EXPECT_EQ(rows, 33);
    EXPECT_EQ(cols, 49);
    // The measured Lab by position (D50, 2 degree: the file's own values).
    const LcmsIt8 fogra(kFogra);
    for (int i = 0; i < 1617; i += 97) {
        double lab[3];
        ASSERT_EQ(merged->GetLab(0, i, lab), 0);
        EXPECT_NEAR(lab[0], fogra.value(i, "LAB_L"), 1e-6) << i;
        EXPECT_NEAR(lab[2], fogra.value(i, "LAB_B"), 1e-6) << i;
        CVCALC_CColorComposition c;
        ASSERT_EQ(merged->getSampleCoordinates(i, c), 0);
        EXPECT_EQ(c[3], fogra.value(i, "CMYK_K"));
    }
    expectRoundTrip(*merged, dir.path());
}

// A value that is no finite number stops the mapping naming its row, SAMPLE_ID, field and file:
// a tint that is no number, a Lab value whose XYZ overflows. A tint outside 0 to 100 is mapped.
TEST_F(BrimtalCgatsMapped, ValuesThatAreNoFiniteNumbersAreNamed)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed";
    const std::string original = TestSupport::readFile(kFogra);
    const std::string row = "\n1296    50     0     0     0   41.81   49.28   64.94   75.62  -16.48  -26.70";
    ASSERT_NE(original.find(row), std::string::npos);
    struct Case {
        const char* name;
        std::string from, to, field;
    } cases[] = {
        {"tint NaN", "    50     0", "   nan     0", "CMYK_C"},
        {"tint infinite", "     0     0   41.81", "   inf     0   41.81", "CMYK_Y"},
        {"L 1e308", "   75.62", "   1e308", "LAB_L"},
        {"tint 150", "    50     0", "   150     0", ""},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changedRow = row;
        changedRow.replace(changedRow.find(c.from), c.from.size(), c.to);
        std::string changed = original;
        changed.replace(changed.find(row), row.size(), changedRow);
        const std::string path = (dir.path() / (std::string("fogra ") + c.name + ".ti3")).string();
        TestSupport::writeFile(path, changed);
        CErrorHandler handler;
        const CVCALC_TCGats measured(path.c_str(), &handler);
        ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
        CVCALC_TCGats* out = nullptr;
        const int r = measured.CreateCMYKMappedCgats({}, &out);
        std::unique_ptr<CVCALC_TCGats> merged(out);
        if (c.field.empty()) {
            EXPECT_EQ(r, 0) << handler.GetEventString();
            continue;
        }
        EXPECT_EQ(r, -1001);
        EXPECT_EQ(merged, nullptr);
        const std::string named = "in row 1296 (SAMPLE_ID 1296), field " + c.field + " of CGATS file " + path;
        EXPECT_NE(std::string(handler.GetEventString()).find(named), std::string::npos)
            << handler.GetEventString();
    }
}

TEST_F(BrimtalCgatsMapped, OgbOntoTheSolvaneChartByIdentifier)
{
    TestSupport::TempDir dir;
    std::vector<int> ids;
    for (int i = 100; i >= 1; --i)
        ids.push_back(i);
    const std::string path = writeChart(dir.path(), "press_OGB.it8", measuredText(ids));
    CErrorHandler handler;
    const CVCALC_TCGats measured(path.c_str(), &handler);
    CVCALC_TCGats* out = nullptr;
    ASSERT_EQ(measured.CreateCMYKMappedCgats({}, &out), 0) << handler.GetEventString();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    ASSERT_EQ(merged->GetNrSamples(0), 100);
    ASSERT_EQ(merged->getNrInkChannels(), 7);
    EXPECT_DOUBLE_EQ(labL(*merged, 0), 1.0);
    EXPECT_DOUBLE_EQ(labL(*merged, 99), 100.0);
    EXPECT_EQ(merged->GetInkSetNumber(), 22);
    std::vector<CVCALC_CInk> inks;
    EXPECT_EQ(merged->getInksInCGATS(inks, nullptr, false), 7);
    EXPECT_EQ(inks, (std::vector<CVCALC_CInk>{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                              CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk(),
                                              CVCALC_CInk::OrangeInk(), CVCALC_CInk::GreenInk(),
                                              CVCALC_CInk::BlueInk()}));
    CVCALC_CColorComposition c;
    ASSERT_EQ(merged->getSampleCoordinates(1, c), 0); // C10
    EXPECT_EQ(c.GetTVComponents(), (std::vector<double>{10, 0, 0, 0, 0, 0, 0}));
    expectRoundTrip(*merged, dir.path());
}

TEST_F(BrimtalCgatsMapped, OnlyTheFilesOwnNameChoosesTheMapping)
{
    // Folder names (a temporary folder's random letters, a customer's "RGB proofs") must not
    // turn a plain chart into an extended-gamut one.
    TestSupport::TempDir dir;
    std::vector<int> ids;
    for (int i = 1; i <= 300; ++i)
        ids.push_back(i);
    for (const char* folder : {"RGB proofs", "x_cmVk", "OGV"}) {
        const std::filesystem::path inside = dir.path() / folder;
        std::filesystem::create_directories(inside);
        const std::string path = writeChart(inside, "press.it8", measuredText(ids));
        CErrorHandler handler;
        const CVCALC_TCGats measured(path.c_str(), &handler);
        CVCALC_TCGats* out = nullptr;
        ASSERT_EQ(measured.CreateCMYKMappedCgats({}, &out), 0) << folder << ": " << handler.GetEventString();
        ASSERT_NE(out, nullptr) << folder;
        std::unique_ptr<CVCALC_TCGats> merged(out);
        // The plain P2P25 layout by position, with the chart's four inks.
        EXPECT_EQ(merged->getInfoTags().targetType, "P2P25") << folder;
        EXPECT_EQ(merged->getNrInkChannels(), 4) << folder;
        EXPECT_DOUBLE_EQ(labL(*merged, 299), 300.0) << folder;
    }
}

TEST_F(BrimtalCgatsMapped, LayoutChoiceAndFailures)
{
    TestSupport::TempDir dir;
    CErrorHandler handler;
    CVCALC_TCGats* out = reinterpret_cast<CVCALC_TCGats*>(1);
    // Not CMYK.
    const std::string rgb =
        writeChart(dir.path(), "rgb.it8",
                   chartText({}, {"SAMPLE_ID", "RGB_R", "RGB_G", "RGB_B"}, {{"1", "0", "0", "0"}}));
    const CVCALC_TCGats notCmyk(rgb.c_str(), &handler);
    EXPECT_EQ(notCmyk.CreateCMYKMappedCgats({}, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(startsWith(handler.GetEventString(), "GATS not a standard CMYK type"));
    handler.ClearEvent();
    // An unlisted count: no layout, no object, no event.
    std::vector<int> ids;
    for (int i = 1; i <= 12; ++i)
        ids.push_back(i);
    const CVCALC_TCGats twelve(writeChart(dir.path(), "twelve.it8", measuredText(ids)).c_str(), &handler);
    EXPECT_EQ(twelve.CreateCMYKMappedCgats({}, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(handler.hasEvent());
    // 300 samples: the P2P25 layout by position.
    ids.clear();
    for (int i = 1; i <= 300; ++i)
        ids.push_back(i);
    const CVCALC_TCGats p2p25(writeChart(dir.path(), "p2p25.it8", measuredText(ids)).c_str(), &handler);
    ASSERT_EQ(p2p25.CreateCMYKMappedCgats({}, &out), 0) << handler.GetEventString();
    std::unique_ptr<CVCALC_TCGats> merged(out);
    EXPECT_EQ(merged->getInfoTags().targetType, "P2P25");
    EXPECT_DOUBLE_EQ(labL(*merged, 299), 300.0);
    // A missing layout folder.
    CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path((dir.path() / "none").string() +
                                                                             "/");
    EXPECT_NE(p2p25.CreateCMYKMappedCgats({}, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(std::string(handler.GetEventString()).find("Error loading CGATS layout"), std::string::npos)
        << handler.GetEventString();
    handler.ClearEvent();
    // A layout found by a case-blind match of its name.
    const std::filesystem::path upper = dir.path() / "upper";
    std::filesystem::create_directories(upper);
    std::filesystem::copy_file(layoutFolder() + "P2P25.it8", upper / "p2p25.IT8");
    CorvaneCalculator::CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(upper.string() + "/");
    ASSERT_EQ(p2p25.CreateCMYKMappedCgats({}, &out), 0) << handler.GetEventString();
    merged.reset(out);
    EXPECT_EQ(merged->GetNrSamples(0), 300);
}

// The standard layouts read the same through our reader and LittleCMS, with the counts, rows,
// columns and ink sets their names promise.
TEST(BrimtalCgatsLayouts, StandardLayoutsRead)
{
    struct Layout {
        const char* name;
        int samples;
        int rows;
        int cols;
        int channels;
        int inkSet;
    } layouts[] = {{"P2P25.it8", 300, 15, 20, 4, 0},
                   {"IT874_cmyk_Visual.it8", 1617, 33, 49, 4, 0},
                   {"IT874_cmyk_Random.it8", 1638, 39, 42, 4, 0},
                   {"SolvaneChart_OGB.it8", 100, 10, 10, 7, 17}};
    for (const Layout& l : layouts) {
        const std::string path = layoutFolder() + l.name;
        CErrorHandler handler;
        const CVCALC_TCGats chart(path.c_str(), &handler);
        ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
        const LcmsIt8 it8(path);
        ASSERT_TRUE(it8) << l.name;
        EXPECT_EQ(it8.samples(), l.samples);
        EXPECT_EQ(chart.GetNrSamples(0), l.samples);
        int rows = 0;
        int cols = 0;
        chart.GetRowsCols(rows, cols);
        EXPECT_EQ(rows, l.rows);
        EXPECT_EQ(cols, l.cols);
        EXPECT_EQ(chart.getNrInkChannels(), l.channels);
        EXPECT_EQ(chart.GetInkSetNumber(), l.inkSet);
        EXPECT_TRUE(chart.hasSampleIDs());
        std::vector<CVCALC_CInk> inks;
        EXPECT_EQ(chart.getInksInCGATS(inks, nullptr, false), l.channels) << l.name;
    }
}

TEST(BrimtalCgatsLayouts, VisualLayoutHoldsTheFogra39Compositions)
{
    if (!std::filesystem::exists(kFogra))
        GTEST_SKIP() << kFogra << " is not installed";
    const LcmsIt8 fogra(kFogra);
    const LcmsIt8 layout(layoutFolder() + "IT874_cmyk_Visual.it8");
    ASSERT_TRUE(fogra && layout);
    ASSERT_EQ(layout.samples(), fogra.samples());
    for (int i = 0; i < fogra.samples(); ++i) {
        ASSERT_EQ(layout.cell(i, "SAMPLE_ID"), fogra.cell(i, "SAMPLE_ID"));
        for (const char* f : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
            ASSERT_DOUBLE_EQ(layout.value(i, f), fogra.value(i, f));
    }
}

} // namespace
