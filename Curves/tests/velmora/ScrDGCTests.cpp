// Screen DGC: reading, nearest ruling and angle, curve names, dependent files.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Resource.h>

#include "VelmoraTestSupport.h"
#include "velmora/ScrDGC.h"

using namespace VelmoraTest;
using Sarnith::DGC_TScrDGC;

namespace {

// Round: rulings 100 and 150, angles 15 and 75 (modulo 90); Ellipse: one screen.
const char* const TwoRulings = "[general]\n"
                               "dots = Round,Ellipse\n"
                               "[round]\n"
                               "num = 4\n"
                               "modulo = 90\n"
                               "1 = 100,15,a100_15,a100_15\n"
                               "2 = 100,75,a100_75,a100_75\n"
                               "3 = 150,15,a150_15,a150_15\n"
                               "4 = 150,75,a150_75,a150_75\n"
                               "[ellipse]\n"
                               "num = 1\n"
                               "modulo = 180\n"
                               "1 = 133,45,e133,e133\n";

std::string NameFor(DGC_TScrDGC& scr, const std::string& dot, double lpi, double angle, int type = SARNITH_CT)
{
    char buffer[SARNITH_NAME_MAX] = "x";
    EXPECT_EQ(0, scr.GetCompensationName(buffer, Context("", "", dot, lpi, angle, type)));
    return buffer;
}

struct LookupCase {
    const char* dot;
    double lpi;
    double angle;
    const char* expected;
};

TEST(SarnithVelmoraScrDGC, NearestRulingAndAngle)
{
    CurveRoot root;
    DGC_TScrDGC scr(TwoRulings, root.Lib());
    const LookupCase cases[] = {
        {"round", 125, 15, "a100_15.dgc"}, // tie between 100 and 150 takes the lower
        {"round", 126, 15, "a150_15.dgc"},
        {"round", 90, 15, "a100_15.dgc"},
        {"round", 200, 15, "a150_15.dgc"},
        {"round", 100, 50, "a100_75.dgc"}, // 25 against 35
        {"round", 100, 45, "a100_15.dgc"}, // tie takes the lower angle
        {"round", 100, 85, "a100_75.dgc"},
        {"round", 100, 5, "a100_15.dgc"},    // 10 against 20 around the circle
        {"round", 100, -10, "a100_75.dgc"},  // read as 80
        {"round", 150, 135, "a150_15.dgc"},  // 135 modulo 90 is 45: tie, lower
        {"ROUND", 150, 60, "a150_75.dgc"},   // dot names match in lower case
        {"ellipse", 10, 170, "e133.dgc"},    // the only screen whatever is asked
        {"square", 100, 15, "a100_15.dgc"},  // unknown dot: the first dot of the file
        {"round", 125.9, 15, "a100_15.dgc"}, // rulings are truncated toward zero
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(c.expected, NameFor(scr, c.dot, c.lpi, c.angle)) << c.dot << " " << c.lpi << " " << c.angle;
}

TEST(SarnithVelmoraScrDGC, FallbackDotShape)
{
    CurveRoot root;
    const std::string text = "[general]\ndots = Round,Default\n"
                             "[round]\nnum = 1\nmodulo = 90\n1 = 100,15,r,r\n"
                             "[default]\nnum = 1\nmodulo = 90\n1 = 100,15,d,d\n";
    DGC_TScrDGC scr(text.c_str(), root.Lib());
    EXPECT_EQ("d.dgc", NameFor(scr, "Square", 100, 15));
    EXPECT_EQ("r.dgc", NameFor(scr, "Round", 100, 15));
}

TEST(SarnithVelmoraScrDGC, DotNamesOfTheListAreTrimmed)
{
    CurveRoot root;
    const std::string text = "[general]\ndots = Round, Ellipse ,\tLine\n"
                             "[round]\nnum = 1\nmodulo = 90\n1 = 100,15,r,r\n"
                             "[ellipse]\nnum = 1\nmodulo = 180\n1 = 100,15,e,e\n"
                             "[line]\nnum = 1\nmodulo = 180\n1 = 100,15,l,l\n";
    DGC_TScrDGC scr(text.c_str(), root.Lib());
    EXPECT_EQ("e.dgc", NameFor(scr, "Ellipse", 100, 15));
    EXPECT_EQ("l.dgc", NameFor(scr, "line", 100, 15));
    EXPECT_EQ("r.dgc", NameFor(scr, "Round", 100, 15));
}

TEST(SarnithVelmoraScrDGC, NoneSpellings)
{
    CurveRoot root;
    root.WriteDgc("None.dgc", 5);
    const std::string text = "[general]\ndots = round\n"
                             "[round]\nnum = 3\nmodulo = 90\n"
                             "1 = 100,15,none,NONE\n"
                             "2 = 100,45,None,\n"
                             "3 = 100,75,Dir\\Sub\\Curve.DGC,dir\\sub\\curve.dgc\n";
    root.WriteDgc("Curve.dgc", 7);
    DGC_TScrDGC scr(text.c_str(), root.Lib());
    EXPECT_EQ(0, scr.GetStatus());
    const auto& entries = scr.GetEntries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ("none", entries[0].ctName);
    EXPECT_EQ("none", entries[0].lwName);
    ASSERT_TRUE(entries[0].ctResource);
    EXPECT_EQ("", entries[0].ctResource->GetName());
    // "None" in any spelling is no curve: the file "None.dgc" is not loaded in its place.
    EXPECT_EQ("none", entries[1].ctName);
    ASSERT_TRUE(entries[1].ctResource);
    EXPECT_EQ("", entries[1].ctResource->GetName());
    EXPECT_DOUBLE_EQ(40.0, scr.GetCompensationValue(40.0, Context("", "", "round", 100, 45, SARNITH_CT)));
    EXPECT_EQ("<none>", NameFor(scr, "round", 100, 45, SARNITH_CT));
    EXPECT_EQ("<none>", NameFor(scr, "round", 100, 45, SARNITH_LW));
    // The LW field equal to the CT field ignoring case takes the CT spelling.
    EXPECT_EQ("Curve", entries[2].ctName);
    EXPECT_EQ("Curve", entries[2].lwName);
    EXPECT_EQ("Curve.dgc", NameFor(scr, "round", 100, 75, SARNITH_LW));
    EXPECT_EQ("", NameFor(scr, "round", 100, 75, 3));
    EXPECT_EQ(nullptr, scr.SearchForContext(Context("", "", "round", 100, 75, 3)));

    std::vector<std::string> files;
    EXPECT_EQ(0, scr.GetDependentResources(files));
    EXPECT_EQ(1, std::count(files.begin(), files.end(), "Curve.dgc"));
    EXPECT_EQ(0, std::count(files.begin(), files.end(), "None.dgc"));
}

TEST(SarnithVelmoraScrDGC, MissingCurveGivesMinus52AndKeepsTheOthers)
{
    CurveRoot root;
    root.WriteDgc("good.dgc", 10);
    const std::string text = "[general]\ndots = round\n"
                             "[round]\nnum = 3\nmodulo = 90\n"
                             "1 = 100,15,missing,missing\n"
                             "2 = 100,45,good,good\n"
                             "3 = 100,75,DGC:good,good\n";
    DGC_TScrDGC scr(text.c_str(), root.Lib());
    EXPECT_EQ(-52, scr.GetStatus());
    const auto& entries = scr.GetEntries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_FALSE(entries[0].ctResource);
    // A later name that resolves still gets its curve.
    ASSERT_TRUE(entries[1].ctResource);
    EXPECT_EQ(0, entries[1].ctResource->GetError());
    Sarnith::Sarnith_TResource* selected =
        scr.SearchForContext(Context("", "", "round", 100, 45, SARNITH_LW));
    ASSERT_NE(nullptr, selected);
    EXPECT_DOUBLE_EQ(50 - 10 * 50 * 50 / 10000.0,
                     selected->GetCompensationValue(50, Context("", "", "", 1, 1, 1)));
    EXPECT_EQ(nullptr, scr.SearchForContext(Context("", "", "round", 100, 15, SARNITH_CT)));

    std::vector<std::string> files;
    scr.GetDependentResources(files);
    EXPECT_EQ(1, std::count(files.begin(), files.end(), "missing.dgc"));

    DGC_TScrDGC copy(scr);
    EXPECT_EQ(-52, copy.GetStatus());
    ASSERT_EQ(3u, copy.GetEntries().size());
    EXPECT_TRUE(copy.GetEntries()[1].lwResource);
    EXPECT_NE(entries[1].lwResource.get(), copy.GetEntries()[1].lwResource.get());
}

TEST(SarnithVelmoraScrDGC, ResolveAfterColonOrBracket)
{
    CurveRoot root;
    root.WriteDgc("c.dgc", 1);
    const std::string spec = root.Path().string() + "/.dgc";
    struct Case {
        const char* in;
        int result;
        const char* out;
    } cases[] = {{"DISK:[DIR]c", 0, "c"}, {"DGC:c", 0, "c"},       {"x]y:c", -52, "y:c"},
                 {"x:y]c", 0, "c"},       {"plain", -52, "plain"}, {"DGC:none", -52, "none"}};
    for (const Case& c : cases) {
        std::string name = c.in;
        EXPECT_EQ(c.result, DGC_TScrDGC::ResolveCurveFileName(name, spec)) << c.in;
        EXPECT_EQ(c.out, name) << c.in;
    }
}

// Lines and fields that do not fit their records are refused; what can be read is kept.
TEST(SarnithVelmoraScrDGC, MalformedInputIsRefused)
{
    CurveRoot root;
    const std::string longName(70, 'n');
    const std::string longCurve(140, 'c');
    struct Case {
        std::string text;
        int status;
        size_t records;
    } cases[] = {
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 100,15,none\n", -52, 0},
        {"[general]\ndots = round\n[round]\nnum = 2\nmodulo = 90\n1 = 100,15,none,none\n", -52, 1},
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 0\n1 = 100,15,none,none\n", -52, 0},
        {"[general]\ndots = round\n[round]\nnum = 1\n1 = 100,15,none,none\n", -52, 0},
        {"[general]\ndots = " + longName + "\n", -52, 0},
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 100,15," + longCurve + ",none\n", -52,
         1},
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 1,2," + std::string(300, 'x') + ",n\n",
         -52, 0},
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 99999999999,-99999999999,none,none\n",
         0, 1},
        {"no database at all", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        DGC_TScrDGC scr(c.text.c_str(), root.Lib());
        EXPECT_EQ(c.status, scr.GetStatus()) << c.text;
        EXPECT_EQ(c.records, scr.GetEntries().size()) << c.text;
        char buffer[SARNITH_NAME_MAX];
        scr.GetCompensationName(buffer, Context("", "", "round", 1e300, -1e300, SARNITH_CT));
    }
}

TEST(SarnithVelmoraScrDGC, OpensAsResource)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 20);
    root.Write("s.scrdgc", "[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 150,45,a,a\n");
    Sarnith::Sarnith_TResource resource(root.Lib(), std::string("s.scrdgc"), 0);
    ASSERT_NE(nullptr, resource.GetCurve());
    EXPECT_EQ(SARNITH_TYPE_SCRDGC, resource.GetCurve()->GetCurveType());
    EXPECT_DOUBLE_EQ(50 - 20 * 2500 / 10000.0,
                     resource.GetCompensationValue(50, Context("", "", "round", 150, 45, SARNITH_CT)));
}

} // namespace
