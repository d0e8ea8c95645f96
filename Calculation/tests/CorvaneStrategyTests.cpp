// The press-curve strategy: ink lists, differences, the report table, curve changes and reading
// strategies back from curve-set strategy files.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCorvaneStrategy.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>
#include <TestSupport/TempDir.h>

using namespace CorvaneCalculator;

namespace {

using Inks = std::vector<CVCALC_CInk>;

CVCALC_CCorvaneCurve curveNamed(const char* name)
{
    CVCALC_CCorvaneCurve curve(nullptr);
    EXPECT_TRUE(curve.SetCorvaneParameters(name)) << name;
    return curve;
}

TEST(BrimtalCorvaneStrategy, SetInksAddsTheOtherInks)
{
    CErrorHandler handler;
    CVCALC_CCorvaneStrategy strategy(&handler);
    EXPECT_TRUE(strategy.GetInks().empty());
    strategy.SetInks({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk()}, {curveNamed("<D55>")});
    EXPECT_EQ(strategy.GetInks(),
              (Inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(), CVCALC_CInk::OtherInks()}));
    EXPECT_EQ(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).toShortName(), "<D55>");
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::MagentaInk()).IsLinear());
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::OtherInks()).IsLinear());
    EXPECT_TRUE(strategy.hasValidNodes());

    // An ink without an entry gets a linear curve that belongs to no ink.
    CVCALC_CCorvaneCurve& loose = strategy.GetCorvaneCurve(CVCALC_CInk::YellowInk());
    EXPECT_TRUE(loose.IsLinear());
    loose.SetCorvaneParameters("<B40>");
    EXPECT_FALSE(strategy.HasInk(CVCALC_CInk::YellowInk()));
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::YellowInk()).IsLinear());

    CVCALC_CCorvaneStrategy copy(strategy);
    EXPECT_EQ(copy, strategy);
    strategy.SetAllCVCurvesLinear();
    EXPECT_EQ(strategy.GetInks().size(), 3u);
    EXPECT_TRUE(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).IsLinear());
    EXPECT_NE(copy, strategy);
    strategy = copy;
    EXPECT_EQ(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).toShortName(), "<D55>");
}

TEST(BrimtalCorvaneStrategy, InkDifferences)
{
    CVCALC_CCorvaneStrategy strategy(nullptr);
    strategy.SetInks({CVCALC_CInk::CyanInk()}, {});
    struct Case { Inks inks; bool same; Inks toAdd, toRemove; };
    const Case cases[] = {
        {{CVCALC_CInk::CyanInk(), CVCALC_CInk::YellowInk()}, false, {CVCALC_CInk::YellowInk()},
         {CVCALC_CInk::OtherInks()}},
        {{CVCALC_CInk::OtherInks(), CVCALC_CInk::CyanInk()}, true, {}, {}},
        {{}, false, {}, {CVCALC_CInk::CyanInk(), CVCALC_CInk::OtherInks()}},
    };
    for (const Case& c : cases) {
        Inks toAdd{CVCALC_CInk::BlackInk()}, toRemove{CVCALC_CInk::BlackInk()};
        EXPECT_EQ(strategy.HasSameInkNodes(c.inks, &toAdd, &toRemove), c.same);
        EXPECT_EQ(toAdd, c.toAdd);
        EXPECT_EQ(toRemove, c.toRemove);
        EXPECT_EQ(strategy.HasSameInkNodes(c.inks, nullptr, nullptr), c.same);
    }
    strategy.UpdateInkNodes({CVCALC_CInk::CyanInk(), CVCALC_CInk::YellowInk()});
    EXPECT_EQ(strategy.GetInks(), (Inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::YellowInk()}));
}

TEST(BrimtalCorvaneStrategy, ReportTable)
{
    CVCALC_CCorvaneStrategy strategy(nullptr);
    strategy.SetInks({CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk()}, {curveNamed("<D55>")});
    const std::string body = std::string("<tr><th>Ink</th><th>Curve</th></tr>\n<tbody>\n") +
                             "<tr><td>" + CVCALC_CInk::CyanInk().GetInkName() + "</td><td>" +
                             curveNamed("<D55>").toString(0) + "</td></tr>\n" +
                             "<tr class='odd'><td>" + CVCALC_CInk::MagentaInk().GetInkName() +
                             "</td><td>LINEAR</td></tr>\n" + "<tr><td>" +
                             CVCALC_CInk::OtherInks().GetInkName() + "</td><td>LINEAR</td></tr>\n" +
                             "</tbody>\n</table>\n";
    EXPECT_EQ(strategy.toString(1, "used", nullptr),
              "<table id='tblleft'><tr><th colspan='2'>Used curves</th></tr>\n" + body);
    EXPECT_EQ(strategy.toString(2, "New", "x"),
              "<table id='tblright'><tr><th colspan='2'>New curves</th></tr>\n" + body);
    EXPECT_EQ(strategy.toString(0, "Used", nullptr), "");
}

TEST(BrimtalCorvaneStrategy, SetCurveOfUnknownInk)
{
    CErrorHandler handler;
    CVCALC_CCorvaneStrategy strategy(&handler);
    strategy.SetInks({CVCALC_CInk::CyanInk()}, {curveNamed("<C45>")});
    const CVCALC_CCorvaneStrategy before(strategy);
    EXPECT_EQ(strategy.SetCorvaneCurve(CVCALC_CInk::YellowInk(), curveNamed("<E60>")), -402);
    EXPECT_TRUE(handler.hasError());
    EXPECT_EQ(handler.GetEventNr(), -402);
    EXPECT_EQ(strategy, before);
    EXPECT_EQ(strategy.SetCorvaneCurve(CVCALC_CInk::CyanInk(), curveNamed("<E60>")), 0);
    EXPECT_EQ(strategy.GetCorvaneCurve(CVCALC_CInk::CyanInk()).toShortName(), "<E60>");
    // An invalid curve makes the nodes invalid.
    CVCALC_CCorvaneCurve bad(nullptr);
    bad.SetCorvaneParameters("<I50>");
    strategy.SetCorvaneCurve(CVCALC_CInk::CyanInk(), bad);
    EXPECT_FALSE(strategy.hasValidNodes());
}

// Writes a strategy with a flexible, a plain and a NONE node through the curve library, saves
// it as a ".corvx" file and reads the file back.
TEST(BrimtalCorvaneStrategy, ReadsStrategyFilesLocale)
{
    TestSupport::TempDir root;
    std::filesystem::create_directories(root.path() / "refdgc");
    SarnithLib* lib = SarnithInitByRootDir(root.str().c_str(), 0);
    ASSERT_NE(lib, nullptr);
    SarnithSetLogFunction(lib, nullptr);
    SarnithRes* res = SarnithCorvaneStratNew(lib, "written");
    ASSERT_NE(res, nullptr);
    const CVCALC_CInk& cyan = CVCALC_CInk::CyanInk();
    const CVCALC_CInk& magenta = CVCALC_CInk::MagentaInk();
    const CVCALC_CInk& yellow = CVCALC_CInk::YellowInk();
    ASSERT_EQ(SarnithCorvaneStratDefineInkNode(res, cyan.GetInkBookName(), cyan.GetInkName(),
                                               cyan.GetInkGenName(), 'C', 45, 0.03, 0.97), 0);
    ASSERT_EQ(SarnithCorvaneStratDefineInkNodeAdv(res, magenta.GetInkBookName(), magenta.GetInkName(),
                                                  magenta.GetInkGenName(), 'E', 55, 0.0, 1.0, 0.02, 23,
                                                  1.0, 11), 0);
    ASSERT_EQ(SarnithCorvaneStratDefineInkNode(res, yellow.GetInkBookName(), yellow.GetInkName(),
                                               yellow.GetInkGenName(), 'D', 50, 0.0, 1.0), 0);
    ASSERT_EQ(SarnithCorvaneStratSetNONECurveToInkNode(res, yellow.GetInkBookName(), yellow.GetInkName(),
                                                       yellow.GetInkGenName()), 0);
    ASSERT_EQ(SarnithCorvaneStratSaveAs(lib, res, "written"), 0);
    SarnithResourceClose(lib, res);

    CVCALC_CCorvaneCurve c45 = curveNamed("<C45>0.03|0.97");
    CVCALC_CCorvaneCurve e55 = curveNamed("<E55>");
    ASSERT_TRUE(e55.SetCVAdvancedParameters(0.02, 23, 1.0, 11));
    CVCALC_CCorvaneStrategy expected(nullptr);
    expected.SetInks({cyan, magenta, yellow}, {c45, e55, CVCALC_CCorvaneCurve(nullptr)});

    SarnithRes* again = SarnithResourceOpen(lib, "written.corvx", 0);
    ASSERT_NE(again, nullptr);
    CErrorHandler handler;
    CVCALC_CCorvaneStrategy* strategy = nullptr;
    Inks process{CVCALC_CInk::BlackInk()}, withoutBlack{CVCALC_CInk::BlackInk()};
    const int status = CVCALC_CCorvaneStrategy::SARNITH_GetCorvaneStrategyFromSarnithResource(
        again, &handler, &strategy, process, withoutBlack);
    SarnithResourceClose(lib, again);
    SarnithExit(lib);
    ASSERT_EQ(status, 0) << handler.GetEventString();
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(*strategy, expected) << strategy->toString(1, "Used") << expected.toString(1, "Used");
    EXPECT_TRUE(strategy->GetCorvaneCurve(magenta).isCVAdvanced());
    EXPECT_EQ(process, (Inks{cyan, magenta, yellow}));
    EXPECT_EQ(withoutBlack, (Inks{cyan, magenta, yellow}));
    delete strategy;
}

// A node whose curve parameters are out of range gives a Warning and keeps the invalid curve:
// the ink is never left linear, and the strategy reports invalid nodes.
TEST(BrimtalCorvaneStrategy, InvalidCurveInAFileStaysVisible)
{
    TestSupport::TempDir root;
    std::filesystem::create_directories(root.path() / "refdgc");
    SarnithLib* lib = SarnithInitByRootDir(root.str().c_str(), 0);
    ASSERT_NE(lib, nullptr);
    SarnithSetLogFunction(lib, nullptr);
    SarnithRes* res = SarnithCorvaneStratNew(lib, "broken");
    const CVCALC_CInk& cyan = CVCALC_CInk::CyanInk();
    const CVCALC_CInk& magenta = CVCALC_CInk::MagentaInk();
    ASSERT_EQ(SarnithCorvaneStratDefineInkNode(res, cyan.GetInkBookName(), cyan.GetInkName(),
                                               cyan.GetInkGenName(), 'C', 45, 0.0, 1.0), 0);
    ASSERT_EQ(SarnithCorvaneStratDefineInkNode(res, magenta.GetInkBookName(), magenta.GetInkName(),
                                               magenta.GetInkGenName(), 'D', 50, 0.0, 1.0), 0);
    ASSERT_EQ(SarnithCorvaneStratSaveAs(lib, res, "broken"), 0);
    SarnithResourceClose(lib, res);
    const std::filesystem::path file = root / "broken.corvx";
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = text.find("midpoint=\"45\"");
    ASSERT_NE(at, std::string::npos) << text;
    // A number out of its range (a text that holds no number refuses the file instead).
    text.replace(at, 13, "midpoint=\"99\"");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    SarnithRes* again = SarnithResourceOpen(lib, "broken.corvx", 0);
    ASSERT_NE(again, nullptr);
    CErrorHandler handler;
    CVCALC_CCorvaneStrategy* strategy = nullptr;
    Inks process, withoutBlack;
    const int status = CVCALC_CCorvaneStrategy::SARNITH_GetCorvaneStrategyFromSarnithResource(
        again, &handler, &strategy, process, withoutBlack);
    SarnithResourceClose(lib, again);
    SarnithExit(lib);
    // The last node is valid: the reading succeeds, with the warning recorded.
    ASSERT_EQ(status, 0);
    ASSERT_NE(strategy, nullptr);
    EXPECT_TRUE(handler.hasWarning());
    EXPECT_EQ(handler.GetEventNr(), 5);
    EXPECT_FALSE(strategy->GetCorvaneCurve(cyan).IsLinear());
    EXPECT_FALSE(strategy->GetCorvaneCurve(cyan).IsValid());
    EXPECT_FALSE(strategy->hasValidNodes());
    EXPECT_EQ(strategy->GetCorvaneCurve(magenta).toShortName(), "<D50>");
    delete strategy;
}

} // namespace
