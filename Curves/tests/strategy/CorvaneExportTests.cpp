// The curve-set strategy exports: handle and kind checks, creation, contents, parameters.
#include <cstring>
#include <memory>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <Sarnith/Resource.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>

#include "StrategyTestSupport.h"

using namespace StrategyTest;
using Sarnith::Sarnith_TResource;

namespace {

class SarnithStrategyCorvaneExportTest : public StrategyFixture {
protected:
    void SetUp() override
    {
        StrategyFixture::SetUp();
        if (SarnithCorvaneStratGetName("D", 50, 0, 1, nullptr) == -900)
            GTEST_SKIP() << "press curves are not part of this build";
    }
};

struct Contents {
    std::vector<std::string> books, inks, generations, curves;
};

int ReadContents(Sarnith_TResource* res, Contents& contents)
{
    return GetCorvaneStrategyContents(res, &contents.books, &contents.inks, &contents.generations,
                                      &contents.curves);
}

TEST_F(SarnithStrategyCorvaneExportTest, SupportSwitchGuardsCreation)
{
    Sarnith_TResource* res = SarnithCorvaneStratNew(lib, "a");
    ASSERT_NE(res, nullptr);
    SarnithResourceClose(lib, res);
    EXPECT_EQ(SarnithSetCorvaneSupport(lib, 0), 0);
    EXPECT_EQ(SarnithCorvaneStratNew(lib, "a"), nullptr);
    EXPECT_TRUE(
        HasLine("Corvane workflow is currently not supported, or not enabled", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(SarnithSetCorvaneSupport(lib, 5), 5);
    res = SarnithCorvaneStratNew(lib, "a");
    EXPECT_NE(res, nullptr);
    SarnithResourceClose(lib, res);
    EXPECT_EQ(SarnithSetCorvaneSupport(nullptr, 1), 0);
    EXPECT_EQ(SarnithCorvaneStratNew(nullptr, "n"), nullptr);
    EXPECT_TRUE(HasLine("Could not make a new Corvane strategy resource with name \"n\""));
}

TEST_F(SarnithStrategyCorvaneExportTest, ColorBasedCreationAndContents)
{
    Sarnith_TResource* empty =
        SarnithCorvaneStratNewColorBased(lib, "e", 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    Contents none;
    EXPECT_EQ(ReadContents(empty, none), 0);
    EXPECT_TRUE(none.inks.empty());
    SarnithResourceClose(lib, empty);

    const char* books[] = {"process", "process"};
    const char* inks[] = {"Cyan", "Magenta"};
    const char* generations[] = {"Cyan", "Magenta"};
    const char* curves[] = {"<D50>0.05|0.95", "<none>"};
    Sarnith_TResource* res =
        SarnithCorvaneStratNewColorBased(lib, "two", 2, books, inks, generations, curves);
    ASSERT_NE(res, nullptr);
    Contents contents;
    ASSERT_EQ(ReadContents(res, contents), 0);
    ASSERT_EQ(contents.inks.size(), 3u);
    EXPECT_EQ(contents.inks[0], "Cyan");
    EXPECT_EQ(contents.curves[0], "<D50>0.0500000|0.9500000");
    EXPECT_EQ(contents.inks[1], "Magenta");
    EXPECT_EQ(contents.curves[1], "<none>");
    EXPECT_EQ(contents.inks[2], "Other Inks");
    ASSERT_EQ(ReadContents(res, contents), 0);
    EXPECT_EQ(contents.inks.size(), 6u);

    StrategyNodeInfo info;
    ASSERT_EQ(SarnithCorvaneStratGetInfoOfChild(lib, res, "", 0, &info), 0);
    EXPECT_EQ(std::string(info.pathID), std::string("<I\x0Bprocess\x0B") + "Cyan\x0B" + "Cyan>");

    Sarnith_TResource* cyan = SarnithGetCorvaneResourceForInk(res, "process", "Cyan", "Cyan");
    ASSERT_NE(cyan, nullptr);
    char letter = 0;
    int number = 0;
    double minimum = 0, maximum = 0;
    ASSERT_EQ(SarnithGetCorvaneCurveParameters(cyan, &letter, &number, &minimum, &maximum), 0);
    EXPECT_EQ(letter, 'D');
    EXPECT_EQ(number, 50);
    EXPECT_NEAR(minimum, 0.05, 1e-7);
    EXPECT_NEAR(maximum, 0.95, 1e-7);
    double keep0 = -1, keep100 = -1;
    int highlight = -1, shadow = -1;
    ASSERT_EQ(SarnithGetCorvaneCurveParametersAdv(cyan, &keep0, &highlight, &keep100, &shadow), 0);
    EXPECT_EQ(keep0, 0.0);
    EXPECT_EQ(keep100, 1.0);
    // A strategy is no press curve, and a press curve no strategy.
    EXPECT_EQ(SarnithGetCorvaneCurveParameters(res, &letter, &number, &minimum, &maximum), -1);
    EXPECT_TRUE(HasLine("SarnithGetCorvaneCurveParameters: Not a valid Corvane type."));
    EXPECT_EQ(SarnithCorvaneStratDefineInkNode(cyan, "a", "b", "c", 'D', 50, 0, 1), -1);
    EXPECT_TRUE(HasLine("SarnithCorvaneStratDefineInkNode: Not a valid Corvane strategy type."));
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithStrategyCorvaneExportTest, PressCurveParametersComeFromTheCurve)
{
    // The copy's name carries no parameters: only the curve itself can give them.
    const Sarnith_TResource named(lib, 'B', 40, 0.02f, 0.98f, 0.01f, 3, 0.99, 1);
    ASSERT_NE(named.GetCurve(), nullptr);
    auto res = std::make_unique<Sarnith_TResource>(lib, "press", *named.GetCurve());
    char letter = 0;
    int number = 0;
    double minimum = 0, maximum = 0;
    ASSERT_EQ(SarnithGetCorvaneCurveParameters(res.get(), &letter, &number, &minimum, &maximum), 0);
    EXPECT_EQ(letter, 'B');
    EXPECT_EQ(number, 40);
    EXPECT_NEAR(minimum, 0.02, 1e-7);
    EXPECT_NEAR(maximum, 0.98, 1e-7);
    double keep0 = -1, keep100 = -1;
    int highlight = -1, shadow = -1;
    ASSERT_EQ(SarnithGetCorvaneCurveParametersAdv(res.get(), &keep0, &highlight, &keep100, &shadow), 0);
    EXPECT_NEAR(keep0, 0.01, 1e-7);
    EXPECT_EQ(highlight, 3);
    EXPECT_NEAR(keep100, 0.99, 1e-7);
    EXPECT_EQ(shadow, 1);
    // Every out pointer may be left out.
    EXPECT_EQ(SarnithGetCorvaneCurveParameters(res.get(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SarnithGetCorvaneCurveParametersAdv(res.get(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SarnithGetCorvaneCurveParameters(nullptr, &letter, &number, &minimum, &maximum), -1);
    EXPECT_TRUE(HasLine("ResourceHandle was not properly initialized "));
}

TEST_F(SarnithStrategyCorvaneExportTest, XmlAccessGivesTheStrategysOwnObjects)
{
    Sarnith_TResource* res = SarnithCorvaneStratNew(lib, "x");
    ASSERT_NE(res, nullptr);
    xercesc::DOMDocument* document = SarnithGetCorvaneStratXMLDocument(res);
    xercesc::DOMElement* root = SarnithGetCorvaneStratXMLRoot(res);
    xercesc::DOMElement* strategy = SarnithGetCorvaneStratXMLStrategyRoot(res);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(root, document->getDocumentElement());
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(StrategyTest::Narrow(strategy->getTagName()), "strategy");
    CapturedLog().clear();
    EXPECT_EQ(SarnithGetCorvaneStratXMLDocument(nullptr), nullptr);
    EXPECT_TRUE(CapturedLog().empty());
    SarnithResourceClose(lib, res);
}

struct FrameCase {
    const char* label;
    int (*call)(Sarnith::Sarnith_TResourceMgr*, Sarnith_TResource*);
    const char* nullText;
    const char* wrongKindText;
};

char gBuffer[SARNITH_NAME_MAX];
StrategyNodeInfo gInfo;

const FrameCase kFrameCases[] = {
    {"GetAnnotation",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratGetAnnotation(l, r, gBuffer, sizeof gBuffer);
     },
     "Could not retrieve the annotation text: resourceHandle was not properly initialized ",
     "Could not retrieve the annotation text: wrong curve type"},
    {"SetAnnotation",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratSetAnnotation(l, r, "t");
     },
     "Could not set the annotation text: resourceHandle was not properly initialized ",
     "Could not set the annotation text: wrong curve type"},
    {"ChangeValues",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratChangeValuesOfNode(l, r, "", "", "", "", "", gBuffer);
     },
     "Could not change the node: resourceHandle was not properly initialized ",
     "Impossible to change a node for a non-Corvane strategy resourceHandle"},
    {"Remove",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratRemoveNode(l, r, "");
     },
     "Could not change the node: resourceHandle was not properly initialized ",
     "Impossible to remove a node for a non-Corvane strategy resourceHandle"},
    {"Insert",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratInsertNode(l, r, "", 'I', "a", "b", "c", gBuffer);
     },
     "Could retrieve the insertion types for the node: resourceHandle was not properly initialized ",
     "Impossible to insert a node for a non-Corvane strategy resourceHandle"},
    {"Expanded",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratSetExpandedStateOfNode(l, r, "", 1);
     },
     "Could not set the expanded state of the node: resourceHandle was not properly initialized ",
     "Impossible to set the expanded state of a node for a non-dgcstrategy resourceHandle"},
    {"AllowedTypes",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratGetAllowedElementTypesForInsertion(l, r, "", gBuffer);
     },
     "Could retrieve the insertion types for the node: resourceHandle was not properly initialized ",
     "Impossible to remove a node for a non-Corvane strategy resourceHandle"},
    {"InfoOfRoot",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratGetInfoOfRoot(l, r, &gInfo);
     },
     "Could not retrieve the root info: resourceHandle was not properly initialized",
     "Impossible to retrieve info about the root node for a non-Corvane strategy resourceHandle"},
    {"InfoOfChild",
     [](Sarnith::Sarnith_TResourceMgr* l, Sarnith_TResource* r) {
         return SarnithCorvaneStratGetInfoOfChild(l, r, "", 0, &gInfo);
     },
     "Could not retrieve the child node info: resourceHandle was not properly initialized ",
     "Impossible to retrieve info about a child node for a non-Corvane strategy resourceHandle"},
};

class SarnithStrategyCorvaneExportFrameTest : public SarnithStrategyCorvaneExportTest,
                                              public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SarnithStrategyCorvaneExportFrameTest, RefusesMissingResourcesAndOtherKinds)
{
    EXPECT_EQ(GetParam().call(lib, nullptr), -1);
    EXPECT_TRUE(HasLine(GetParam().nullText, SARNITH_SEVERITY_ERROR));
    Sarnith_TResource* identity = SarnithIdentityNew(lib);
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(GetParam().call(lib, identity), -1);
    EXPECT_TRUE(HasLine(GetParam().wrongKindText, SARNITH_SEVERITY_ERROR));
    SarnithResourceClose(lib, identity);
}

INSTANTIATE_TEST_SUITE_P(Functions, SarnithStrategyCorvaneExportFrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(SarnithStrategyCorvaneExportTest, AnnotationBufferIsClearedEvenForAnInvalidResource)
{
    char buffer[8] = "garbage";
    EXPECT_EQ(SarnithCorvaneStratGetAnnotation(lib, nullptr, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
}

TEST_F(SarnithStrategyCorvaneExportTest, TreeEditingThroughTheExports)
{
    Sarnith_TResource* res = SarnithCorvaneStratNew(lib, "tree");
    ASSERT_NE(res, nullptr);
    char path[SARNITH_NAME_MAX];
    ASSERT_EQ(SarnithCorvaneStratInsertNode(lib, res, "", 'I', "process", "Cyan", "Cyan", path), 0);
    char newPath[SARNITH_NAME_MAX];
    EXPECT_EQ(
        SarnithCorvaneStratChangeValuesOfNode(lib, res, path, "process", "Cyan", "Cyan", "<A30>", newPath),
        0);
    EXPECT_STREQ(newPath, path);
    EXPECT_EQ(SarnithCorvaneStratInsertNode(lib, res, "", 'I', "process", "Cyan", "Cyan", path), -200);
    char types[SARNITH_NAME_MAX];
    EXPECT_EQ(SarnithCorvaneStratGetAllowedElementTypesForInsertion(lib, res, "", types), 0);
    EXPECT_STREQ(types, "I");
    EXPECT_EQ(SarnithCorvaneStratSetAnnotation(lib, res, "hello"), 0);
    char text[16];
    EXPECT_EQ(SarnithCorvaneStratGetAnnotation(lib, res, text, sizeof text), 0);
    EXPECT_STREQ(text, "hello");
    // A path that does not fit the caller's buffer is not cut: the edit has happened and says so.
    std::string longInk(300, 'k');
    EXPECT_EQ(SarnithCorvaneStratInsertNode(lib, res, "", 'I', "b", longInk.c_str(), "g", path), 0);
    EXPECT_STREQ(path, "");
    EXPECT_TRUE(HasLine("The node was changed, but its path ID does not fit the caller's buffer",
                        SARNITH_SEVERITY_WARNING));
    EXPECT_EQ(SarnithCorvaneStratDeleteInkNode(res, "b", longInk.c_str(), "g"), 0);
    EXPECT_EQ(SarnithCorvaneStratRemoveNode(lib, res, newPath), 0);
    SarnithResourceClose(lib, res);
}

TEST_F(SarnithStrategyCorvaneExportTest, ByParametersSkipsFailingIndexes)
{
    const char* books[] = {"process", "process"};
    const char* inks[] = {"Cyan", "Black"};
    const char letters[] = {'D', 'B'};
    const int numbers[] = {50, 40};
    const double minimums[] = {0.0, 0.05};
    const double maximums[] = {1.0, 0.95};
    Sarnith_TResource* res = SarnithCorvaneStratNewByParameters(lib, "p", 2, books, inks, inks, letters,
                                                                numbers, minimums, maximums);
    ASSERT_NE(res, nullptr);
    Contents contents;
    ASSERT_EQ(ReadContents(res, contents), 0);
    EXPECT_EQ(contents.curves, (std::vector<std::string>{"<D50>", "<B40>0.0500000|0.9500000"}));
    SarnithResourceClose(lib, res);
}

} // namespace
