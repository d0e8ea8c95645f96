// Dot gain at 50 % of the FOGRA39 characterisation data (Debian icc-profiles-free), through
// measurements, samples and dot gain curves, against a Murray-Davies computation made here
// from the file's XYZ values.
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Nucleorin/TOneMeasurement.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

#include "Fogra39Patches.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;
using Patch = Fogra39Patch;

namespace {

// The patch as a Lab measurement, and its sample against the paper measurement.
std::unique_ptr<TLABMeasurement> measurementOf(const Patch& patch, const TMeasGeom& geometry)
{
    return std::make_unique<TLABMeasurement>(patch.lab[0], patch.lab[1], patch.lab[2], nullptr, &geometry,
                                             nullptr, nullptr);
}

CVCALC_CColorSample measured(const Patch& patch, const TOneMeasurement& paper, const TMeasGeom& geometry)
{
    const std::unique_ptr<TLABMeasurement> measurement = measurementOf(patch, geometry);
    CVCALC_CColorSample sample;
    EXPECT_EQ(CMSWrapper::getCMSWrapper()->getMeasurementValues(CVCALC_CInk(), measurement.get(), &paper,
                                                                nullptr, nullptr, nullptr, sample),
              0);
    return sample;
}

struct InkCase {
    const char* name;
    int channel;
    const CVCALC_CInk& ink;
};

TEST(BrimtalFogra39, DotGainAtHalfToneMatchesMurrayDavies)
{
    if (!std::filesystem::exists(kFogra39))
        GTEST_SKIP() << kFogra39 << " is not installed (package icc-profiles-free)";
    const std::vector<Patch> patches = readFogra39Patches(kFogra39);
    ASSERT_GT(patches.size(), 1000u);
    const TMeasGeom geometry(0);

    const InkCase inks[] = {
        {"cyan", 0, CVCALC_CInk::CyanInk()},
        {"magenta", 1, CVCALC_CInk::MagentaInk()},
        {"yellow", 2, CVCALC_CInk::YellowInk()},
        {"black", 3, CVCALC_CInk::BlackInk()},
    };
    for (const InkCase& c : inks) {
        SCOPED_TRACE(c.name);
        const std::map<double, Patch> tones = fogra39Ramp(patches, c.channel);
        ASSERT_TRUE(tones.count(0.0) && tones.count(0.5) && tones.count(1.0));
        const Patch& paperPatch = tones.at(0.0);
        const Patch& halfPatch = tones.at(0.5);
        const Patch& solidPatch = tones.at(1.0);

        const std::unique_ptr<TLABMeasurement> paperMeasurement = measurementOf(paperPatch, geometry);
        const CVCALC_CColorSample paper = measured(paperPatch, *paperMeasurement, geometry);
        const CVCALC_CColorSample solid = measured(solidPatch, *paperMeasurement, geometry);
        std::map<double, CVCALC_CColorSample> samples;
        for (const auto& [tint, patch] : tones) {
            CVCALC_CColorSample s = measured(patch, *paperMeasurement, geometry);
            ASSERT_EQ(s.calculateRelativeToPaperAndSolid(c.ink, &paper, &solid), 0);
            samples[tint] = s;
        }

        double P = 0, S = 0, M = 0, T = 0;
        std::vector<SarnithPoint> points;
        CErrorHandler handler;
        ASSERT_EQ(CMSWrapper::CreateDotGainCurve(c.ink, paper, solid, eMetricDotArea, samples, P, S, M, T,
                                                 points, &handler),
                  0)
            << handler.GetEventString();
        double atHalf = -1;
        for (const SarnithPoint& p : points) {
            if (std::fabs(p.x - 0.5) < 1e-9)
                atHalf = p.y;
        }
        ASSERT_GT(atHalf, 0.0);

        const double independent = fogra39ToneValue(c.channel, paperPatch, halfPatch, solidPatch);
        const double dotGain = atHalf - 0.5;
        EXPECT_NEAR(dotGain, independent - 0.5, 0.01)
            << "library " << atHalf << ", independent " << independent;
        // FOGRA39 prints with a mid-tone increase of about 13 to 18 %.
        EXPECT_GT(dotGain, 0.08);
        EXPECT_LT(dotGain, 0.25);
    }
}

} // namespace
