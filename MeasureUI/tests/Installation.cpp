#include "Installation.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <Colvarin/Illuminants.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Library.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/Files.h>

namespace IvrolekTest {

std::vector<std::string> CapturingLogger::errors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

void CapturingLogger::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors.clear();
}

void CapturingLogger::errorPrintImpl(const std::string& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string line = message;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    m_errors.push_back(line);
}

std::vector<double> chartCoordinates(int s)
{
    return {double(s % 100), double(s / 100 * 10), double(s % 5 * 10), 0.0};
}

std::string chartText(int samples, int rows, int columns, int pages, bool lab, const char* instrument,
                      const std::vector<std::vector<double>>& coordinates)
{
    std::string t = "CGATS.17\nORIGINATOR \"test\"\n";
    const auto keyword = [&t](const char* name, const std::string& value) {
        t += std::string("KEYWORD \"") + name + "\"\n" + name + " " + value + "\n";
    };
    keyword("GUI_NAME", "\"chart\"");
    keyword("SPECTROPHOTOMETER", std::string("\"") + instrument + "\"");
    keyword("LAYOUT_VERSION", "\"1.000000\"");
    keyword("INK_SET", "0");
    if (rows > 0 && columns > 0) {
        keyword("NUMBER_OF_ROWS", std::to_string(rows));
        keyword("NUMBER_OF_COLUMNS", std::to_string(columns));
        keyword("NUMBER_OF_PAGES", std::to_string(pages));
        keyword("PATCH_HEIGHT", "8");
        keyword("PATCH_WIDTH", "8");
        keyword("GAP_HEIGHT", "1");
        keyword("GAP_WIDTH", "1");
    }
    const std::string format =
        std::string("SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K") + (lab ? " LAB_L LAB_A LAB_B" : "");
    t += "NUMBER_OF_FIELDS " + std::to_string(lab ? 8 : 5) + "\nBEGIN_DATA_FORMAT\n" + format +
         "\nEND_DATA_FORMAT\n";
    t += "NUMBER_OF_SETS " + std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int s = 0; s < samples; ++s) {
        t += std::to_string(s + 1);
        for (double v : coordinates.empty() ? chartCoordinates(s) : coordinates[static_cast<std::size_t>(s)])
            t += " " + NumberText::format("%g", v);
        if (lab)
            t += " " + std::to_string(90 - s % 80) + " 1 -2";
        t += "\n";
    }
    return t + "END_DATA\n";
}

TCgats spectralChart(const TCMSLibraryPtr& library, const std::string& file)
{
    const TCgats layout(file.c_str());
    const TIlluminantAndObserver pair(TCMS_GetDefaultIlluminant(library), TCMS_GetDefaultObserver(library));
    double white[3];
    pair.GetXYZWhite(white);
    const TLabSpace space(white);
    std::vector<double> waves;
    for (int i = 0; i < 36; ++i)
        waves.push_back(380.0 + 10.0 * i);
    TCgats::Rows coordinates, spectra;
    for (int s = 0; s < layout.GetNrSamples(0); ++s) {
        std::vector<double> device(4), spectrum;
        double lab[3], xyz[3];
        layout.GetCoordinates(0, s, device.data());
        layout.GetLab(0, s, lab);
        space.LabToXYZ(lab, xyz);
        pair.CalculateMatchingSpectrum(xyz, white, nullptr, 0, spectrum);
        coordinates.push_back(device);
        spectra.push_back(spectrum);
    }
    return TCgats(100, 0, coordinates, {}, {}, spectra, waves, {}, {}, 0, 0, 0, false);
}

bool addChart(const std::string& name, const std::string& text, const char* instrument)
{
    const TCgats chart(text.data(), text.size());
    return chart.GetErrorCode() == 0 &&
           TCMS_LayoutAddFromCgats(name.c_str(), &chart, instrument, {}, false) == 0;
}

std::vector<std::pair<std::string, std::string>>
resourceChart(const std::string& topic, const char* instrument,
              const std::vector<std::vector<std::vector<Place>>>& tables)
{
    const std::string head = "[" + topic + "]\n";
    std::string calib = head + "GUINAME = \"" + topic +
                        "\"\nVERSION = 1 0\nNRDEV = 4\nCOLMOD = 12\nINKSET = 0\n" +
                        "TYPE1 = overprints\nSPECTRO = \"" + instrument + "\"\n";
    std::string table = head + "WIDTH = 400\nHEIGHT = 400\nNTAB = " + std::to_string(tables.size()) + "\n";
    std::string page = head, location = head, pattern = head;
    const auto number = [](double v) { return NumberText::format("%g", v); };
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string tab = "TAB" + std::to_string(t + 1);
        page += tab + "-NPAG = " + std::to_string(tables[t].size()) + "\n";
        for (std::size_t p = 0; p < tables[t].size(); ++p) {
            const std::string pag = tab + "-PAG" + std::to_string(p + 1);
            page += pag + "-NLOC = " + std::to_string(tables[t][p].size()) + "\n";
            for (std::size_t l = 0; l < tables[t][p].size(); ++l) {
                const Place& pl = tables[t][p][l];
                const std::string loc = pag + "-LOC" + std::to_string(l + 1);
                const double x1 = pl.x + (pl.nx - 1) * pl.dx;
                const double y2 = pl.y + (pl.ny - 1) * pl.dy;
                location += loc + "-X0 = " + number(pl.x) + "\n" + loc + "-Y0 = " + number(pl.y) + "\n" +
                            loc + "-X1 = " + number(x1) + "\n" + loc + "-Y1 = " + number(pl.y) + "\n" + loc +
                            "-X2 = " + number(x1) + "\n" + loc + "-Y2 = " + number(y2) + "\n" + loc +
                            "-CMYK = \"0 0 0 0\"\n" + loc + "-DCMYK = \"1 0 0 0\"\n";
                pattern += loc + "-PAT-NX = " + std::to_string(pl.nx) + "\n" + loc +
                           "-PAT-NY = " + std::to_string(pl.ny) + "\n" + loc + "-PAT-DX = " + number(pl.dx) +
                           "\n" + loc + "-PAT-DY = " + number(pl.dy) + "\n" + loc + "-PAT-GX = 1\n" + loc +
                           "-PAT-GY = 1\n";
            }
        }
    }
    return {{"calib.res", calib},
            {"table.res", table},
            {"page.res", page},
            {"location.res", location},
            {"pattern.res", pattern}};
}

Installation::Installation(const std::vector<std::pair<std::string, std::string>>& cmnFiles)
    : m_log(new CapturingLogger)
{
    Scribbon::ErrorLogger::install(m_log);
    std::filesystem::create_directories(m_writable / "cmn");
    for (const auto& file : cmnFiles)
        TestSupport::writeFile(m_writable / "cmn" / file.first, file.second);
    m_library =
        TCMS_Init((TestSupport::dataDir() / "cms").string() + "/", m_writable.str(), nullptr, false, false);
    EXPECT_TRUE(m_library);
    EXPECT_EQ(Measure::initialize(m_library), 0);
}

Installation::~Installation()
{
    Measure::finalize();
    Scribbon::ErrorLogger::install(nullptr);
}

} // namespace IvrolekTest
