// Node editing by path ID: insertion order, value changes, removal, information, annotation.
#include <cstdlib>
#include <cstring>

#include <Sarnith/SarnithCorvaneStrat.h>

#include "StrategyTestSupport.h"
#include "strategy/CorvanePathId.h"
#include "strategy/CorvaneStrategy.h"
#include "strategy/XMLStrategyBase.h"

using namespace StrategyTest;
using Sarnith::CorvaneNodeTexts;
using Sarnith::DGC_TCorvaneStrategy;
using Sarnith::MakeInkPathId;

namespace {

class SarnithStrategyCorvaneEditingTest : public StrategyFixture {
protected:
    void SetUp() override
    {
        StrategyFixture::SetUp();
        if (SarnithCorvaneStratGetName("D", 50, 0, 1, nullptr) == -900)
            GTEST_SKIP() << "press curves are not part of this build";
        strategy = std::make_unique<DGC_TCorvaneStrategy>(lib);
    }

    // The strategy goes before the handle ends the XML library.
    void TearDown() override
    {
        strategy.reset();
        StrategyFixture::TearDown();
    }

    int Insert(const std::string& book, const std::string& ink, std::string* path = nullptr)
    {
        std::string made;
        int result = strategy->InsertNode("", "I", book, ink, ink, made);
        if (path)
            *path = made;
        return result;
    }

    // "book/ink" of every child of the root in order.
    std::vector<std::string> Order()
    {
        std::vector<std::string> order;
        CorvaneNodeTexts root;
        strategy->GetRootTexts(root);
        for (int i = 0; i < root.childCount; ++i) {
            CorvaneNodeTexts child;
            strategy->GetChildTexts("", i, child);
            order.push_back(child.inkBook + "/" + child.ink);
        }
        return order;
    }

    std::string Written()
    {
        char* buffer = nullptr;
        int length = strategy->WriteByteStream(&buffer);
        std::string text(buffer, static_cast<size_t>(length));
        std::free(buffer);
        return text;
    }

    // The document passes the library's own document type, checked by an outside tool.
    void ExpectValid(const std::string& label)
    {
        Write("check.corvx", Written());
        std::string lint;
        EXPECT_TRUE(XmlLintValid({Path("check.corvx")}, &lint)) << label << ": " << lint;
    }

    std::unique_ptr<DGC_TCorvaneStrategy> strategy;
};

TEST_F(SarnithStrategyCorvaneEditingTest, FirstInsertionCreatesTheNodeAndTheFallback)
{
    std::string path;
    ASSERT_EQ(Insert("process", "Cyan", &path), 0);
    EXPECT_EQ(path, std::string("<I\x0Bprocess\x0B") + "Cyan\x0B" + "Cyan>");
    EXPECT_EQ(Order(), (std::vector<std::string>{"process/Cyan", "/Other Inks"}));
    CorvaneNodeTexts child;
    ASSERT_EQ(strategy->GetChildTexts("", 0, child), 0);
    EXPECT_EQ(child.curveName, "<none>");
    EXPECT_TRUE(child.curveLoaded);
    ExpectValid("first insertion");
}

struct OrderCase {
    std::vector<std::pair<std::string, std::string>> inserts;
    std::vector<std::string> expected;
};

class SarnithStrategyInsertionOrderTest : public SarnithStrategyCorvaneEditingTest,
                                          public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SarnithStrategyInsertionOrderTest, PlacesNodesInInkOrder)
{
    for (const auto& insert : GetParam().inserts)
        ASSERT_EQ(Insert(insert.first, insert.second), 0) << insert.second;
    EXPECT_EQ(Order(), GetParam().expected);
}

const OrderCase kOrderCases[] = {
    {{{"process", "Yellow"},
      {"designer", "Zinc"},
      {"pms1000c", "Red 032"},
      {"process", "Cyan"},
      {"designer", "Apricot"},
      {"process", "Magenta"},
      {"pms1000c", "Blue 072"}},
     {"process/Cyan", "process/Magenta", "process/Yellow", "pms1000c/Blue 072", "pms1000c/Red 032",
      "designer/Apricot", "designer/Zinc", "/Other Inks"}},
    {{{"designer", "b"}, {"process", "magenta"}, {"pms1000c", "a"}, {"process", "cyan"}},
     {"process/cyan", "process/magenta", "pms1000c/a", "designer/b", "/Other Inks"}},
    {{{"process", "Black"}, {"process", "Cyan"}, {"process", "Yellow"}},
     {"process/Cyan", "process/Yellow", "process/Black", "/Other Inks"}},
    {{{"zeta", "x"}, {"alpha", "y"}, {"process", "Cyan"}},
     {"process/Cyan", "alpha/y", "zeta/x", "/Other Inks"}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, SarnithStrategyInsertionOrderTest, ::testing::ValuesIn(kOrderCases));

TEST_F(SarnithStrategyCorvaneEditingTest, DuplicateInsertionIsRefused)
{
    ASSERT_EQ(Insert("process", "Cyan"), 0);
    std::string before = Written();
    std::string path;
    EXPECT_EQ(strategy->InsertNode("", "I", "PROCESS", "cyan", "CYAN", path), -200);
    EXPECT_TRUE(HasLine("No insertion of duplicate node allowed", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(strategy->InsertNode("", "X", "process", "Cyan", "Cyan", path), -1);
    EXPECT_EQ(Written(), before);
}

TEST_F(SarnithStrategyCorvaneEditingTest, EmptyValuesInsertAnUndefinedInk)
{
    std::string path;
    ASSERT_EQ(strategy->InsertNode("", "I", "", "", "", path), 0);
    EXPECT_EQ(path, MakeInkPathId("", "undefined", "undefined"));
}

TEST_F(SarnithStrategyCorvaneEditingTest, InsertingBesideAnInkCopiesItsCurve)
{
    std::string cyan;
    ASSERT_EQ(Insert("process", "Cyan", &cyan), 0);
    std::string path;
    ASSERT_EQ(strategy->ChangeValuesOfNode(cyan, "process", "Cyan", "Cyan", "<A40>", path), 0);
    std::string copy;
    ASSERT_EQ(strategy->InsertNode(cyan, "I", "process", "Magenta", "Magenta", copy), 0);
    CorvaneNodeTexts magenta;
    ASSERT_EQ(strategy->GetChildTexts("", 1, magenta), 0);
    EXPECT_EQ(magenta.ink, "Magenta");
    EXPECT_EQ(magenta.curveName, "<A40>");
    // Below an ink node no ink node may hang.
    EXPECT_EQ(strategy->InsertNode(cyan, "X", "process", "Black", "Black", copy), -1);
    ExpectValid("copy beside an ink");
}

TEST_F(SarnithStrategyCorvaneEditingTest, UnresolvedPathsAreLogged)
{
    std::string path;
    std::string bad = MakeInkPathId("process", "Nothing", "Nothing");
    EXPECT_EQ(strategy->InsertNode(bad, "I", "a", "b", "c", path), -1);
    EXPECT_TRUE(HasLine("No matching node found for path ID: \"" + bad + "\"", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(strategy->ChangeValuesOfNode(bad, "a", "b", "c", "", path), -1);
    EXPECT_EQ(strategy->RemoveNode(bad), -1);
    EXPECT_EQ(strategy->SetExpandedStateOfNode(bad, 0), -1);
    StrategyNodeInfo info;
    EXPECT_EQ(strategy->GetInfoOfChild(bad, 0, &info), -1);
}

// The debug listing of the strategy is one debug message of the library log and prints nothing.
TEST_F(SarnithStrategyCorvaneEditingTest, DumpIsADebugMessage)
{
    std::string cyan;
    ASSERT_EQ(Insert("process", "Cyan", &cyan), 0);
    const int previous = SarnithSetLogLevel(lib, 4);
    CapturedLog().clear();
    testing::internal::CaptureStdout();
    Sarnith::TXMLStrategyBase::DumpNode(strategy->GetStrategyElement());
    const std::string printed = testing::internal::GetCapturedStdout();
    SarnithSetLogLevel(lib, previous);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(CapturedLog().size(), 1u);
    EXPECT_EQ(CapturedLog()[0].severity, SARNITH_SEVERITY_INFO);
    const std::string& dump = CapturedLog()[0].text;
    EXPECT_EQ(dump.rfind("\n<", 0), 0u) << dump;
    EXPECT_NE(dump.find("\n inkName=\"Cyan\" "), std::string::npos) << dump;
    CapturedLog().clear();
    Sarnith::TXMLStrategyBase::DumpNode(strategy->GetStrategyElement());
    EXPECT_TRUE(CapturedLog().empty()) << "below the debug level nothing is made";
}

struct CurveNameCase {
    const char* name;
    int result;
    const char* element; // the curve element afterwards
    const char* canonical;
};

class SarnithStrategyChangeCurveTest : public SarnithStrategyCorvaneEditingTest,
                                       public ::testing::WithParamInterface<CurveNameCase> {};

TEST_P(SarnithStrategyChangeCurveTest, SetsTheCurveElementFromTheName)
{
    std::string cyan;
    ASSERT_EQ(Insert("process", "Cyan", &cyan), 0);
    std::string path;
    ASSERT_EQ(strategy->ChangeValuesOfNode(cyan, "process", "Cyan", "Cyan", "<B30>", path), 0);
    EXPECT_EQ(strategy->ChangeValuesOfNode(cyan, "process", "Cyan", "Cyan", GetParam().name, path),
              GetParam().result);
    CorvaneNodeTexts texts;
    ASSERT_EQ(strategy->GetChildTexts("", 0, texts), 0);
    auto* node = Sarnith::TXMLStrategyBase::GetFirstChildElement(strategy->GetStrategyElement());
    auto* curve = Sarnith::TXMLStrategyBase::GetFirstChildElement(node);
    EXPECT_EQ(StrategyTest::Narrow(curve->getTagName()), GetParam().element);
    EXPECT_EQ(texts.curveName, GetParam().canonical);
    if (GetParam().result < 0) {
        EXPECT_TRUE(HasLine("Invalid Corvane curve attributes", SARNITH_SEVERITY_ERROR));
    }
    ExpectValid(GetParam().name);
}

const CurveNameCase kCurveNameCases[] = {
    {"<D50>0.05|0.95", 0, "CVCurve", "<D50>0.0500000|0.9500000"},
    {"<D50>", 0, "CVCurve", "<D50>"},
    {"<D50>0.05|0.95|0.01|5|1.0|0", 0, "CVCurveAdv", "<D50>0.0500000|0.9500000|0.0100000|5|1.0000000|0"},
    {"<none>", 0, "NONE", "<none>"},
    {"", 0, "NONE", "<none>"},
    {"D50", -1, "CVCurve", "<B30>"},
    {"<D10>", -4, "CVCurve", "<B30>"},
};

INSTANTIATE_TEST_SUITE_P(Names, SarnithStrategyChangeCurveTest, ::testing::ValuesIn(kCurveNameCases));

TEST_F(SarnithStrategyCorvaneEditingTest, ChangingValuesMovesTheNodeOrRefusesAnotherNodesValues)
{
    std::string cyan, magenta, path;
    ASSERT_EQ(Insert("process", "Cyan", &cyan), 0);
    ASSERT_EQ(Insert("process", "Magenta", &magenta), 0);
    std::string before = Written();
    EXPECT_EQ(strategy->ChangeValuesOfNode(magenta, "process", "Cyan", "Cyan", "", path), -200);
    EXPECT_TRUE(HasLine("A node with these values already exists", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(Written(), before);
    ASSERT_EQ(strategy->ChangeValuesOfNode(cyan, "pms1000c", "Red 032", "Red", "<C40>", path), 0);
    EXPECT_EQ(path, MakeInkPathId("pms1000c", "Red 032", "Red"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"process/Magenta", "pms1000c/Red 032", "/Other Inks"}));
    ExpectValid("moved");
}

TEST_F(SarnithStrategyCorvaneEditingTest, RootTakesNoPressCurve)
{
    std::string path;
    // A new strategy holds no curve element at all.
    EXPECT_EQ(strategy->ChangeValuesOfNode("", "", "", "", "<D50>", path), -1);
    EXPECT_TRUE(HasLine("Corrupt strategy tree structure"));
    std::string bytes = CorvaneDocument("<NONE/>");
    DGC_TCorvaneStrategy holding(bytes.c_str(), lib);
    EXPECT_EQ(holding.ChangeValuesOfNode("", "", "", "", "<D50>", path), -1);
    EXPECT_TRUE(HasLine("Only ink nodes can have Corvane curves", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(holding.ChangeValuesOfNode("", "", "", "", "<none>", path), 0);
}

TEST_F(SarnithStrategyCorvaneEditingTest, RemovalCodes)
{
    std::string cyan, magenta;
    ASSERT_EQ(Insert("process", "Cyan", &cyan), 0);
    ASSERT_EQ(Insert("process", "Magenta", &magenta), 0);
    std::string other = MakeInkPathId("", "Other Inks", "Other Inks");
    EXPECT_EQ(strategy->RemoveNode(other), -204);
    EXPECT_EQ(strategy->RemoveNode(""), -1);
    EXPECT_TRUE(HasLine("The root node cannot be removed", SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(strategy->RemoveNode(magenta), 0);
    EXPECT_EQ(strategy->RemoveNode(cyan), 0);
    // The last ink holding a press curve: the strategy element cannot take the curve, so the
    // removal is refused and nothing changes.
    std::string path;
    ASSERT_EQ(strategy->ChangeValuesOfNode(other, "", "Other Inks", "Other Inks", "<D50>", path), 0);
    const std::string before = Written();
    strategy->SetChanged(0);
    EXPECT_EQ(strategy->RemoveNode(other), -1);
    EXPECT_TRUE(HasLine("The last ink node holds a press curve that the strategy cannot hold without it: "
                        "the node is not removed",
                        SARNITH_SEVERITY_ERROR));
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(strategy->IsChanged(), 0);
    // Holding no correction, the last ink goes and the strategy holds no correction.
    ASSERT_EQ(strategy->ChangeValuesOfNode(other, "", "Other Inks", "Other Inks", "<none>", path), 0);
    EXPECT_EQ(strategy->RemoveNode(other), 0);
    CorvaneNodeTexts root;
    ASSERT_EQ(strategy->GetRootTexts(root), 0);
    EXPECT_EQ(root.childCount, 0);
    EXPECT_EQ(root.curveName, "<none>");
    ExpectValid("after removing the last ink");
    // And inserting after it is valid too.
    ASSERT_EQ(Insert("process", "Cyan"), 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"process/Cyan", "/Other Inks"}));
    ExpectValid("insertion after removing the last ink");
}

TEST_F(SarnithStrategyCorvaneEditingTest, NodeInformation)
{
    std::string cyan;
    ASSERT_EQ(Insert("process", "Cyan", &cyan), 0);
    ASSERT_EQ(strategy->SetExpandedStateOfNode(cyan, 0), 0);
    StrategyNodeInfo info;
    ASSERT_EQ(strategy->GetInfoOfRoot(&info), 0);
    EXPECT_EQ(info.elementType, 'T');
    EXPECT_STREQ(info.pathID, "");
    EXPECT_EQ(info.childCount, 2);
    EXPECT_STREQ(info.curveName, "");
    EXPECT_STREQ(info.expanded, "true");
    EXPECT_STREQ(info.curveLoaded, "false");
    ASSERT_EQ(strategy->GetInfoOfChild("", 0, &info), 0);
    EXPECT_EQ(info.elementType, 'I');
    EXPECT_EQ(std::string(info.pathID), cyan);
    EXPECT_STREQ(info.value1, "process");
    EXPECT_STREQ(info.value2, "Cyan");
    EXPECT_STREQ(info.value3, "Cyan");
    EXPECT_STREQ(info.curveName, "<none>");
    EXPECT_STREQ(info.expanded, "false");
    EXPECT_STREQ(info.curveLoaded, "true");
    EXPECT_EQ(info.childCount, 0);
    EXPECT_EQ(strategy->GetInfoOfChild("", 2, &info), -1);
    EXPECT_EQ(strategy->GetInfoOfChild("", -1, &info), -1);
    EXPECT_EQ(strategy->GetAllowedElementTypesForInsertion(cyan), "I");
}

TEST_F(SarnithStrategyCorvaneEditingTest, TextsLongerThanTheRecordAreRefusedNotCut)
{
    std::string longInk(300, 'x');
    std::string path;
    ASSERT_EQ(strategy->InsertNode("", "I", "book", longInk, "g", path), 0);
    StrategyNodeInfo info;
    EXPECT_EQ(strategy->GetInfoOfChild("", 0, &info), -1);
    CorvaneNodeTexts texts;
    ASSERT_EQ(strategy->GetChildTexts("", 0, texts), 0);
    EXPECT_EQ(texts.ink, longInk);
    ExpectValid("long ink name");
}

TEST_F(SarnithStrategyCorvaneEditingTest, PathWithGreaterThanInAValueResolves)
{
    std::string path;
    ASSERT_EQ(strategy->InsertNode("", "I", "book", "A>B", "A>B", path), 0);
    EXPECT_EQ(strategy->SetExpandedStateOfNode(path, 0), 0);
    CorvaneNodeTexts texts;
    ASSERT_EQ(strategy->GetChildTexts("", 0, texts), 0);
    EXPECT_EQ(texts.ink, "A>B");
    EXPECT_FALSE(texts.expanded);
}

struct AnnotationCase {
    size_t length;
    int result;
};

class SarnithStrategyAnnotationLimitTest : public SarnithStrategyCorvaneEditingTest,
                                           public ::testing::WithParamInterface<AnnotationCase> {};

TEST_P(SarnithStrategyAnnotationLimitTest, AcceptsUpTo255Bytes)
{
    std::string text(GetParam().length, 'a');
    EXPECT_EQ(strategy->SetAnnotation(text), GetParam().result);
    EXPECT_EQ(HasLine("Unable to set the annotation text (too long)"), GetParam().result != 0);
    char buffer[512];
    ASSERT_EQ(strategy->GetAnnotation(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), GetParam().result == 0 ? text : std::string());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SarnithStrategyAnnotationLimitTest,
                         ::testing::Values(AnnotationCase{0, 0}, AnnotationCase{1, 0}, AnnotationCase{255, 0},
                                           AnnotationCase{256, -1}, AnnotationCase{1000, -1}));

TEST_F(SarnithStrategyCorvaneEditingTest, AnnotationBuffersAreBoundedByTheirSize)
{
    ASSERT_EQ(strategy->SetAnnotation("h\xC3\xA9llo"), 0);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    ASSERT_EQ(strategy->GetAnnotation(buffer, 3), 0);
    // Cut at a character boundary within the size, never overrun.
    EXPECT_STREQ(buffer, "h");
    EXPECT_EQ(buffer[3], 'x');
    std::string bytes = CorvaneDocument("<NONE/>");
    bytes.replace(bytes.find("<annotation>note</annotation>"), 29, "<annotation/>");
    DGC_TCorvaneStrategy empty(bytes.c_str(), lib);
    ASSERT_EQ(empty.GetStatus(), 0);
    EXPECT_EQ(empty.GetAnnotation(buffer, 0), 1);
    EXPECT_EQ(empty.GetAnnotation(buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(empty.SetAnnotation("now"), 0);
    EXPECT_EQ(empty.GetAnnotationText(), "now");
}

} // namespace
