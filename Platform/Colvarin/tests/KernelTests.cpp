// What the layer answers in the colour kernel's types: defaults, illuminants, chart inks,
// sample lists and spectra, process measurements.
#include <gtest/gtest.h>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TMeasGeom.h>
#include <TestSupport/TempDir.h>

#include <thread>
#include <vector>

#include "TestLibrary.h"

using namespace ColvarinTest;

namespace {

TEST(ColvarinKernel, DefaultsAndIlluminants)
{
    TIlluminant* d50 = TCMS_GetDefaultIlluminant(demo());
    ASSERT_NE(d50, nullptr);
    EXPECT_STREQ(TCMS_IllumGetName(d50), "D50");
    EXPECT_EQ(TCMS_GetDefaultIlluminant(demo()), d50); // one object of a name
    ASSERT_NE(TCMS_GetDefaultObserver(demo()), nullptr);
    ASSERT_NE(TCMS_GetDefaultGeometry(demo()), nullptr);
    EXPECT_EQ(TCMS_GetDefaultGeometry(demo())->GetCode(), 0);
    struct Case {
        const char* name;
        double white[3];
    } cases[] = {
        {"D50", {96.42, 100.0, 82.52}}, {"d65", {95.04, 100.0, 108.88}}, {"A", {109.85, 100.0, 35.58}}};
    for (const auto& c : cases) {
        TIlluminant* illuminant = TCMS_GetIlluminant(demo(), c.name);
        ASSERT_NE(illuminant, nullptr) << c.name;
        const double* white = TCMS_IllumGetXYZ(illuminant);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(white[i], c.white[i], 0.1) << c.name;
    }
    EXPECT_EQ(TCMS_GetIlluminant(demo(), "D99"), nullptr);
    EXPECT_EQ(TCMS_GetDefaultIlluminant(nullptr), nullptr);
}

// A curve set made on one thread reopens the library while another computes with the
// illuminant, observer and geometry it took from the handle before: what a handle hands out
// outlives the handle, whichever thread ends it.
TEST(ColvarinKernel, ObjectsHandedOutOutliveTheirHandle)
{
    TestSupport::TempDir writable;
    TIlluminant* d65 = nullptr;
    TIlluminant* d50 = nullptr;
    TObserver* observer = nullptr;
    TMeasGeom* geometry = nullptr;
    {
        TCMSLibraryPtr first = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
        ASSERT_TRUE(first);
        d65 = TCMS_GetIlluminant(first, "D65");
        d50 = TCMS_GetDefaultIlluminant(first);
        observer = TCMS_GetDefaultObserver(first);
        geometry = TCMS_GetDefaultGeometry(first);
        ASSERT_TRUE(d65 && d50 && observer && geometry);
        // A second handle, made while the first lives, hands out the same objects.
        TCMSLibraryPtr second = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
        ASSERT_TRUE(second);
        EXPECT_EQ(TCMS_GetIlluminant(second, "d65"), d65);
        EXPECT_EQ(TCMS_GetDefaultObserver(second), observer);
        EXPECT_EQ(TCMS_GetDefaultGeometry(second), geometry);
    }
    // Both handles are gone; the objects are still whole (read here, and under AddressSanitizer
    // any read of a freed one stops the test).
    EXPECT_STREQ(TCMS_IllumGetName(d65), "D65");
    const TIlluminantAndObserver pair(d50, observer, 36);
    double white[3] = {0, 0, 0};
    ASSERT_EQ(pair.GetXYZWhite(white), 0);
    EXPECT_NEAR(white[0], 96.42, 0.01);
    EXPECT_EQ(geometry->GetCode(), 0);

    // Handles made and ended on several threads at once, each thread reading what the last
    // handle it saw handed out.
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                TIlluminant* seen = nullptr;
                {
                    TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
                    seen = TCMS_GetIlluminant(library, round % 2 ? "D65" : "A");
                }
                if (!seen || TCMS_IllumGetName(seen) != std::string(round % 2 ? "D65" : "A"))
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TCgats chart(const std::string& text)
{
    return TCgats(text.c_str(), text.size());
}

TEST(ColvarinKernel, InksOfCharts)
{
    const std::string head =
        "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
        "NUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 0 95 0 -2\n2 100 0 0 0 55 -37 -50\nEND_DATA\n";
    const std::string spots =
        "CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID SPOT_1 SPOT_2 LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
        "NUMBER_OF_SETS 3\nBEGIN_DATA\n1 0 0 95 0 -2\n2 100 0 54 66 52\n3 0 100 68 8 58\n"
        "END_DATA\n";
    struct Case {
        const char* name;
        std::string text;
        bool bySolids;
        std::vector<std::string> inks;
    } cases[] = {
        {"CmykFields", head, false, {"cyan", "magenta", "yellow", "black"}},
        {"SpotsWithoutSolids", spots, false, {}},
        {"SpotsBySolids", spots, true, {"Demo Warm Red C", "Demo Gold C"}},
    };
    for (const auto& c : cases) {
        TCgats cgats = chart(c.text);
        ASSERT_EQ(cgats.GetErrorCode(), 0) << c.name << ": " << cgats.GetErrorMsg();
        std::vector<std::string> names;
        for (const auto& ink : TCMS_CGATSGetInks(demo(), cgats, c.bySolids)) {
            std::string book, name;
            TInk_GetName(ink, book, name);
            names.push_back(name);
        }
        EXPECT_EQ(names, c.inks) << c.name;
    }
    TCgats cmyk = chart(head);
    const auto samples = TCMS_CGATSGetSampleList(&cmyk);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1], (std::vector<double>{0, 1, 1, 1})) << "100 % cyan";
    std::vector<double> waves{1.0};
    EXPECT_TRUE(TCMS_CGATSGetSpectra(&cmyk, waves).empty());
    EXPECT_TRUE(waves.empty());
    EXPECT_TRUE(TCMS_CGATSGetSampleList(nullptr).empty());
}

TEST(ColvarinKernel, SpectraOfCharts)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPECTRAL_400 SPECTRAL_500 "
                       "SPECTRAL_600\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0.1 0.2 0.3\n2 0.4 "
                       "0.5 0.6\nEND_DATA\n";
    TCgats cgats = chart(text);
    ASSERT_EQ(cgats.GetErrorCode(), 0) << cgats.GetErrorMsg();
    std::vector<double> waves;
    const auto spectra = TCMS_CGATSGetSpectra(&cgats, waves);
    EXPECT_EQ(waves, (std::vector<double>{400, 500, 600}));
    ASSERT_EQ(spectra.size(), 2u);
    EXPECT_DOUBLE_EQ(spectra[1][2], 0.6);
}

TEST(ColvarinKernel, ProcessMeasurements)
{
    TProcPtr p = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    const double device[] = {0.5, 0.8, 1.0, 1.0};
    double expected[3];
    ASSERT_EQ(TCMS_ProcToLAB(p, device, expected, nullptr, 1), 0);
    for (bool labOnly : {true, false}) {
        auto m = TCMS_ProcToMeasurement(p, device, labOnly);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetSpectrum() == nullptr, labOnly);
        double lab[3];
        ASSERT_EQ(m->GetLAB(nullptr, nullptr, nullptr, lab), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lab[i], expected[i], labOnly ? 1e-9 : 0.5) << labOnly;
    }
    const double bad[] = {2.0, 0, 0, 0};
    EXPECT_FALSE(TCMS_ProcToMeasurement(p, bad, true));
}

TEST(ColvarinKernel, SampleValuesRunFromPaperToFullTone)
{
    // 87.6 % is the tint that a sample value of 0.1234 becomes after rounding to tenths of a
    // per cent; it comes back as 1 - 0.876.
    TCgats cgats = chart("CGATS.17\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\nSAMPLE_ID SPOT_1 SPOT_2\n"
                         "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 87.6 50\n2 0 100\nEND_DATA\n");
    ASSERT_EQ(cgats.GetErrorCode(), 0) << cgats.GetErrorMsg();
    const auto samples = TCMS_CGATSGetSampleList(&cgats);
    ASSERT_EQ(samples.size(), 2u);
    ASSERT_EQ(samples[0].size(), 2u);
    EXPECT_NEAR(samples[0][0], 0.124, 1e-12);
    EXPECT_DOUBLE_EQ(samples[0][1], 0.5);
    EXPECT_EQ(samples[1], (std::vector<double>{1, 0}));
}

} // namespace
