// Velmora selection by context: catch-alls, nearest ruling and angle, invalid contexts.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <Sarnith/Exception.h>

#include "VelmoraTestSupport.h"
#include "velmora/VelmoraDTD.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;
using Sarnith::DGC_TVelmoraStrategy;

namespace {

std::string Leaf(const std::string& name)
{
    return "<dgc fileName=\"" + name + ".dgc\"/>";
}

std::string Node(const std::string& tag, const std::string& attributes, const std::string& content)
{
    return "<" + tag + " " + attributes + " isExpanded=\"true\">" + content + "</" + tag + ">";
}

const std::string Tree =
    "<colDgc isExpanded=\"true\">" +
    Node("ink", "inkBookName=\"process\" inkName=\"Cyan\"",
         Node("dotshape", "name=\"round\"",
              Node("screenRuling", "lpi=\"120\"", Leaf("r120")) +
                  Node("screenRuling", "lpi=\"150\"", Leaf("r150"))) +
             Node("dotshape", "name=\"Other Dotshapes\"", Leaf("otherdot"))) +
    Node("ink", "inkBookName=\"\" inkName=\"Plain\"", Leaf("plain")) +
    Node("ink", "inkBookName=\"designer\" inkName=\"Plain\"", Leaf("designer")) +
    Node("ink", "inkBookName=\"designer\" inkName=\"Spot\"",
         Node("screenAngle", "degrees=\"0\"", Leaf("a0")) +
             Node("screenAngle", "degrees=\"75\"", Leaf("a75"))) +
    Node("ink", "inkBookName=\"designer\" inkName=\"Lines\"",
         Node("ct_lw", "value=\"CT\"", Leaf("ct")) + Node("ct_lw", "value=\"LW\"", "<NONE/>")) +
    Node("ink", "inkBookName=\"\" inkName=\"Other Inks\"", Leaf("otherink")) + "</colDgc>";

std::string SelectionDocument(const std::string& tree)
{
    return "<?xml version=\"1.0\"?>\n" + Sarnith::VelmoraReadingDTD() + "<colDgc_xml version=\"1.0\"><administration><creationDate/>"
           "<modificationDate/><annotation/></administration>" +
           tree + "</colDgc_xml>";
}

struct SelectCase {
    const char* ink;
    const char* book;
    const char* dot;
    double lpi;
    double angle;
    int type;
    const char* expected; // the selected leaf's file, "NONE", or "" for no leaf
};

TEST(SarnithVelmoraSelection, WalksToTheLeaf)
{
    CurveRoot root;
    const std::string text = SelectionDocument(Tree);
    DGC_TVelmoraStrategy s(text.c_str(), root.Lib());
    ASSERT_NE(-1, s.GetStatus());
    const SelectCase cases[] = {
        {"cyan", "PROCESS", "ROUND", 133, 0, 1, "r120.dgc"}, // 13 against 17
        {"Cyan", "process", "round", 135, 0, 1, "r120.dgc"}, // tie: the first child
        {"Cyan", "process", "round", 140, 0, 1, "r150.dgc"},
        {"Cyan", "process", "square", 140, 0, 1, "otherdot.dgc"},
        {"Magenta", "process", "", 0, 0, 0, "otherink.dgc"},
        {"Plain", "", "", 0, 0, 0, "plain.dgc"},
        {"Spot", "", "X1", 0, 85, 1, "a75.dgc"},           // period 180: 10 against 95
        {"Spot", "designer", "round", 0, 85, 1, "a0.dgc"}, // period 90: 5 around the circle
        {"Spot", "designer", "ParEll35", 0, 85, 1, "a75.dgc"},
        {"Spot", "designer", "round", 0, -0.0000005, 1, "a0.dgc"},
        {"Spot", "designer", "round", 0, 50, 1, "a75.dgc"},
        {"Lines", "designer", "", 0, 0, SARNITH_CT, "ct.dgc"},
        {"Lines", "designer", "", 0, 0, SARNITH_LW, "NONE"},
    };
    for (const SelectCase& c : cases) {
        const auto* leaf = s.SearchNodeForContext(s.GetStrategyElement(),
                                                  Context(c.ink, c.book, c.dot, c.lpi, c.angle, c.type));
        std::string got = !leaf ? "" : DGC_TVelmoraStrategy::GetLeafFileName(leaf);
        if (leaf && got.empty())
            got = "NONE";
        EXPECT_EQ(c.expected, got) << c.ink << " " << c.book << " " << c.dot << " " << c.lpi << " "
                                   << c.angle;
    }
}

TEST(SarnithVelmoraSelection, InvalidContextsRaiseTheirCodes)
{
    CurveRoot root;
    const std::string text = SelectionDocument(Tree);
    DGC_TVelmoraStrategy s(text.c_str(), root.Lib());
    const SelectCase cases[] = {
        {"", "", "round", 100, 0, 1, "3"},
        {"Cyan", "process", "", 100, 0, 1, "4"},
        {"Cyan", "process", "round", 0, 0, 1, "2"},
        {"Spot", "designer", "", 0, 0, 1, "4"},
        {"Spot", "designer", "round", 0, -45, 1, "1"},
        {"Lines", "designer", "", 0, 0, 3, "5"},
    };
    for (const SelectCase& c : cases) {
        int code = 0;
        try {
            s.SearchForContext(Context(c.ink, c.book, c.dot, c.lpi, c.angle, c.type));
        } catch (const Sarnith::Exception& e) {
            code = e.code;
        }
        EXPECT_EQ(std::stoi(c.expected), code) << c.ink;
    }
    // A root holding a leaf selects it for any context.
    const std::string leafOnly = SelectionDocument("<colDgc isExpanded=\"true\"><NONE/></colDgc>");
    DGC_TVelmoraStrategy plain(leafOnly.c_str(), root.Lib());
    EXPECT_NE(nullptr, plain.SearchForContext(Sarnith::Sarnith_TContext()));
}

TEST(SarnithVelmoraSelection, ResourcesOfLeaves)
{
    CurveRoot root;
    root.WriteDgc("plain.dgc", 30);
    const std::string text = SelectionDocument(Tree);
    DGC_TVelmoraStrategy s(text.c_str(), root.Lib());
    EXPECT_EQ(-52, s.GetStatus());
    Sarnith::Sarnith_TResource* plain = s.SearchForContext(Context("Plain", "", "", 0, 0, 0));
    ASSERT_NE(nullptr, plain);
    EXPECT_DOUBLE_EQ(50 - 30 * 2500 / 10000.0, plain->GetCompensationValue(50, Sarnith::Sarnith_TContext()));
    EXPECT_EQ(nullptr, s.SearchForContext(Context("Magenta", "", "", 0, 0, 0)));
    Sarnith::Sarnith_TResource* none = s.SearchForContext(Context("Lines", "designer", "", 0, 0, SARNITH_LW));
    ASSERT_NE(nullptr, none);
    EXPECT_EQ("", none->GetName());
    char name[SARNITH_NAME_MAX];
    EXPECT_EQ(0, s.GetCompensationName(name, Context("Plain", "", "", 0, 0, 0)));
    EXPECT_STREQ("plain.dgc", name);
    s.GetCompensationName(name, Context("Magenta", "", "", 0, 0, 0));
    EXPECT_STREQ("otherink.dgc", name);
    EXPECT_EQ(0, s.GetCompensationName(name, Context("Lines", "designer", "", 0, 0, SARNITH_LW)));
    EXPECT_STREQ("<none>", name);
}

} // namespace
