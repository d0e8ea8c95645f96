// Velmora tree operations: sibling order, path IDs, made-up values, allowed types, curve leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VelmoraTestSupport.h"
#include "XmlDom.h"
#include "velmora/VelmoraDom.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;
using Sarnith::DGC_TVelmoraStrategy;
using Element = xercesc::DOMElement;

namespace {

// The key texts of the root's children in document order ("book/name" for inks).
std::vector<std::string> Keys(const Element* parent)
{
    std::vector<std::string> keys;
    for (Element* c = Sarnith::TXMLStrategyBase::GetFirstChildElement(parent); c;
         c = Sarnith::TXMLStrategyBase::GetNextSiblingElement(c)) {
        std::string tag = Sarnith::velmora::TagName(c);
        if (tag == "ink")
            keys.push_back(Sarnith::GetAttribute(c, "inkBookName") + "/" +
                           Sarnith::GetAttribute(c, "inkName"));
        else if (tag == "dotshape")
            keys.push_back(Sarnith::GetAttribute(c, "name"));
        else if (tag == "screenRuling")
            keys.push_back(Sarnith::GetAttribute(c, "lpi"));
        else if (tag == "screenAngle")
            keys.push_back(Sarnith::GetAttribute(c, "degrees"));
        else
            keys.push_back(tag);
    }
    return keys;
}

TEST(SarnithVelmoraTree, InkSiblingOrder)
{
    CurveRoot root;
    DGC_TVelmoraStrategy s(root.Lib());
    std::string out;
    const std::pair<const char*, const char*> inks[] = {
        {"designer", "Spot"}, {"", "Plain"},   {"process", "Black"}, {"pms1000c", "185"},
        {"process", "Cyan"},  {"acme", "Red"}, {"process", "Green"}};
    for (const auto& ink : inks)
        ASSERT_EQ(0, s.InsertNode("", 'I', ink.first, ink.second, "", out, root.Lib())) << ink.second;
    const std::vector<std::string> expected = {"process/Cyan", "process/Green", "process/Black",
                                               "pms1000c/185", "designer/Spot", "acme/Red",
                                               "/Other Inks",  "/Plain"};
    EXPECT_EQ(expected, Keys(s.GetStrategyElement()));
}

TEST(SarnithVelmoraTree, DotshapeRulingAndAngleOrder)
{
    CurveRoot root;
    DGC_TVelmoraStrategy s(root.Lib());
    std::string out;
    for (const char* dot : {"undefined", "Other Dotshapes", "round", "Ellipse"})
        s.InsertNode("", 'D', dot, "", "", out, root.Lib());
    EXPECT_EQ((std::vector<std::string>{"Ellipse", "round", "Other Dotshapes", "undefined"}),
              Keys(s.GetStrategyElement()));

    DGC_TVelmoraStrategy r(root.Lib());
    for (const char* lpi : {"150", "133", "65"})
        ASSERT_EQ(0, r.InsertNode("", 'L', lpi, "", "", out, root.Lib()));
    EXPECT_EQ(-202, r.InsertNode("", 'L', "133.00001", "", "", out, root.Lib()));
    EXPECT_EQ((std::vector<std::string>{"65", "133", "150"}), Keys(r.GetStrategyElement()));
    EXPECT_EQ(0, DGC_TVelmoraStrategy::CompareScreenRulingNodes(
                     Sarnith::velmora::ChildElementAt(r.GetStrategyElement(), 1),
                     r.FindNodeByPath("<L\v133.00001>")));
}

TEST(SarnithVelmoraTree, PathIDsWithAngleBrackets)
{
    CurveRoot root;
    DGC_TVelmoraStrategy s(root.Lib());
    std::string inkPath;
    ASSERT_EQ(0, s.InsertNode("", 'I', "", "a>b", "", inkPath, root.Lib()));
    EXPECT_EQ(Ink("", "a>b"), inkPath);
    std::string dotPath;
    ASSERT_EQ(0, s.InsertNode(inkPath, 'D', "x>y", "", "", dotPath, root.Lib()));
    EXPECT_EQ(Ink("", "a>b") + "<D\vx>y>", dotPath);
    const Element* dot = s.FindNodeByPath(dotPath);
    ASSERT_NE(nullptr, dot);
    EXPECT_EQ("x>y", Sarnith::GetAttribute(dot, "name"));
    EXPECT_EQ(dotPath, s.GetPathID(dot));
    const Element* ink = s.FindNodeByPath(Ink("", "A>B"));
    ASSERT_NE(nullptr, ink);
    EXPECT_EQ("a>b", Sarnith::GetAttribute(ink, "inkName"));

    struct Case {
        std::string path;
        bool root;
        bool found;
    } cases[] = {{"", true, true},         {"no segment", true, true},
                 {"<D\vx>", false, false}, {"<I\v\vnothing>", false, false},
                 {"<>", false, false},     {Ink("", "Other Inks"), false, true}};
    for (const Case& c : cases) {
        const Element* node = s.FindNodeByPath(c.path);
        EXPECT_EQ(c.found, node != nullptr) << c.path;
        EXPECT_EQ(c.root, node == s.GetStrategyElement()) << c.path;
    }
}

struct MadeUpCase {
    char letter;
    const char* lastValue; // null: no siblings
    const char* expected;
};

TEST(SarnithVelmoraTree, MadeUpValuesLocale)
{
    CurveRoot root;
    const MadeUpCase cases[] = {
        {'L', nullptr, "100"}, {'L', "100", "110"},   {'L', "133", "150"},         {'L', "175", "176"},
        {'L', "0", "1"},       {'L', "", "1"},        {'A', nullptr, "7.5"},       {'A', "15", "45"},
        {'A', "30", "60"},     {'A', "7.5", "22.5"},  {'A', "90", "91"},           {'A', "0", "15"},
        {'A', "67", "82"},     {'A', "52.5", "82.5"}, {'D', nullptr, "undefined"}, {'C', nullptr, "CT"},
        {'I', nullptr, ""},
    };
    const char* tags[] = {"screenRuling", "screenAngle"};
    for (const MadeUpCase& c : cases) {
        DGC_TVelmoraStrategy s(root.Lib());
        Element* parent = s.GetStrategyElement();
        if (c.lastValue) {
            Sarnith::velmora::RemoveChildren(parent);
            Element* child = Sarnith::velmora::CreateElement(parent, tags[c.letter == 'A']);
            if (*c.lastValue)
                Sarnith::SetAttribute(child, c.letter == 'A' ? "degrees" : "lpi", c.lastValue);
            parent->appendChild(child);
        }
        std::string v1 = "x", v2 = "y", v3 = "z";
        DGC_TVelmoraStrategy::MakeUpValues(v1, v2, v3, parent, c.letter);
        EXPECT_EQ(c.expected, v1) << c.letter << " " << (c.lastValue ? c.lastValue : "-");
        if (c.letter == 'I') {
            EXPECT_EQ("undefined", v2);
        }
    }
}

TEST(SarnithVelmoraTree, AllowedTypes)
{
    CurveRoot root;
    DGC_TVelmoraStrategy s(root.Lib());
    EXPECT_EQ("IDLAC", s.GetAllowedElementTypesForInsertion(""));
    EXPECT_EQ("IDLAC", s.GetAllowedElementTypesForInsertion("<X\vnowhere>"));
    std::string ink, dot, ct;
    ASSERT_EQ(0, s.InsertNode("", 'I', "process", "Cyan", "", ink, root.Lib()));
    ASSERT_EQ(0, s.InsertNode(ink, 'D', "round", "", "", dot, root.Lib()));
    EXPECT_EQ("ILAC", s.GetAllowedElementTypesForInsertion(""));
    EXPECT_EQ("IDLAC", s.GetAllowedElementTypesForInsertion(ink));
    EXPECT_EQ("DLAC", s.GetAllowedElementTypesForInsertion(dot));
    ASSERT_EQ(0, s.InsertNode(dot, 'C', "CT", "", "", ct, root.Lib()));
    EXPECT_EQ("DLA", s.GetAllowedElementTypesForInsertion(dot));
    EXPECT_EQ("LA", s.GetAllowedElementTypesForInsertion(ct));
}

TEST(SarnithVelmoraTree, CurveLeaves)
{
    CurveRoot root;
    LogCapture log;
    DGC_TVelmoraStrategy s(root.Lib());
    Element* node = s.GetStrategyElement();
    auto leaf = [&] { return Sarnith::TXMLStrategyBase::GetFirstChildElement(node); };
    auto tag = [&] { return Sarnith::velmora::TagName(leaf()); };
    EXPECT_EQ(-1, s.SetCurveLeaf(node, leaf(), "NONE", "dgc", {""}));
    EXPECT_TRUE(log.Contains("Corrupt strategy tree structure"));
    EXPECT_EQ(0, s.SetCurveLeaf(node, leaf(), "NONE", "dgc", {"<none>"}));
    EXPECT_EQ("NONE", tag());
    EXPECT_EQ(0, s.SetCurveLeaf(node, leaf(), "NONE", "CVCurve", {"A", "50", "0.1", "0.9"}));
    EXPECT_EQ("CVCurve", tag());
    EXPECT_EQ(
        0, s.SetCurveLeaf(node, leaf(), "CVCurve", "CVCurve", {"B", "40", "0.2", "0.8", "1", "2", "3", "4"}));
    EXPECT_EQ("B", Sarnith::GetAttribute(leaf(), "series"));
    EXPECT_FALSE(Sarnith::HasAttribute(leaf(), "keep0"));
    EXPECT_EQ(0, s.SetCurveLeaf(node, leaf(), "CVCurve", "dgc", {"a.dgc"}));
    EXPECT_EQ("a.dgc", Sarnith::GetAttribute(leaf(), "fileName"));
    EXPECT_EQ(0, s.SetCurveLeaf(node, leaf(), "dgc", "dgc", {"<none>"}));
    EXPECT_EQ("NONE", tag());
    EXPECT_EQ(1, Sarnith::CountChildElements(node));
}

} // namespace
