// Measurement JSON and CGATS charts: device values in tenths of a percent, the swapped channel
// orders, the extra channel, simulated spectra and the resampling of read spectra.
#include "JSONTicket.h"

#include <Quentaro/Quentaro.h>

#include <gtest/gtest.h>

#include <Colvarin/Cgats.h>
#include <Nucleorin/TCgats.h>

#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Quentic::JsonArray;
using Quentic::JsonObject;
using Quentic::JsonValue;
using Quentic::JSONTicket;
using Rows = TCgats::Rows;

std::shared_ptr<const TCgats> Chart(const Rows& percent, int inkSet = -1, const Rows& spectra = Rows(),
                                    const std::vector<double>& waveLengths = {})
{
    auto chart = std::make_shared<TCgats>(100.0, 0.0, percent, Rows(), Rows(), spectra, waveLengths,
                                          std::vector<std::string>(), std::vector<std::string>(), 0, 0, 0, false);
    EXPECT_TRUE(percent.empty() || chart->GetErrorCode() == 0);
    if (inkSet >= 0)
        chart->SetInkSet(inkSet);
    return chart;
}

// The written numbers of every patch definition.
std::vector<std::vector<double>> Written(const JSONTicket& ticket)
{
    JsonObject measurements;
    JsonArray patches;
    EXPECT_TRUE(JSONTicket::FindObjectMember(ticket.Root(), "Measurements", measurements));
    EXPECT_TRUE(JSONTicket::FindArrayMember(JsonValue(measurements), "CmykColorPatchDefinitions", patches));
    std::vector<std::vector<double>> out;
    for (const JsonValue& entry : patches) {
        out.emplace_back();
        EXPECT_EQ(entry.getObject().front().first, "CmykPatchDefinition");
        for (const JsonValue& number : entry.getObject().front().second.getArray()) {
            EXPECT_EQ(number.kind(), JsonValue::Kind::Integer);
            out.back().push_back(number.getReal());
        }
    }
    return out;
}

Rows Coordinates(const TCgats& chart)
{
    Rows rows(std::size_t(chart.GetNrSamples()), std::vector<double>(std::size_t(chart.GetNrProcessColors())));
    for (std::size_t i = 0; i < rows.size(); ++i)
        chart.GetCoordinates(0, int(i), rows[i].data());
    return rows;
}

// A chart read from the document as a reading object sees it: written to a file and opened again.
std::shared_ptr<TCgats> ReadBack(const JSONTicket& ticket, bool channelFlag)
{
    TestSupport::TempDir dir;
    const std::string path = (dir / "t.json").string();
    EXPECT_TRUE(ticket.WriteFile(path));
    return JSONTicket(-1, path, nullptr, nullptr, nullptr, channelFlag).GetCgats(nullptr);
}

std::shared_ptr<TCgats> FromText(const std::string& text)
{
    TestSupport::TempDir dir;
    const auto path = dir / "in.json";
    std::ofstream(path) << text;
    return JSONTicket(-1, path.string(), nullptr, nullptr, nullptr, false).GetCgats(nullptr);
}

TEST(JsonCgats, EveryTenthOfAPercentRoundTrips)
{
    Rows percent;
    for (int k = 0; k <= 1000; ++k)
        percent.push_back({k / 10.0, (1000 - k) / 10.0, 0.0, 100.0});
    JSONTicket ticket(-1, "", nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(ticket.LoadDeviceCoordinates(Chart(percent)));
    const auto written = Written(ticket);
    ASSERT_EQ(written.size(), 1001u);
    for (int k = 0; k <= 1000; ++k)
        ASSERT_EQ(written[std::size_t(k)], (std::vector<double>{double(k), double(1000 - k), 0, 1000})) << k;
    const auto chart = ReadBack(ticket, false);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->GetInkSetNumber(), -1);
    const Rows back = Coordinates(*chart);
    ASSERT_EQ(back.size(), percent.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        for (std::size_t j = 0; j < 4; ++j)
            ASSERT_DOUBLE_EQ(back[i][j], percent[i][j]) << i;
    }
    std::vector<double> waveLengths;
    EXPECT_EQ(TCMS_CGATSGetSpectra(chart.get(), waveLengths).size(), 0u);
}

TEST(JsonCgats, ChannelOrdersAndTheExtraChannel)
{
    const std::vector<double> six = {10, 20, 30, 40, 50, 60};
    const std::vector<double> seven = {10, 20, 30, 40, 50, 60, 70};
    const struct {
        Rows percent;
        int inkSet;
        bool flag;
        std::vector<double> written;
    } cases[] = {
        {{six}, 14, false, {100, 200, 300, 400, 600, 500}},
        {{seven}, 18, false, {100, 200, 300, 400, 500, 700, 600}},
        {{six}, 5, false, {100, 200, 300, 400, 500, 600}},
        {{{10, 20, 30, 40}}, -1, true, {100, 200, 300, 400, 0}},
        {{six}, -1, true, {100, 0, 300, 400, 500, 600, 200}},
        {{{10, 20, 30, 40, 0, 0}}, -1, true, {100, 200, 300, 400, 0, 0, 0}},
        {{six}, 14, true, {100, 0, 300, 400, 600, 500, 200}},
    };
    for (const auto& c : cases) {
        JSONTicket ticket(-1, "", nullptr, nullptr, nullptr, c.flag);
        ASSERT_TRUE(ticket.LoadDeviceCoordinates(Chart(c.percent, c.inkSet)));
        EXPECT_EQ(Written(ticket).front(), c.written) << c.inkSet << c.flag;
        // The writing object reads with its own order and flag: the chart's values come back.
        const auto chart = ticket.GetCgats(nullptr);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->GetInkSetNumber(), c.inkSet);
        const Rows back = Coordinates(*chart);
        ASSERT_EQ(back.front().size(), c.percent.front().size());
        for (std::size_t j = 0; j < back.front().size(); ++j)
            EXPECT_DOUBLE_EQ(back.front()[j], c.percent.front()[j]) << c.inkSet << c.flag << j;
    }
}

TEST(JsonCgats, ChartsThatGiveNoPatchDefinitions)
{
    JSONTicket ticket(-1, "", nullptr, nullptr, nullptr, false);
    EXPECT_FALSE(ticket.LoadDeviceCoordinates(Chart(Rows())));
    // Too few channels for the swap of the ink set.
    EXPECT_FALSE(ticket.LoadDeviceCoordinates(Chart({{10, 20, 30, 40, 50}}, 14)));
    EXPECT_FALSE(ticket.LoadDeviceCoordinates(Chart({{10, 20, 30, 40, 50, 60}}, 18)));
    EXPECT_TRUE(ticket.Root().getObject().empty());
    EXPECT_FALSE(ticket.GetCgats(nullptr));
}

TEST(JsonCgats, SimulatedMeasurements)
{
    std::vector<double> grid, spectrum;
    for (int i = 0; i < 36; ++i) {
        grid.push_back(380 + 10 * i);
        spectrum.push_back(0.123456 + i * 0.00005); // 400 nm: 0.123556 -> 1236 (rounded)
    }
    spectrum[2] = 0.00005; // a half: away from zero
    JSONTicket ticket(-1, "", nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(ticket.LoadMeasurements(Chart({{0, 0, 0, 0}, {100, 0, 0, 0}}, -1, {spectrum, spectrum}, grid)));
    std::string text;
    EXPECT_TRUE(JSONTicket::FindStringMember(ticket.Root(), "MeasuringDeviceName", text));
    EXPECT_EQ(text, "X-Rite Eye-One iSis");
    JsonObject found;
    ASSERT_TRUE(JSONTicket::FindObjectMember(ticket.Root(), "Measurements", found));
    const JsonValue measurements(found);
    int count = 0;
    JsonArray list;
    EXPECT_TRUE(JSONTicket::FindIntMember(measurements, "NumberOfSpectralMeasurementsPerColorPatch", count));
    EXPECT_EQ(count, 31);
    ASSERT_TRUE(JSONTicket::FindArrayMember(measurements, "MeasuredSpectralPerColorPatch", list));
    ASSERT_EQ(list.size(), 31u);
    EXPECT_EQ(list.front().getInt64(), 400);
    EXPECT_EQ(list.back().getInt64(), 700);
    ASSERT_TRUE(JSONTicket::FindArrayMember(measurements, "SpectralValueMeasurementsPerColorPatch", list));
    ASSERT_EQ(list.size(), 2u);
    const JsonArray& values = list.front().getObject().front().second.getArray();
    ASSERT_EQ(values.size(), 31u);
    EXPECT_EQ(values[0].getInt64(), 1);
    for (std::size_t i = 1; i < 31; ++i)
        EXPECT_EQ(values[i].getInt64(), std::llround(spectrum[i + 2] * 10000)) << i;
    EXPECT_EQ(values[1].getInt64(), 1236);

    // Read back: 31 values from 400 nm resampled onto 36 from 380 nm, the ends held.
    const auto chart = ReadBack(ticket, false);
    ASSERT_TRUE(chart);
    std::vector<double> waveLengths;
    const auto spectra = TCMS_CGATSGetSpectra(chart.get(), waveLengths);
    ASSERT_EQ(waveLengths, grid);
    ASSERT_EQ(spectra.size(), 2u);
    for (std::size_t i = 0; i < 36; ++i) {
        const std::size_t at = std::min<std::size_t>(std::max<std::size_t>(i, 2), 32) - 2;
        EXPECT_NEAR(spectra[0][i], values[at].getReal() / 10000, 1e-12) << i;
    }

    // Spectra on 31 wavelengths are refused after the patch definitions went in.
    grid.resize(31);
    spectrum.resize(31);
    JSONTicket short31(-1, "", nullptr, nullptr, nullptr, false);
    EXPECT_FALSE(short31.LoadMeasurements(Chart({{0, 0, 0, 0}}, -1, {spectrum}, grid)));
    EXPECT_EQ(Written(short31).size(), 1u);
    EXPECT_FALSE(JSONTicket::FindStringMember(short31.Root(), "MeasuringDeviceName", text));
}

std::string Measured(const std::string& count, const std::string& grid, const std::string& spectra,
                     const std::string& patches = "[{\"p\":[0,500,1000,250]}]", bool device = true)
{
    return std::string("{") + (device ? "\"MeasuringDeviceName\":\"i1\"," : "") + "\"Measurements\":{" +
           "\"CmykColorPatchDefinitions\":" + patches + ",\"NumberOfSpectralMeasurementsPerColorPatch\":" + count +
           ",\"MeasuredSpectralPerColorPatch\":" + grid + ",\"SpectralValueMeasurementsPerColorPatch\":" + spectra + "}}";
}

std::string List(int first, int step, int count, int value = -1)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::to_string(value >= 0 ? value : first + step * i);
    return text + "]";
}

TEST(JsonCgats, ReadingMeasuredFiles)
{
    // 31 values from 400 nm: resampled as linear interpolation, the end values held beyond.
    std::string values = "[";
    for (int i = 0; i < 31; ++i)
        values += (i ? "," : "") + std::to_string((i * i * 37) % 10000);
    values += "]";
    auto chart = FromText(Measured("31", List(400, 10, 31), "[{\"s\":" + values + "}]"));
    ASSERT_TRUE(chart);
    std::vector<double> waveLengths;
    auto spectra = TCMS_CGATSGetSpectra(chart.get(), waveLengths);
    ASSERT_EQ(spectra.size(), 1u);
    ASSERT_EQ(waveLengths.size(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(waveLengths[i], 380 + 10.0 * double(i));
        const int at = std::min(std::max(int(i) - 2, 0), 30);
        EXPECT_NEAR(spectra[0][i], ((at * at * 37) % 10000) / 10000.0, 1e-12) << i;
    }
    EXPECT_EQ(Coordinates(*chart).front(), (std::vector<double>{0, 50, 100, 25}));

    // A 20 nm grid of 16 values from 400 nm: the midpoints interpolated.
    chart = FromText(Measured("16", List(400, 20, 16), "[{\"s\":" + List(0, 100, 16) + "}]"));
    ASSERT_TRUE(chart);
    spectra = TCMS_CGATSGetSpectra(chart.get(), waveLengths);
    EXPECT_NEAR(spectra[0][3], 0.005, 1e-12); // 410 nm between 0 and 0.01
    EXPECT_NEAR(spectra[0][35], 0.15, 1e-12);

    // 36 values from 380 nm are taken as they are, whatever the step.
    chart = FromText(Measured("36", List(380, 5, 36), "[{\"s\":" + List(0, 1, 36) + "}]"));
    ASSERT_TRUE(chart);
    spectra = TCMS_CGATSGetSpectra(chart.get(), waveLengths);
    EXPECT_EQ(waveLengths.back(), 380 + 5 * 35);
    EXPECT_NEAR(spectra[0][35], 0.0035, 1e-12);

    // Without the device name only device values are read.
    chart = FromText(Measured("36", List(380, 10, 35), "[]", "[{\"p\":[0,500,1000,250]}]", false));
    ASSERT_TRUE(chart);
    EXPECT_EQ(TCMS_CGATSGetSpectra(chart.get(), waveLengths).size(), 0u);
}

TEST(JsonCgats, UnusableMeasuredFiles)
{
    const std::string one = "{\"s\":" + List(0, 1, 31) + "}";
    const std::string patch = "{\"p\":[0,0,0,0]}";
    const struct {
        const char* what;
        std::string text;
    } nulls[] = {
        {"count and grid differ", Measured("36", List(380, 10, 35), "[{\"s\":" + List(0, 1, 36) + "}]")},
        {"more spectra than patches", Measured("31", List(400, 10, 31), "[" + one + "," + one + "]")},
        {"fewer spectra than patches", Measured("31", List(400, 10, 31), "[" + one + "]", "[" + patch + "," + patch + "]")},
        {"spectrum too short", Measured("31", List(400, 10, 31), "[{\"s\":" + List(0, 1, 30) + "}]")},
        {"count missing", Measured("\"31\"", List(400, 10, 31), "[" + one + "]")},
        {"count zero", Measured("0", "[]", "[]")},
        {"wavelengths not increasing", Measured("31", List(400, 0, 31, 400), "[" + one + "]")},
        {"no patches", Measured("31", List(400, 10, 31), "[]", "[]")},
        {"patches of different widths", Measured("31", List(400, 10, 31), "[" + one + "," + one + "]",
                                                 "[" + patch + ",{\"p\":[1,2,3]}]")},
        {"no Measurements", "{\"MeasuringDeviceName\":\"i1\"}"},
        {"no patch definitions", "{\"Measurements\":{}}"},
    };
    for (const auto& c : nulls)
        EXPECT_FALSE(FromText(c.text)) << c.what;
    const struct {
        const char* what;
        std::string text;
    } throwing[] = {
        {"real wavelength", Measured("31", "[400.0" + List(410, 10, 30).replace(0, 1, ","), "[" + one + "]")},
        {"entry not an object", Measured("31", List(400, 10, 31), "[" + List(0, 1, 31) + "]")},
        {"text in a patch", Measured("31", List(400, 10, 31), "[" + one + "]", "[{\"p\":[0,\"0\",0,0]}]")},
        {"root not an object", "[1]"},
    };
    for (const auto& c : throwing)
        EXPECT_THROW(FromText(c.text), std::exception) << c.what;
}

// Values no measurement gives are refused, naming the patch and the value: device values outside
// 0 to 1000 tenths of a percent, negative reflectances and those above 2.0. Brightened paper
// (above 1.0) is read.
TEST(JsonCgats, ValuesFromOutsideChecked)
{
    const std::string good = "{\"s\":" + List(0, 0, 31, 9000) + "}";
    const auto spectrum = [](const std::string& value) {
        std::string values = List(0, 0, 30, 5000);
        return "{\"s\":[" + value + "," + values.substr(1) + "}";
    };
    const auto patches = [](const std::string& second) {
        return "[{\"p\":[0,0,0,0]},{\"p\":[0," + second + ",0,0]}]";
    };
    const std::string spectra = "[" + good + "," + good + "]";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } refused[] = {
        {"device value 500 %", Measured("31", List(400, 10, 31), spectra, patches("5000")),
         "Patch 2: device value 5000 outside 0 to 1000"},
        {"device value -10 %", Measured("31", List(400, 10, 31), spectra, patches("-100")),
         "Patch 2: device value -100 outside 0 to 1000"},
        {"device value just above 100 %", Measured("31", List(400, 10, 31), spectra, patches("1000.5")),
         "Patch 2: device value 1000.5 outside 0 to 1000"},
        {"device value 1e19 %", Measured("31", List(400, 10, 31), spectra, patches("99999999999999999999")),
         "Patch 2: device value 1e+20 outside 0 to 1000"},
        {"device values without spectra", Measured("31", "[]", "[]", patches("1001"), false),
         "Patch 2: device value 1001 outside 0 to 1000"},
        {"negative reflectance", Measured("31", List(400, 10, 31), "[" + good + "," + spectrum("-100") + "]",
                                          patches("0")),
         "Patch 2: reflectance -100 outside 0 to 20000"},
        {"absurd reflectance", Measured("31", List(400, 10, 31), "[" + spectrum("99999999999999999999") + "," + good + "]",
                                        patches("0")),
         "Patch 1: reflectance 1e+20 outside 0 to 20000"},
        {"reflectance above 2.0", Measured("31", List(400, 10, 31), "[" + good + "," + spectrum("20001") + "]",
                                           patches("0")),
         "Patch 2: reflectance 20001 outside 0 to 20000"},
    };
    for (const auto& c : refused) {
        try {
            FromText(c.text);
            ADD_FAILURE() << c.what << ": read";
        } catch (const Quentic::MeasurementValueError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
    // Through the export nothing reaches a chart.
    TestSupport::TempDir dir;
    const std::string path = (dir / "bad.json").string();
    std::ofstream(path) << refused[0].text;
    std::string error;
    EXPECT_FALSE(QNB_ReadJSON(nullptr, nullptr, path, nullptr, nullptr, &error, false));

    // The bounds themselves are values a press can give.
    const auto chart = FromText(Measured("31", List(400, 10, 31), "[" + spectrum("20000") + "," + spectrum("0") + "]",
                                         patches("1000")));
    ASSERT_TRUE(chart);
    EXPECT_EQ(Coordinates(*chart)[1], (std::vector<double>{0, 100, 0, 0}));
    std::vector<double> waveLengths;
    const auto read = TCMS_CGATSGetSpectra(chart.get(), waveLengths);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_DOUBLE_EQ(read[0][2], 2.0);
    EXPECT_DOUBLE_EQ(read[1][2], 0.0);
}

} // namespace

namespace {

// A real chart through the patch-definition file and back by the exported functions: every device value v that LittleCMS's
// IT8 reader reads from it returns as floor(10 v + 1e-6) / 10.
TEST(JsonCgats, ReferenceChartThroughTheFile)
{
    const std::string path = "/usr/share/color/argyll/ref/ECI2002.ti2";
    const TestSupport::LcmsIt8 reference(path);
    if (!reference)
        GTEST_SKIP() << path << " is not installed";
    const auto source = std::make_shared<const TCgats>(path.c_str());
    ASSERT_EQ(source->GetErrorCode(), 0);
    TestSupport::TempDir dir;
    const std::string file = (dir / "ECI2002.json").string();
    ASSERT_TRUE(QNB_MakeJSONTicket(nullptr, file, source, "", false));
    std::string session, error;
    bool cancelled = true;
    const auto chart = QNB_ReadJSON(nullptr, nullptr, file, &session, &cancelled, &error, false);
    ASSERT_TRUE(chart);
    EXPECT_EQ(session, "ECI2002");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(error, "");
    const Rows back = Coordinates(*chart);
    ASSERT_EQ(back.size(), std::size_t(source->GetNrSamples()));
    ASSERT_GT(back.size(), 1000u);
    const char* const fields[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (std::size_t i = 0; i < back.size(); ++i) {
        ASSERT_EQ(back[i].size(), 4u);
        for (std::size_t j = 0; j < 4; ++j) {
            const double v = reference.value(int(i), fields[j]);
            ASSERT_DOUBLE_EQ(back[i][j], std::floor(10 * v + 1e-6) / 10) << i << " " << fields[j] << " " << v;
        }
    }
}

} // namespace
