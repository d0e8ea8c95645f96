// The CGATS set loader over FOGRA39L.ti3 (Debian icc-profiles-free): as characterisation data
// and as an imported measurement mapped onto the standard layout, against a sort of the file's
// rows that LittleCMS reads.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_CP2P25GrayFinder.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CCgats_i.h"
#include "CgatsTestCharts.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

// Running mean of Lab rows.
struct Mean {
    double L = 0, a = 0, b = 0;
    int n = 0;
    void add(double l, double aa, double bb)
    {
        L += l, a += aa, b += bb;
        ++n;
    }
    CVCALC_CLab lab() const { return CVCALC_CLab(L / n, a / n, b / n); }
};

struct Sorted {
    Mean paper;
    Mean cmySolid;
    Mean solids[4];
    std::map<long, Mean> tones[4]; // key: tint in 1/1000 percent
    Mean overprints[3];
    std::set<std::vector<long>> grays;
};

long key(double percent)
{
    return std::lround(percent * 1000.0);
}

// The rows of the file sorted by their tints, independently of the loader.
Sorted sortRows()
{
    const LcmsIt8 it8(kFogra);
    const auto finder = CVCALC_CP2P25GrayFinder::getGrayFinder();
    Sorted s;
    for (int i = 0; i < it8.samples(); ++i) {
        const double v[4] = {it8.value(i, "CMYK_C"), it8.value(i, "CMYK_M"), it8.value(i, "CMYK_Y"),
                             it8.value(i, "CMYK_K")};
        const double L = it8.value(i, "LAB_L"), a = it8.value(i, "LAB_A"), b = it8.value(i, "LAB_B");
        int used = 0, last = -1;
        for (int k = 0; k < 4; ++k)
            if (v[k] > 0) {
                ++used;
                last = k;
            }
        if (used == 0)
            s.paper.add(L, a, b);
        else if (used == 1 && v[last] >= 100)
            s.solids[last].add(L, a, b);
        else if (used == 1)
            s.tones[last][key(v[last])].add(L, a, b);
        else if (used <= 3 && v[3] <= 0) {
            if (v[0] >= 100 && v[1] >= 100 && v[2] >= 100) {
                s.cmySolid.add(L, a, b);
                continue;
            }
            if (v[0] <= 0 && v[1] >= 100 && v[2] >= 100)
                s.overprints[0].add(L, a, b);
            if (v[1] <= 0 && v[0] >= 100 && v[2] >= 100)
                s.overprints[1].add(L, a, b);
            if (v[2] <= 0 && v[0] >= 100 && v[1] >= 100)
                s.overprints[2].add(L, a, b);
            const CVCALC_CColorComposition c(std::vector<double>{v[0] / 100, v[1] / 100, v[2] / 100});
            if (v[0] > 0 && finder->IsGrayComposition(c))
                s.grays.insert({key(v[0]), key(v[1]), key(v[2])});
        }
    }
    return s;
}

void expectLab(const CVCALC_CColorSample& sample, const Mean& mean, const std::string& what)
{
    ASSERT_EQ(sample.getNumMeasurements(), mean.n) << what;
    const CVCALC_CLab expected = mean.lab();
    EXPECT_NEAR(sample.getLab().L, expected.L, 0.005) << what;
    EXPECT_NEAR(sample.getLab().a, expected.a, 0.005) << what;
    EXPECT_NEAR(sample.getLab().b, expected.b, 0.005) << what;
}

void expectCollections(const CVCALC_CCgats_i& loader, const Sorted& s)
{
    expectLab(loader.mPaper, s.paper, "paper");
    expectLab(loader.mCMYSolid, s.cmySolid, "CMY solid");
    for (int o = 0; o < 3; ++o)
        expectLab(loader.mOverprints[o], s.overprints[o], "overprint " + std::to_string(o));
    for (int k = 0; k < 4; ++k) {
        expectLab(loader.mSolids[k], s.solids[k], "solid " + std::to_string(k));
        ASSERT_EQ(loader.mTones[k].size(), s.tones[k].size()) << k;
        for (const auto& [tone, sample] : loader.mTones[k]) {
            const auto it = s.tones[k].find(key(tone * 100.0));
            ASSERT_NE(it, s.tones[k].end()) << k << " " << tone;
            expectLab(sample, it->second, "tone " + std::to_string(tone));
        }
    }
    std::set<std::vector<long>> grays;
    for (const auto& [composition, sample] : loader.mG7Grays)
        grays.insert({key(composition[0] * 100), key(composition[1] * 100), key(composition[2] * 100)});
    EXPECT_EQ(grays, s.grays);
}

TEST(BrimtalCgatsLoaderFogra, CharacterisationDataAndImportedMeasurement)
{
    CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(layoutFolder());
    const Sorted sorted = sortRows();
    ASSERT_GT(sorted.paper.n, 0);
    ASSERT_FALSE(sorted.grays.empty());
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::YellowInk(),
                                        CVCALC_CInk::BlackInk()};
    for (const int source : {CVCALC_CCgats_i::eSourceCharacterizationData, CVCALC_CCgats_i::eSourceImportedMeasurement}) {
        CErrorHandler handler;
        CVCALC_CCgats_i loader(&handler);
        loader.Init(&inks, "");
        std::set<CVCALC_CInk> found;
        std::vector<std::string> status;
        ASSERT_EQ(loader.loadCGATSFiles({kFogra}, {source}, &inks, 4, found, status), 0)
            << source << ": " << handler.GetEventString();
        SCOPED_TRACE(source);
        expectCollections(loader, sorted);
        EXPECT_EQ(found.size(), 4u);
        // The measurement is merged onto the standard layout IT874_cmyk_Visual; characterisation
        // data is read as it is.
        const std::string descriptor = source == CVCALC_CCgats_i::eSourceImportedMeasurement
                                           ? "IT8.7/4 CMYK chart, visual layout"
                                           : "FOGRA39L";
        EXPECT_NE(loader.mReport.find("<li><b>DESCRIPTOR:</b> " + descriptor + "</li>\n"), std::string::npos)
            << loader.mReport;
    }
}

// A row that cannot be a patch refuses the file with its row and field, and what the loader
// held stays as it was: a tint outside 0 to 100 % (no paper, no solid), a Lab or XYZ value that
// is no finite number.
TEST(BrimtalCgatsLoaderFogra, UnusableRowsRefuseTheFile)
{
    CVCALC_CFileSpecs::GetInstance()->SetCGATSLayout_Path(layoutFolder());
    const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                        CVCALC_CInk::YellowInk(), CVCALC_CInk::BlackInk()};
    const std::string original = TestSupport::readFile(kFogra);
    const std::string row = "\n1296    50     0     0     0   41.81   49.28   64.94   75.62  -16.48  -26.70";
    ASSERT_NE(original.find(row), std::string::npos);
    struct Case {
        const char* name;
        std::string from, to, field;
    } cases[] = {
        {"tint -50", "    50     0", "   -50     0", "CMYK_C"},
        {"tint 150", "    50     0", "   150     0", "CMYK_C"},
        {"Lab NaN", "   75.62", "   nan", "LAB_L"},
        {"XYZ infinite", "   49.28", "   inf", "XYZ_Y"},
        {"b* 1e999", "  -26.70", "  1e999", "LAB_B"},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        std::string changedRow = row;
        changedRow.replace(changedRow.find(c.from), c.from.size(), c.to);
        std::string changed = original;
        changed.replace(changed.find(row), row.size(), changedRow);
        const std::string path = (dir / (std::string("fogra ") + c.name + ".ti3")).string();
        TestSupport::writeFile(path, changed);
        for (const int source :
             {CVCALC_CCgats_i::eSourceCharacterizationData, CVCALC_CCgats_i::eSourceImportedMeasurement}) {
            SCOPED_TRACE(std::string(c.name) + ", source " + std::to_string(source));
            CErrorHandler handler;
            CVCALC_CCgats_i loader(&handler);
            loader.Init(&inks, "");
            std::set<CVCALC_CInk> found;
            std::vector<std::string> status;
            ASSERT_EQ(loader.loadCGATSFiles({kFogra}, {source}, &inks, 4, found, status), 0)
                << handler.GetEventString();
            const CVCALC_CColorSample paper = loader.mPaper;
            const CVCALC_CColorSample solid = loader.mSolids[0];
            const CVCALC_ToneMap tones = loader.mTones[1];
            status.clear();
            EXPECT_LT(loader.loadCGATSFiles({path}, {source}, &inks, 4, found, status), 0);
            ASSERT_EQ(status.size(), 1u);
            for (const std::string& part :
                 {std::string("row 1296"), std::string("SAMPLE_ID 1296"), c.field, path})
                EXPECT_NE(status[0].find(part), std::string::npos) << part << " in " << status[0];
            EXPECT_EQ(status[0].find("Empty measurement"), std::string::npos) << status[0];
            EXPECT_EQ(loader.mPaper.getNumMeasurements(), paper.getNumMeasurements());
            EXPECT_EQ(loader.mPaper.getLab().toString(), paper.getLab().toString());
            EXPECT_DOUBLE_EQ(loader.mPaper.getDensity(0), paper.getDensity(0));
            EXPECT_EQ(loader.mSolids[0].getNumMeasurements(), solid.getNumMeasurements());
            EXPECT_DOUBLE_EQ(loader.mSolids[0].getDensity(0), solid.getDensity(0));
            ASSERT_EQ(loader.mTones[1].size(), tones.size());
            EXPECT_DOUBLE_EQ(loader.mTones[1].begin()->second.getDotArea(),
                             tones.begin()->second.getDotArea());
        }
    }
}

} // namespace
