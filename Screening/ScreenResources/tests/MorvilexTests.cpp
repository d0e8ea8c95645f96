// The dynamic cell definition: its type rule, defaults, copies, screen texts and its
// "morvilex_*" items (order, values, write and read back under any locale).
#include <Kovaterm/Morvilex.h>

#include "EnvScope.h"

#include <Rodaven/Rodaven.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// A German number locale while in scope (false when the system lacks it).
class GermanLocale {
public:
    GermanLocale() : m_before(std::setlocale(LC_ALL, nullptr))
    {
        active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
    bool active = false;

private:
    std::string m_before;
};

using Items = std::vector<std::pair<std::string, std::string>>;

Items ItemsOf(rdb_db* db, const char* topic)
{
    Items items;
    char* name = nullptr;
    char* value = nullptr;
    for (int i = 0; rdb_list_item(db, topic, i, &name, &value); ++i)
        items.emplace_back(name, value);
    return items;
}

struct RdbScope {
    rdb_db* db = rdb_open();
    ~RdbScope() { rdb_close(db); }
};

// A cell of type A/B/M/N without dot name with every field away from its default.
void FillEveryField(CMorvilex& cell)
{
    ASSERT_EQ(cell.SetMorvilexABMN(5, nullptr, 3, 4, 2, 7), CMorvilex::kABMN);
    cell.SetCellFlags(1, 2, 3);
    cell.SetAngle_deg(37.5, 2);
    cell.SetMaxSettings(600, 700, 4095);
    cell.SetAdvancedParams(6, 7, 8, 9);
    ASSERT_EQ(cell.SetShapeOptions(0.125, 0.75, 3, 1, 1.5), 0);
    ASSERT_EQ(cell.SetCalcOptions(0.25, 2.5, 11, 12, 13, 14, 15), 0);
}

} // namespace

TEST(KovatermMorvilex, TypeRule)
{
    struct Case {
        const char* what;
        int kind; // 0 CSB, 1 ABMN, 2 DYN
        int dotNr;
        const char* dotName;
        const char* csb;
        int A, B, M, N;
        double ruling;
        CMorvilex::eMorvilexTypes type;
    };
    const Case cases[] = {
        {"dot 5, ruling 0, A = B = -1", 1, 5, nullptr, nullptr, -1, -1, 0, 1, 0, CMorvilex::kInvalid},
        {"dot 5, A = 10, B = -1", 1, 5, nullptr, nullptr, 10, -1, 0, 1, 0, CMorvilex::kABMN},
        {"dot 0 counts as a dot", 1, 0, nullptr, nullptr, 0, 16, 0, 1, 0, CMorvilex::kABMN},
        {"a dot name instead of a number", 1, -1, "C", nullptr, 0, 16, 0, 1, 0, CMorvilex::kABMN},
        {"M and N both negative", 1, 5, nullptr, nullptr, 3, 4, -1, -1, 0, CMorvilex::kInvalid},
        {"M negative, N not", 1, 5, nullptr, nullptr, 3, 4, -1, 1, 0, CMorvilex::kABMN},
        {"no dot at all", 1, -1, "", nullptr, 3, 4, 0, 1, 0, CMorvilex::kInvalid},
        {"dynamic with a ruling", 2, -1, "C", nullptr, 0, 0, 0, 0, 150, CMorvilex::kDynamic},
        {"dynamic without a ruling", 2, 3, nullptr, nullptr, 0, 0, 0, 0, 0, CMorvilex::kInvalid},
        {"dynamic ruling that is no number", 2, 3, nullptr, nullptr, 0, 0, 0, 0, NAN, CMorvilex::kInvalid},
        {"CSB of two characters", 0, 0, nullptr, "ab", 0, 0, 0, 0, 0, CMorvilex::kCSBFile},
        {"CSB of one character", 0, 0, nullptr, "a", 0, 0, 0, 0, 0, CMorvilex::kInvalid},
        {"CSB none", 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, CMorvilex::kInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMorvilex cell;
        CMorvilex::eMorvilexTypes type = CMorvilex::kInvalid;
        if (c.kind == 0)
            type = cell.SetMorvilexCSB(c.csb);
        else if (c.kind == 1)
            type = cell.SetMorvilexABMN(c.dotNr, c.dotName, c.A, c.B, c.M, c.N);
        else
            type = cell.SetMorvilexDYN(c.dotNr, c.dotName, c.ruling);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(cell.GetMorvilexType(), c.type);
        EXPECT_EQ(cell.HasValidProperties(), c.type != CMorvilex::kInvalid);
    }
    // The other setters keep the type; Invalidate clears it.
    CMorvilex cell;
    ASSERT_EQ(cell.SetMorvilexDYN(-1, "C", 150), CMorvilex::kDynamic);
    cell.SetAngle_deg(15, 1);
    cell.SetMaxSettings(1, 2, 3);
    EXPECT_EQ(cell.GetMorvilexType(), CMorvilex::kDynamic);
    cell.Invalidate();
    EXPECT_EQ(cell.GetMorvilexType(), CMorvilex::kInvalid);
    EXPECT_EQ(cell.GetRuling_4000PPI(), -1.0);
    EXPECT_STREQ(cell.GetDotName(), "");
}

TEST(KovatermMorvilex, DefaultsAndMaxSuperCell)
{
    const struct {
        const char* value;
        int size;
    } cases[] = {{nullptr, 512}, {"29", 512},  {"30", 30}, {"20000", 20000}, {"20001", 512},
                 {"-40", 512},   {"abc", 512}, {"", 512},  {" 1000 ", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        EnvScope env("SCRGEN_MAXSUPERCELL", c.value);
        CMorvilex cell;
        EXPECT_EQ(cell.GetMaxScreenSize(), c.size);
        EXPECT_EQ(CMorvilex::DefaultMaxScreenSize(), c.size);
    }
    EnvScope env("SCRGEN_MAXSUPERCELL", nullptr);
    CMorvilex cell;
    int A = 0, B = 0, M = 0, N = 0, rev = 9, shift = 9, swap = 9;
    cell.GetCellProps(A, B, M, N);
    cell.GetCellFlags(rev, shift, swap);
    EXPECT_EQ(cell.GetMorvilexType(), CMorvilex::kInvalid);
    EXPECT_EQ(cell.GetDotNr(), -1);
    EXPECT_EQ(cell.GetRuling_4000PPI(), 0.0);
    EXPECT_EQ(cell.GetAngle_deg(), 0.0);
    EXPECT_EQ(cell.GetAccuracy(), 0);
    EXPECT_EQ(cell.GetMaxLevel(), -1);
    EXPECT_EQ(cell.GetMaxNrDots(), 512);
    EXPECT_EQ(cell.GetCenterScheme(), 0);
    EXPECT_EQ(cell.GetFillMethod(), 0);
    EXPECT_EQ(cell.GetAngleConvention(), 1);
    EXPECT_EQ(cell.GetSeamlessPixels(), 0);
    EXPECT_EQ((std::vector<int>{A, B, M, N, rev, shift, swap}), (std::vector<int>{-1, -1, 0, 1, 0, 0, 0}));
    const ShapeOptions& s = cell.GetShapeOptions();
    EXPECT_EQ(s.xaa, -1.0);
    EXPECT_EQ(s.excen, -1.0);
    EXPECT_EQ(s.power, -1);
    EXPECT_EQ(s.pp, 0);
    EXPECT_EQ(s.criticalheight_factor, 1.0);
    const StepBalOptions& o = cell.GetCalcOptions();
    EXPECT_EQ(o.rel, 0.0);
    EXPECT_EQ(o.crit, 1.0);
    EXPECT_EQ((std::vector<int>{o.peristep, o.setg, o.setb, o.noise, o.cumulative}),
              (std::vector<int>(5, 0)));
    cell.SetDebugLevel(0, 3);
    testing::internal::CaptureStdout();
    cell.ShowInfo(0, "x\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "I_MORVILEX\tx\n");
}

TEST(KovatermMorvilex, ItemOrderGolden)
{
    EnvScope env("SCRGEN_MAXSUPERCELL", nullptr);
    CMorvilex cell;
    FillEveryField(cell);
    RdbScope out;
    ASSERT_EQ(cell.WriteMorvilexParameters(out.db, "Cell"), 0);
    const Items golden = {
        {"morvilex_dotnr", "5"},
        {"morvilex_spar_a", "3"},
        {"morvilex_spar_b", "4"},
        {"morvilex_spar_m", "2"},
        {"morvilex_spar_n", "7"},
        {"morvilex_spar_rev", "1"},
        {"morvilex_spar_shift", "2"},
        {"morvilex_spar_swap", "3"},
        {"morvilex_frequency_4000PPI", "-1.000000"},
        {"morvilex_angle_deg", "37.500000"},
        {"morvilex_accuracy", "6"},
        {"morvilex_maxlevel", "4095"},
        {"morvilex_maxscreensize", "700"},
        {"morvilex_maxnrdots", "600"},
        {"morvilex_centerscheme", "7"},
        {"morvilex_fill_method", "8"},
        {"morvilex_angle_convention", "2"},
        {"morvilex_seamless_pixels", "9"},
        {"morvilex_shapeopt_xaa", "0.125000"},
        {"morvilex_shapeopt_excen", "0.750000"},
        {"morvilex_shapeopt_power", "3"},
        {"morvilex_shapeopt_pp", "1"},
        {"morvilex_shapeopt_criticalheight_factor", "1.500000"},
        {"morvilex_calcopt_rel", "0.250000"},
        {"morvilex_calcopt_crit", "2.500000"},
        {"morvilex_calcopt_peristep", "11"},
        {"morvilex_calcopt_setg", "12"},
        {"morvilex_calcopt_setb", "13"},
        {"morvilex_calcopt_noise", "14"},
        {"morvilex_calcopt_cumulative", "15"},
    };
    EXPECT_EQ(ItemsOf(out.db, "Cell"), golden);

    // With a dot name it comes first; the number is written as well.
    CMorvilex named;
    ASSERT_EQ(named.SetMorvilexDYN(-1, "C", 150.0), CMorvilex::kDynamic);
    RdbScope second;
    ASSERT_EQ(named.WriteMorvilexParameters(second.db, "Cell"), 0);
    const Items items = ItemsOf(second.db, "Cell");
    ASSERT_EQ(items.size(), golden.size() + 1);
    EXPECT_EQ(items[0], (std::pair<std::string, std::string>("morvilex_dotshape", "C")));
    EXPECT_EQ(items[1], (std::pair<std::string, std::string>("morvilex_dotnr", "-1")));
    EXPECT_EQ(items[9], (std::pair<std::string, std::string>("morvilex_frequency_4000PPI", "150.000000")));
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].first, golden[i - 1].first);

    // A CSB cell writes its file and flags only; an invalid cell nothing.
    CMorvilex csb;
    csb.SetMorvilexCSB("tiles/t.csb");
    csb.SetCellFlags(1, 0, 1);
    csb.SetAngle_deg(15, 1);
    RdbScope third;
    ASSERT_EQ(csb.WriteMorvilexParameters(third.db, "Cell"), 0);
    EXPECT_EQ(ItemsOf(third.db, "Cell"), (Items{{"morvilex_CSB", "tiles/t.csb"},
                                                {"morvilex_spar_rev", "1"},
                                                {"morvilex_spar_shift", "0"},
                                                {"morvilex_spar_swap", "1"}}));
    CMorvilex invalid;
    FillEveryField(invalid);
    invalid.Invalidate();
    RdbScope fourth;
    EXPECT_EQ(invalid.WriteMorvilexParameters(fourth.db, "Cell"), 0);
    char* topic = nullptr;
    EXPECT_EQ(rdb_list_topic(fourth.db, 0, &topic), 0);
}

namespace {

void ExpectSameCell(const CMorvilex& a, const CMorvilex& b)
{
    EXPECT_EQ(a.GetMorvilexType(), b.GetMorvilexType());
    EXPECT_STREQ(a.GetCSBFileName(), b.GetCSBFileName());
    EXPECT_STREQ(a.GetDotName(), b.GetDotName());
    EXPECT_EQ(a.GetDotNr(), b.GetDotNr());
    EXPECT_EQ(a.GetAngle_deg(), b.GetAngle_deg());
    EXPECT_EQ(a.GetAngleConvention(), b.GetAngleConvention());
    EXPECT_EQ(a.GetRuling_4000PPI(), b.GetRuling_4000PPI());
    int v[2][7];
    a.GetCellProps(v[0][0], v[0][1], v[0][2], v[0][3]);
    a.GetCellFlags(v[0][4], v[0][5], v[0][6]);
    b.GetCellProps(v[1][0], v[1][1], v[1][2], v[1][3]);
    b.GetCellFlags(v[1][4], v[1][5], v[1][6]);
    EXPECT_EQ(std::vector<int>(v[0], v[0] + 7), std::vector<int>(v[1], v[1] + 7));
    EXPECT_EQ(a.GetMaxNrDots(), b.GetMaxNrDots());
    EXPECT_EQ(a.GetMaxScreenSize(), b.GetMaxScreenSize());
    EXPECT_EQ(a.GetMaxLevel(), b.GetMaxLevel());
    EXPECT_EQ(a.GetAccuracy(), b.GetAccuracy());
    EXPECT_EQ(a.GetFillMethod(), b.GetFillMethod());
    EXPECT_EQ(a.GetCenterScheme(), b.GetCenterScheme());
    EXPECT_EQ(a.GetSeamlessPixels(), b.GetSeamlessPixels());
    const ShapeOptions& s = a.GetShapeOptions();
    const ShapeOptions& t = b.GetShapeOptions();
    EXPECT_EQ(s.xaa, t.xaa);
    EXPECT_EQ(s.excen, t.excen);
    EXPECT_EQ(s.power, t.power);
    EXPECT_EQ(s.pp, t.pp);
    EXPECT_EQ(s.criticalheight_factor, t.criticalheight_factor);
    const StepBalOptions& o = a.GetCalcOptions();
    const StepBalOptions& q = b.GetCalcOptions();
    EXPECT_EQ(o.rel, q.rel);
    EXPECT_EQ(o.crit, q.crit);
    EXPECT_EQ((std::vector<int>{o.peristep, o.setg, o.setb, o.noise, o.cumulative}),
              (std::vector<int>{q.peristep, q.setg, q.setb, q.noise, q.cumulative}));
}

} // namespace

namespace {

// Writes cells of the three kinds into a topic, reads the file text back and compares.
void WriteReadEveryItem()
{
    CMorvilex abmn; // no dot name: the number is read back
    FillEveryField(abmn);
    CMorvilex dyn; // a dot name: the number is not read, so it must be -1 to come back
    ASSERT_EQ(dyn.SetMorvilexDYN(-1, "Circular dot", 133.25), CMorvilex::kDynamic);
    dyn.SetAngle_deg(-7.5, 0);
    ASSERT_EQ(dyn.SetShapeOptions(2.0, 0.5, 2, 3, 0.5), 0);
    ASSERT_EQ(dyn.SetCalcOptions(1.5, 0.5, 1, 2, 3, 4, 5), 0);
    CMorvilex csb;
    csb.SetMorvilexCSB("dot150.csb");
    csb.SetCellFlags(0, 1, 1);
    for (CMorvilex* cell : {&abmn, &dyn, &csb}) {
        RdbScope db;
        ASSERT_EQ(cell->WriteMorvilexParameters(db.db, "Sample 1"), 0);
        char* text = rdb_to_text(db.db);
        ASSERT_NE(text, nullptr);
        RdbScope back;
        ASSERT_NE(rdb_push_rdata(back.db, text), 0);
        std::free(text);
        CMorvilex read;
        EXPECT_EQ(read.LoadMorvilexParameters(back.db, "sample 1"), 0); // topic names are case-blind
        if (cell != &csb) {
            ExpectSameCell(read, *cell);
            continue;
        }
        // A CSB cell keeps only its file and flags; everything else has its default.
        int rev = -1, shift = -1, swap = -1;
        read.GetCellFlags(rev, shift, swap);
        EXPECT_EQ(read.GetMorvilexType(), CMorvilex::kCSBFile);
        EXPECT_STREQ(read.GetCSBFileName(), "dot150.csb");
        EXPECT_EQ((std::vector<int>{rev, shift, swap}), (std::vector<int>{0, 1, 1}));
        EXPECT_EQ(read.GetRuling_4000PPI(), 0.0);
        EXPECT_EQ(read.GetDotNr(), -1);
    }
}

} // namespace

TEST(KovatermMorvilex, WriteReadEveryItem)
{
    WriteReadEveryItem();
}

TEST(KovatermMorvilex, WriteReadEveryItemInGermanLocale)
{
    GermanLocale locale;
    if (!locale.active)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5"); // the process formats with a decimal comma now
    WriteReadEveryItem();
}

TEST(KovatermMorvilex, LoadingFollowsTheCellKind)
{
    struct Case {
        const char* what;
        const char* topic;
        CMorvilex::eMorvilexTypes type;
        int dotNr, A, rev;
        const char* dotName;
        const char* csb;
        double ruling;
    };
    const Case cases[] = {
        {"a CSB file hides the dot and cell items",
         "morvilex_CSB = t.csb\nmorvilex_dotshape = C\nmorvilex_spar_a = 7\nmorvilex_spar_rev = 1\n"
         "morvilex_frequency_4000PPI = 150\n",
         CMorvilex::kCSBFile, -1, -1, 1, "", "t.csb", 0.0},
        {"a one-character CSB file still hides them, but makes no CSB cell",
         "morvilex_CSB = t\nmorvilex_dotnr = 4\nmorvilex_spar_a = 7\n", CMorvilex::kInvalid, -1, -1, 0, "",
         "t", 0.0},
        {"an empty CSB item is no CSB file", "morvilex_CSB = \"\"\nmorvilex_dotnr = 4\nmorvilex_spar_a = 7\n",
         CMorvilex::kABMN, 4, 7, 0, "", "", 0.0},
        {"a dot name hides the dot number",
         "morvilex_dotshape = E\nmorvilex_dotnr = 4\nmorvilex_spar_a = 7\n", CMorvilex::kABMN, -1, 7, 0, "E",
         "", 0.0},
        {"no dot: nothing more is read", "morvilex_spar_a = 7\nmorvilex_frequency_4000PPI = 150\n",
         CMorvilex::kInvalid, -1, -1, 0, "", "", 0.0},
        {"a ruling makes it dynamic", "morvilex_dotnr = 0\nmorvilex_frequency_4000PPI = 150.5\n",
         CMorvilex::kDynamic, 0, -1, 0, "", "", 150.5},
        {"a ruling that is no number keeps the default",
         "morvilex_dotnr = 2\nmorvilex_frequency_4000PPI = nan\nmorvilex_spar_b = 9\n", CMorvilex::kABMN, 2,
         -1, 0, "", "", 0.0},
        {"whole numbers as the C library reads them", "morvilex_dotnr = 3x\nmorvilex_spar_a = 99999999999\n",
         CMorvilex::kABMN, 3, 2147483647, 0, "", "", 0.0},
        {"items are found case-blind", "MORVILEX_DOTNR = 1\nMorvilex_Spar_A = 5\n", CMorvilex::kABMN, 1, 5, 0,
         "", "", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RdbScope db;
        ASSERT_NE(rdb_push_rdata(db.db, (std::string("[Cell]\n") + c.topic).c_str()), 0);
        CMorvilex cell;
        FillEveryField(cell); // loading starts from the defaults
        EXPECT_EQ(cell.LoadMorvilexParameters(db.db, "Cell"), 0);
        int A = 0, B = 0, M = 0, N = 0, rev = 0, shift = 0, swap = 0;
        cell.GetCellProps(A, B, M, N);
        cell.GetCellFlags(rev, shift, swap);
        EXPECT_EQ(cell.GetMorvilexType(), c.type);
        EXPECT_EQ(cell.GetDotNr(), c.dotNr);
        EXPECT_EQ(A, c.A);
        EXPECT_EQ(rev, c.rev);
        EXPECT_STREQ(cell.GetDotName(), c.dotName);
        EXPECT_STREQ(cell.GetCSBFileName(), c.csb);
        EXPECT_EQ(cell.GetRuling_4000PPI(), c.ruling);
        EXPECT_EQ(cell.GetAngleConvention(), 1);
    }
    // A topic that is not there gives the defaults.
    RdbScope empty;
    CMorvilex cell;
    FillEveryField(cell);
    EXPECT_EQ(cell.LoadMorvilexParameters(empty.db, "Cell"), 0);
    EXPECT_EQ(cell.GetMorvilexType(), CMorvilex::kInvalid);
    EXPECT_EQ(cell.GetMaxNrDots(), 512);
}

TEST(KovatermMorvilex, WriteFailureNamesTheItem)
{
    CMorvilex cell;
    cell.SetDebugLevel(0, 1, 1, 3);
    cell.SetMorvilexCSB("abc.csb");
    const int status = cell.WriteMorvilexParameters(nullptr, "Cell");
    EXPECT_NE(status, 0);
    EXPECT_EQ(cell.GetErrorNr(), status);
    EXPECT_EQ(cell.GetErrorBuffer(), "ERROR (CMorvilex::WriteMorvilexParameters [" + std::to_string(status) +
                                         "]): Error in rdb_add_item(<Cell> <morvilex_CSB> abc.csb)\n");
    CMorvilex dyn;
    dyn.SetDebugLevel(0, 0, 0, 3);
    dyn.SetMorvilexDYN(2, nullptr, 150);
    EXPECT_NE(dyn.WriteMorvilexParameters(nullptr, "Cell"), 0);
    EXPECT_EQ(dyn.GetErrorBuffer(), "ERROR: Error in rdb_add_item(<Cell> <morvilex_dotnr> 2)\n");
}

TEST(KovatermMorvilex, CopiesTakeWhatTheTypeIsBuiltFrom)
{
    CMorvilex source;
    FillEveryField(source); // A/B/M/N with options
    CMorvilex copy(source);
    ExpectSameCell(copy, source);
    CMorvilex assigned;
    assigned = source;
    ExpectSameCell(assigned, source);
    const CMorvilex& same = assigned;
    assigned = same; // a cell copied onto itself stays as it is
    ExpectSameCell(assigned, source);

    // A dynamic cell passes its ruling but not its A and B.
    CMorvilex dyn;
    dyn.SetMorvilexDYN(-1, "C", 150);
    dyn.SetAngle_deg(15, 0);
    CMorvilex target;
    FillEveryField(target);
    EXPECT_EQ(target.CopyMorvilex(dyn), CMorvilex::kDynamic);
    int A = 0, B = 0, M = 0, N = 0;
    target.GetCellProps(A, B, M, N);
    EXPECT_EQ((std::vector<int>{A, B}), (std::vector<int>{-1, -1}));
    EXPECT_EQ(target.GetRuling_4000PPI(), 150.0);
    EXPECT_EQ(target.GetAngle_deg(), 15.0);
    EXPECT_EQ(target.GetMaxNrDots(), 512);

    // Copying an invalid cell invalidates the target and keeps its angle, limits and options.
    CMorvilex invalid;
    CMorvilex kept;
    FillEveryField(kept);
    EXPECT_EQ(kept.CopyMorvilex(invalid), CMorvilex::kInvalid);
    EXPECT_EQ(kept.GetMorvilexType(), CMorvilex::kInvalid);
    EXPECT_EQ(kept.GetAngle_deg(), 37.5);
    EXPECT_EQ(kept.GetMaxScreenSize(), 700);
    EXPECT_EQ(kept.GetShapeOptions().xaa, 0.125);
    EXPECT_EQ(kept.GetCalcOptions().cumulative, 15);
    EXPECT_EQ(kept.GetDotNr(), -1);
}

TEST(KovatermMorvilex, ScreenInfo)
{
    std::string code = "x", text = "x";
    double angle = 0, ruling = 0;
    CMorvilex cell;
    EXPECT_EQ(cell.getMorvilexScreenInfo(code, text, angle, ruling), -1);
    EXPECT_EQ(code, "");
    EXPECT_EQ(angle, -1);

    cell.SetMorvilexCSB("dot150.csb");
    EXPECT_EQ(cell.getMorvilexScreenInfo(code, text, angle, ruling), 0);
    EXPECT_EQ(code, "CSB file");
    EXPECT_EQ(text, "Morvilex CSB=dot150.csb");
    EXPECT_EQ(angle, -1);
    EXPECT_EQ(ruling, -1);

    // A = 3, B = 4, M = 0, N = 1: the angle of the vector (B N - A M, A N + B M) = (4, 3), the
    // ruling sqrt(M² + N²) × 4000 / sqrt(A² + B²) = 800.
    cell.SetMorvilexABMN(-1, "C", 3, 4, 0, 1);
    EXPECT_EQ(cell.getMorvilexScreenInfo(code, text, angle, ruling), 0);
    EXPECT_EQ(code, "-1");
    EXPECT_EQ(text, "Morvilex dot");
    EXPECT_NEAR(angle, std::atan2(4.0, 3.0) * 180.0 / M_PI, 1e-9);
    EXPECT_NEAR(ruling, 800.0, 1e-9);

    cell.SetMorvilexDYN(7, "E", 175.5);
    cell.SetAngle_deg(22.5, 1);
    EXPECT_EQ(cell.getMorvilexScreenInfo(code, text, angle, ruling), 0);
    EXPECT_EQ(code, "E");
    EXPECT_EQ(text, "Morvilex dot 7 = E");
    EXPECT_EQ(angle, 22.5);
    EXPECT_EQ(ruling, 175.5);
}

TEST(KovatermMorvilex, ACopyOutlivesItsSource)
{
    CQN_ErrorHandler root("ROOT");
    root.SetDebugLevel(0, 2, 2, 3);
    auto* source = new CMorvilex(&root);
    source->SetMorvilexDYN(-1, "C", 150);
    source->SetErrorMessageDetail(0); // the source's own setting is not the copy's
    CMorvilex copy(*source);
    delete source;
    EXPECT_EQ(copy.GetMorvilexType(), CMorvilex::kDynamic);
    EXPECT_EQ(copy.GetErrorDetailLevel(), 2); // reports to the source's parent
    // A cell given a new parent hands that one on.
    CQN_ErrorHandler other("OTHER");
    other.SetDebugLevel(0, 3, 3, 3);
    copy.InitErrorHandler(nullptr, &other);
    CMorvilex second(copy);
    EXPECT_EQ(second.GetErrorDetailLevel(), 3);
}
