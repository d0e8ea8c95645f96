// Velmora editing: result codes, catch-all nodes, levels, node information, annotation.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTestSupport.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;
using Sarnith::DGC_TVelmoraStrategy;

namespace {

// A root with the inks Cyan and "Other Inks"; below Cyan the dot shapes round and
// "Other Dotshapes"; below round the rulings 100 and 150.
struct SarnithVelmoraEdit : ::testing::Test {
    CurveRoot root;
    DGC_TVelmoraStrategy s{root.Lib()};
    std::string out;
    const std::string cyan = Ink("process", "Cyan");
    const std::string round = cyan + "<D\vround>";
    void SetUp() override
    {
        ASSERT_EQ(0, s.InsertNode("", 'I', "process", "Cyan", "", out, root.Lib()));
        ASSERT_EQ(0, s.InsertNode(cyan, 'D', "round", "", "", out, root.Lib()));
        ASSERT_EQ(0, s.InsertNode(round, 'L', "100", "", "", out, root.Lib()));
        ASSERT_EQ(0, s.InsertNode(round + "<L\v100>", 'L', "150", "", "", out, root.Lib()));
        ASSERT_EQ(0, s.InsertNode(round + "<L\v100>", 'A', "15", "", "", out, root.Lib()));
    }
};

struct CodeCase {
    const char* what;
    int expected;
};

TEST_F(SarnithVelmoraEdit, ResultCodes)
{
    LogCapture log;
    const std::string ruling = round + "<L\v100>";
    const std::string angle = ruling + "<A\v15>";
    struct Edit {
        std::string path;
        char type;
        const char* v1;
        const char* v2;
        int expected;
    } inserts[] = {
        {"", 'I', "PROCESS", "cyan", -200},
        {cyan, 'D', "ROUND", "", -201},
        {ruling, 'L', "150.00001", "", -202},
        {angle, 'A', "15", "", -203},
        {angle, 'C', "ct", "", -1},
        {angle, 'C', "XY", "", -1},
        {"<I\v\vnobody>", 'I', "", "x", -1},
        {cyan, 'I', "process", "Magenta", 0},
        {angle, 'X', "", "", -1},
    };
    for (const Edit& e : inserts)
        EXPECT_EQ(e.expected, s.InsertNode(e.path, e.type, e.v1, e.v2, "", out, root.Lib()))
            << e.path << e.type;
    EXPECT_TRUE(log.Contains("No insertion of 'C'allowed with value\"XY\""));
    EXPECT_TRUE(log.Contains("No matching node found for path ID: \"<I\v\vnobody>\""));

    EXPECT_EQ(-204, s.RemoveNode(Ink("", "Other Inks"), root.Lib()));
    EXPECT_EQ(-205, s.RemoveNode(cyan + "<D\vOther Dotshapes>", root.Lib()));
    EXPECT_EQ(-1, s.RemoveNode("", root.Lib()));
    EXPECT_TRUE(log.Contains("The root node cannot be removed"));
    EXPECT_EQ(-200, s.SetDGCNode(Ink("process", "Magenta"), "process", "CYAN", "", "a.dgc", out, root.Lib()));
    EXPECT_TRUE(log.Contains("A node with these values already exists"));
    EXPECT_EQ(-201, s.SetDGCNode(cyan + "<D\vOther Dotshapes>", "round", "", "", "a.dgc", out, root.Lib()));
}

TEST_F(SarnithVelmoraEdit, LevelsAndCatchAlls)
{
    StrategyNodeInfo info{};
    ASSERT_EQ(0, s.GetInfoOfRoot(&info));
    EXPECT_EQ('T', info.elementType);
    EXPECT_EQ(2, info.childCount); // Cyan and "Other Inks"
    ASSERT_EQ(0, s.GetInfoOfChild("", 0, &info));
    EXPECT_STREQ("process", info.value1);
    EXPECT_STREQ("Cyan", info.value2);
    EXPECT_EQ(cyan, info.pathID);
    ASSERT_EQ(0, s.GetInfoOfChild("", 1, &info));
    EXPECT_STREQ("Other Inks", info.value2);
    EXPECT_STREQ("<none>", info.curveName);
    StrategyNodeInfo untouched = info;
    EXPECT_EQ(-1, s.GetInfoOfChild("", 2, &info));
    EXPECT_EQ(0, std::memcmp(&untouched, &info, sizeof info));

    // A ct_lw level with CT and LW; removing one node dissolves it.
    const std::string angle = round + "<L\v100><A\v15>";
    ASSERT_EQ(0, s.InsertNode(angle, 'C', "CT", "", "", out, root.Lib()));
    EXPECT_EQ(angle + "<C\vCT>", out);
    EXPECT_EQ(4, s.GetCurveNodeType(angle + "<C\vLW>"));
    EXPECT_EQ(0, s.GetCurveNodeType(angle));
    EXPECT_EQ(0, s.SetDGCNode(angle + "<C\vLW>", "LW", "", "", "<none>", out, root.Lib()));
    EXPECT_EQ(0, s.RemoveNode(angle + "<C\vCT>", root.Lib()));
    EXPECT_EQ(4, s.GetCurveNodeType(angle));

    // The only child of a level goes away and its content moves up.
    ASSERT_EQ(0, s.RemoveNode(round + "<L\v150>", root.Lib()));
    ASSERT_EQ(0, s.RemoveNode(round + "<L\v100>", root.Lib()));
    EXPECT_EQ(4, s.GetCurveNodeType(round + "<A\v15>"));

    EXPECT_EQ(0, s.SetExpandedStateOfNode(round, 0));
    EXPECT_EQ(-1, s.SetExpandedStateOfNode("<I\v\vnobody>", 1));
}

TEST_F(SarnithVelmoraEdit, ChangingTheRootKeepsItsChildren)
{
    std::string untouched = "unchanged";
    EXPECT_EQ(0, s.ChangeValuesOfNode("", "", "", "", "dgc", {"a.dgc"}, untouched, root.Lib()));
    EXPECT_EQ("unchanged", untouched);
    EXPECT_EQ(0, s.GetCurveNodeType(""));
}

// The numbers an edit writes hold one number each, as a file must hold them to be read: a ruling
// or angle key or a press-curve value that holds anything else is refused with -1 naming it, and
// the tree stays as it was; what the edits take is written and read back.
TEST_F(SarnithVelmoraEdit, NumbersAreTakenAsFilesHoldThem)
{
    const auto written = [this] {
        char* bytes = nullptr;
        const int size = s.WriteByteStream(&bytes);
        std::string text(bytes ? bytes : "", size > 0 ? size_t(size) : 0);
        std::free(bytes);
        return text;
    };
    const std::string ruling = round + "<L\v100>";
    const std::string angle = ruling + "<A\v15>";
    const auto insert = [&](const std::string& path, char type, const char* value) {
        return [=, this]() { return s.InsertNode(path, type, value, "", "", out, root.Lib()); };
    };
    const auto change = [&](const std::string& path, const char* value) {
        return [=, this]() { return s.ChangeValuesOfNode(path, value, "", "", "dgc", {"a.dgc"}, out, root.Lib()); };
    };
    const auto curve = [&](std::vector<std::string> values) {
        return [=, this]() { return s.ChangeValuesOfNode(angle, "15", "", "", "CVCurve", values, out, root.Lib()); };
    };
    struct Edit {
        const char* name;
        std::function<int()> edit;
        int expected;
        const char* logged;
    } edits[] = {
        {"ruling with a decimal comma", insert(round, 'L', "133,3"), -1,
         "A node of element type: \"screenRuling\" cannot take the value \"133,3\" for lpi: not one finite number"},
        {"ruling NaN", insert(round, 'L', "NaN"), -1, "\"NaN\" for lpi"},
        {"ruling 1e400", insert(round, 'L', "1e400"), -1, "\"1e400\" for lpi"},
        {"angle with junk", insert(ruling, 'A', "45abc"), -1,
         "A node of element type: \"screenAngle\" cannot take the value \"45abc\" for degrees"},
        {"changed ruling with a decimal comma", change(round + "<L\v150>", "150,5"), -1, "\"150,5\" for lpi"},
        {"changed angle inf", change(angle, "inf"), -1, "\"inf\" for degrees"},
        {"minimum with a decimal comma", curve({"D", "50", "0,05", "0.97"}), -1,
         "A node of element type: \"CVCurve\" cannot take the value \"0,05\" for minimum: not one finite number"},
        {"midpoint with a fraction", curve({"D", "50.5", "0.05", "0.97"}), -1,
         "\"50.5\" for midpoint: not one whole number"},
        {"maximum with junk", curve({"D", "50", "0.05", "0.97x"}), -1, "\"0.97x\" for maximum"},
        {"keep0 infinite", curve({"D", "50", "0.05", "0.97", "inf", "0", "1", "0"}), -1, "\"inf\" for keep0"},
        {"highlight shape with a fraction", curve({"D", "50", "0.05", "0.97", "0", "1.5", "1", "0"}), -1,
         "\"1.5\" for shapeHL"},
        // What is taken.
        {"ruling", insert(round, 'L', "133"), 0, nullptr},
        {"angle with an exponent", insert(ruling, 'A', "4.5e1"), 0, nullptr},
        {"press curve", curve({"D", "50", "0.05", "0.97"}), 0, nullptr},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        LogCapture log;
        const std::string before = written();
        EXPECT_EQ(e.expected, e.edit());
        if (e.logged) {
            EXPECT_TRUE(log.Contains(e.logged)) << (log.Lines().empty() ? "" : log.Lines().front());
            EXPECT_EQ(before, written());
        }
    }
    const std::string text = written();
    const DGC_TVelmoraStrategy again(text.c_str(), root.Lib());
    EXPECT_EQ(0, again.GetStatus());
    EXPECT_EQ(1u, again.CVCurveResources().count("<D50>0.05|0.97"));
}

TEST(SarnithVelmoraEditing, Annotation)
{
    CurveRoot root;
    DGC_TVelmoraStrategy s(root.Lib());
    char buffer[256] = "x";
    EXPECT_EQ(1, s.GetAnnotation(buffer, 0));
    EXPECT_STREQ("x", buffer);
    EXPECT_EQ(0, s.SetAnnotation(std::string(255, 'a').c_str()));
    EXPECT_EQ(0, s.GetAnnotation(buffer, sizeof buffer));
    EXPECT_EQ(std::string(255, 'a'), buffer);
    char small[8];
    EXPECT_EQ(0, s.GetAnnotation(small, sizeof small));
    EXPECT_EQ(std::string(7, 'a'), small);
    DGC_TVelmoraStrategy fresh(root.Lib());
    EXPECT_EQ(-1, fresh.SetAnnotation(std::string(256, 'a').c_str()));
    EXPECT_EQ(1, fresh.IsChanged());
}

} // namespace
