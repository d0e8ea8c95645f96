// Ink nodes by identity and the selection of a curve by context.
#include <cstdlib>
#include <limits>

#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>

#include "StrategyTestSupport.h"
#include "strategy/CorvaneStrategy.h"

using namespace StrategyTest;
using Sarnith::DGC_TCorvaneStrategy;
using Sarnith::Sarnith_TContext;

namespace {

class SarnithStrategyCorvaneInkNodeTest : public StrategyFixture {
protected:
    void SetUp() override
    {
        StrategyFixture::SetUp();
        if (SarnithCorvaneStratGetName("D", 50, 0, 1, nullptr) == -900)
            GTEST_SKIP() << "press curves are not part of this build";
    }
};

std::string Ink(const char* book, const char* ink, const char* curve)
{
    return std::string("<ink name=\"") + ink + "\" inkBookName=\"" + book + "\" inkName=\"" + ink + "\">" +
           curve + "</ink>";
}

std::string Curve(const char* series, const char* midpoint)
{
    return std::string("<CVCurve series=\"") + series + "\" midpoint=\"" + midpoint +
           "\" minimum=\"0.0000000\" maximum=\"1.0000000\"/>";
}

std::string WrittenInkNodes(DGC_TCorvaneStrategy& strategy)
{
    char* buffer = nullptr;
    int length = strategy.WriteByteStream(&buffer);
    std::string text(buffer, static_cast<size_t>(length));
    std::free(buffer);
    return text;
}

struct SelectionCase {
    bool withFallback;
    const char* book;
    const char* ink;
    const char* generic;
    const char* expected;
};

class SarnithStrategyCorvaneSelectionTest : public SarnithStrategyCorvaneInkNodeTest,
                                            public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SarnithStrategyCorvaneSelectionTest, FallsBackToDesignerThenOtherInks)
{
    const SelectionCase& c = GetParam();
    std::string content = Ink("process", "Cyan", Curve("A", "50").c_str()) +
                          Ink("pms1000c", "Orange", Curve("C", "30").c_str()) +
                          Ink("designer", "Spot", Curve("B", "40").c_str());
    if (c.withFallback)
        content += Ink("", "Other Inks", Curve("E", "60").c_str());
    std::string bytes = CorvaneDocument(content);
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    ASSERT_EQ(strategy.GetStatus(), 0);
    Sarnith_TContext context(c.ink, c.book, "", 0, 0, SARNITH_CT, c.generic);
    char name[SARNITH_NAME_MAX];
    ASSERT_EQ(strategy.GetCompensationName(name, context), 0);
    EXPECT_STREQ(name, c.expected);
    Sarnith::Sarnith_TResource* resource = strategy.SearchForContext(context);
    ASSERT_NE(resource, nullptr);
    if (std::string(c.expected) == "<none>") {
        EXPECT_EQ(resource, strategy.GetDefaultResource());
    } else
        EXPECT_EQ(resource->GetName(), c.expected);
}

const SelectionCase kSelectionCases[] = {
    {true, "process", "Cyan", "Cyan", "<A50>"},  {true, "PROCESS", "cyan", "CYAN", "<A50>"},
    {true, "", "Spot", "Spot", "<B40>"},         {true, "designer", "Spot", "Spot", "<B40>"},
    {true, "pms1000c", "Spot", "Spot", "<E60>"}, {true, "", "Unknown", "Unknown", "<E60>"},
    {true, "process", "Cyan", "Other", "<E60>"}, {false, "", "Unknown", "Unknown", "<none>"},
    {false, "", "Spot", "Spot", "<B40>"},        {false, "pms1000c", "orange", "Orange", "<C30>"},
};

INSTANTIATE_TEST_SUITE_P(Contexts, SarnithStrategyCorvaneSelectionTest, ::testing::ValuesIn(kSelectionCases));

TEST_F(SarnithStrategyCorvaneInkNodeTest, ContextWithoutInkOrGenericNameThrows)
{
    std::string bytes = CorvaneDocument(Ink("process", "Cyan", "<NONE/>"));
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    for (auto [ink, generic] : {std::pair<const char*, const char*>{"", "Cyan"}, {"Cyan", ""}}) {
        Sarnith_TContext context(ink, "process", "", 0, 0, SARNITH_CT, generic);
        try {
            strategy.SearchForContext(context);
            ADD_FAILURE() << "no exception";
        } catch (const Sarnith::Exception& exception) {
            EXPECT_EQ(exception.code, 3);
            EXPECT_EQ(exception.message, "Invalid ink specified in search context");
        }
    }
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, StrategyHoldingOnlyNoneSelectsTheDefaultResource)
{
    std::string bytes = CorvaneDocument("<NONE/>");
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    Sarnith_TContext context("Black", "process", "", 0, 0, SARNITH_CT, "Black");
    EXPECT_EQ(strategy.SearchForContext(context), strategy.GetDefaultResource());
    EXPECT_DOUBLE_EQ(strategy.GetCompensationValue(40.0, context), 40.0);
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, DefineOnANoneCurveChangesNothing)
{
    std::string bytes = CorvaneDocument(Ink("process", "Cyan", "<NONE/>"));
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    std::string before = WrittenInkNodes(strategy);
    EXPECT_EQ(strategy.DefineInkNode("process", "Cyan", "Cyan", 'D', 50, 0.05, 0.95), 0);
    EXPECT_EQ(WrittenInkNodes(strategy), before);
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, DefineWritesAndReplacesParametersLocaleIndependently)
{
    DGC_TCorvaneStrategy strategy(lib);
    ASSERT_EQ(strategy.DefineInkNode("process", "Cyan", "Cyan", 'd', 25, 0.05, 0.95), 0);
    std::string text = WrittenInkNodes(strategy);
    EXPECT_NE(text.find("series=\"d\""), std::string::npos);
    EXPECT_NE(text.find("midpoint=\"25\""), std::string::npos);
    EXPECT_NE(text.find("minimum=\"0.0500000\""), std::string::npos);
    ASSERT_EQ(strategy.DefineInkNode("process", "Cyan", "Cyan", 'A', 40, 0.0, 1.0), 0);
    Sarnith_TContext context("Cyan", "process", "", 0, 0, SARNITH_CT, "Cyan");
    char name[SARNITH_NAME_MAX];
    strategy.GetCompensationName(name, context);
    EXPECT_STREQ(name, "<A40>");
    EXPECT_EQ(strategy.IsChanged(), 1);
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, FlexibleParametersOnAPlainCurveKeepItPlain)
{
    DGC_TCorvaneStrategy strategy(lib);
    ASSERT_EQ(strategy.DefineInkNode("process", "Cyan", "Cyan", 'D', 50, 0.05, 0.95), 0);
    ASSERT_EQ(strategy.DefineInkNodeAdv("process", "Cyan", "Cyan", 'A', 30, 0.0, 1.0, 0.01, 5, 1.0, 0), 0);
    std::string text = WrittenInkNodes(strategy);
    // The element stays a CVCurve with its base parameters and gets the four flexible ones.
    EXPECT_EQ(text.find("<CVCurveAdv "), std::string::npos);
    EXPECT_NE(text.find("<CVCurve keep0=\"0.0100000\" keep100=\"1.0000000\" maximum=\"0.9500000\" midpoint=\"50\" "
                        "minimum=\"0.0500000\" series=\"D\" shapeHL=\"5\" shapeSH=\"0\"/>"),
              std::string::npos)
        << text;
    // It is still selected as the plain curve.
    Sarnith_TContext context("Cyan", "process", "", 0, 0, SARNITH_CT, "Cyan");
    char name[SARNITH_NAME_MAX];
    strategy.GetCompensationName(name, context);
    EXPECT_STREQ(name, "<D50>0.0500000|0.9500000");
    // A new node with flexible parameters.
    ASSERT_EQ(strategy.DefineInkNodeAdv("process", "Magenta", "Magenta", 'B', 40, 0.0, 1.0, 0.02, 3, 1.0, 1),
              0);
    Sarnith_TContext magenta("Magenta", "process", "", 0, 0, SARNITH_CT, "Magenta");
    strategy.GetCompensationName(name, magenta);
    EXPECT_STREQ(name, "<B40>0.0000000|1.0000000|0.0200000|3|1.0000000|1");
    Write("flex.corvx", WrittenInkNodes(strategy));
    std::string lint;
    EXPECT_TRUE(XmlLintValid({Path("flex.corvx")}, &lint)) << lint;
    // And the saved file opens again.
    Sarnith::Sarnith_TResource* reopened = SarnithResourceOpen(lib, "flex.corvx", 0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetError(), 0);
    SarnithResourceClose(lib, reopened);
}

struct RefusedDefinition {
    char letter;
    int number;
    double minimum;
    double maximum;
    double keep0;
};

TEST_F(SarnithStrategyCorvaneInkNodeTest, RefusedParametersAreNotDefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RefusedDefinition cases[] = {
        {'I', 50, 0.0, 1.0, 0.0}, {'D', 71, 0.0, 1.0, 0.0}, {'D', 50, nan, 1.0, 0.0}, {'D', 50, 0.0, 1.0, nan}};
    std::string bytes = CorvaneDocument(Ink("process", "Cyan", Curve("A", "50").c_str()));
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    const std::string before = WrittenInkNodes(strategy);
    for (const RefusedDefinition& c : cases) {
        for (const char* ink : {"Cyan", "Magenta"}) {
            if (c.keep0 == c.keep0) {
                EXPECT_LT(strategy.DefineInkNode("process", ink, ink, c.letter, c.number, c.minimum, c.maximum), 0)
                    << c.letter << c.number << ink;
            }
            EXPECT_LT(strategy.DefineInkNodeAdv("process", ink, ink, c.letter, c.number, c.minimum, c.maximum,
                                                c.keep0, 0, 1.0, 0),
                      0)
                << c.letter << c.number << ink;
            EXPECT_EQ(WrittenInkNodes(strategy), before) << c.letter << c.number << ink;
        }
    }
    EXPECT_TRUE(HasLine("Invalid Corvane parameters for ink \"Magenta\": the ink node is not changed",
                        SARNITH_SEVERITY_ERROR));
    // Through the flat interface, and the saved strategy opens again.
    Sarnith::Sarnith_TResource* res = SarnithCorvaneStratNew(lib, "refused");
    ASSERT_NE(res, nullptr);
    EXPECT_LT(SarnithCorvaneStratDefineInkNode(res, "process", "Cyan", "Cyan", 'I', 50, 0.0, 1.0), 0);
    EXPECT_EQ(SarnithCorvaneStratDefineInkNode(res, "process", "Black", "Black", 'D', 50, 0.0, 1.0), 0);
    ASSERT_EQ(SarnithCorvaneStratSaveAs(lib, res, "refused"), 0);
    SarnithResourceClose(lib, res);
    Sarnith::Sarnith_TResource* reopened = SarnithResourceOpen(lib, "refused.corvx", 0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetError(), 0);
    SarnithResourceClose(lib, reopened);
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, AFileWithRefusedParametersStillOpens)
{
    Write("old.corvx", CorvaneDocument(Ink("process", "Cyan", Curve("I", "50").c_str()) +
                                       Ink("process", "Black", Curve("D", "50").c_str())));
    Sarnith::Sarnith_TResource* res = SarnithResourceOpen(lib, "old.corvx", 0);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->GetError(), -101);
    ASSERT_NE(res->GetCurve(), nullptr);
    // The node can be mended and the strategy saved.
    EXPECT_EQ(SarnithCorvaneStratDefineInkNode(res, "process", "Cyan", "Cyan", 'A', 40, 0.0, 1.0), 0);
    ASSERT_EQ(SarnithCorvaneStratSaveAs(lib, res, "mended"), 0);
    SarnithResourceClose(lib, res);
    Sarnith::Sarnith_TResource* mended = SarnithResourceOpen(lib, "mended.corvx", 0);
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->GetError(), 0);
    SarnithResourceClose(lib, mended);
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, NoneCurveForAnUnknownInkAppendsItsNode)
{
    std::string bytes = CorvaneDocument(Ink("process", "Cyan", Curve("A", "50").c_str()));
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    ASSERT_EQ(strategy.SetNONECurveToInkNode("zbook", "Aqua", "Aqua"), 0);
    auto* last = Sarnith::TXMLStrategyBase::GetLastChildElement(strategy.GetStrategyElement());
    EXPECT_EQ(StrategyTest::AttributeOf(last, "inkName"), "Aqua");
    EXPECT_EQ(StrategyTest::Narrow(Sarnith::TXMLStrategyBase::GetFirstChildElement(last)->getTagName()),
              "NONE");
    ASSERT_EQ(strategy.SetNONECurveToInkNode("process", "Cyan", "Cyan"), 0);
    Sarnith_TContext context("Cyan", "process", "", 0, 0, SARNITH_CT, "Cyan");
    EXPECT_EQ(strategy.SearchForContext(context), strategy.GetDefaultResource());
}

TEST_F(SarnithStrategyCorvaneInkNodeTest, DeleteInkNode)
{
    std::string bytes =
        CorvaneDocument(Ink("process", "Cyan", "<NONE/>") + Ink("process", "Black", "<NONE/>"));
    DGC_TCorvaneStrategy strategy(bytes.c_str(), lib);
    std::string before = WrittenInkNodes(strategy);
    EXPECT_EQ(strategy.DeleteInkNode("process", "Red", "Red"), -1);
    EXPECT_EQ(WrittenInkNodes(strategy), before);
    EXPECT_EQ(strategy.DeleteInkNode("PROCESS", "black", "BLACK"), 0);
    EXPECT_EQ(StrategyTest::ChildElementCount(strategy.GetStrategyElement()), 1);
}

} // namespace
