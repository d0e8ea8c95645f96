// Screen DGC converted into a Velmora strategy: the same answers, levels that disappear, upgrade.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <Sarnith/Resource.h>

#include "VelmoraTestSupport.h"
#include "XmlDom.h"
#include "velmora/ScrDGC.h"
#include "velmora/VelmoraDom.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;
using Sarnith::DGC_TScrDGC;
using Sarnith::DGC_TVelmoraStrategy;

namespace {

const char* const Screens = "[general]\n"
                            "dots = Round,def\n"
                            "[round]\nnum = 6\nmodulo = 90\n"
                            "1 = 100,15,c1,c1\n2 = 100,45,c2,l2\n3 = 100,75,none,l3\n"
                            "4 = 150,15,c4,c4\n5 = 150,45,c5,none\n6 = 150,75,c6,c6\n"
                            "[def]\nnum = 2\nmodulo = 90\n1 = 120,0,d1,d1\n2 = 120,45,d2,d3\n";

TEST(SarnithVelmoraConversion, AnswersLikeTheScreenDGC)
{
    CurveRoot root;
    int gain = 5;
    for (const char* name : {"c1", "c2", "l2", "l3", "c4", "c5", "c6", "d1", "d2", "d3"})
        root.WriteDgc(std::string(name) + ".dgc", gain += 3);
    DGC_TScrDGC screen(Screens, root.Lib());
    ASSERT_EQ(0, screen.GetStatus());
    DGC_TVelmoraStrategy strategy(screen, root.Lib());
    ASSERT_EQ(0, strategy.GetStatus());
    EXPECT_EQ(1, strategy.IsChanged());
    int compared = 0;
    for (const char* dot : {"round", "ROUND", "def", "square"})
        for (double lpi : {60.0, 100.0, 110.0, 125.0, 126.0, 149.0, 150.0, 300.0})
            for (double angle : {0.0, 10.0, 29.0, 30.0, 31.0, 60.0, 80.0, 88.0, 95.0, 170.0})
                for (int type : {SARNITH_CT, SARNITH_LW}) {
                    const auto context = Context("Cyan", "process", dot, lpi, angle, type);
                    Sarnith::Sarnith_TResource* a = screen.SearchForContext(context);
                    Sarnith::Sarnith_TResource* b = strategy.SearchForContext(context);
                    ASSERT_NE(nullptr, a);
                    ASSERT_NE(nullptr, b);
                    for (double x = 0; x <= 100; x += 25) {
                        ASSERT_DOUBLE_EQ(screen.GetCompensationValue(x, context),
                                         strategy.GetCompensationValue(x, context))
                            << dot << " " << lpi << " " << angle << " " << type << " " << x;
                        ++compared;
                    }
                    char nameA[SARNITH_NAME_MAX], nameB[SARNITH_NAME_MAX];
                    screen.GetCompensationName(nameA, context);
                    strategy.GetCompensationName(nameB, context);
                    EXPECT_STREQ(nameA, nameB);
                }
    EXPECT_EQ(4 * 8 * 10 * 2 * 5, compared);
}

// Screens whose angles repeat every 90 and every 180 degrees, with ties between two angles on
// both sides of the circle, "None" in other spellings and a dot shape of one ruling.
const char* const ModuloScreens[] = {
    "[general]\n"
    "dots = Round,Ellipse,Line\n"
    "[round]\nnum = 4\nmodulo = 90\n"
    "1 = 100,0,c1,c1\n2 = 100,60,c2,l2\n3 = 150,15,None,l3\n4 = 150,45,c4,NONE\n"
    "[ellipse]\nnum = 5\nmodulo = 180\n"
    "1 = 100,0,e1,e1\n2 = 100,90,e2,e2\n3 = 133,30,e3,e3\n4 = 133,60,none,e4\n5 = 133,120,e5,e5\n"
    "[line]\nnum = 3\nmodulo = 180\n1 = 120,10,l1,l1\n2 = 120,100,nOnE,l2\n3 = 120,170,l3,c1\n",
    // One dot shape: the dot shape level disappears and the angles sit under the rulings.
    "[general]\ndots = Ellipse\n"
    "[ellipse]\nnum = 4\nmodulo = 180\n"
    "1 = 100,0,e1,e1\n2 = 100,90,e2,none\n3 = 150,45,e3,e3\n4 = 150,135,e4,e5\n",
    "[general]\ndots = round,default\n"
    "[round]\nnum = 2\nmodulo = 90\n1 = 100,0,c1,c1\n2 = 100,45,c2,c2\n"
    "[default]\nnum = 2\nmodulo = 180\n1 = 100,0,e1,e1\n2 = 100,90,e2,e2\n",
};

TEST(SarnithVelmoraConversion, AnswersLikeTheScreenDGCForEveryModuloAndAngle)
{
    CurveRoot root;
    int gain = 5;
    for (const char* name : {"c1", "c2", "l2", "l3", "c4", "e1", "e2", "e3", "e4", "e5", "l1", "None", "none"})
        root.WriteDgc(std::string(name) + ".dgc", gain += 3);
    for (const char* text : ModuloScreens) {
        SCOPED_TRACE(text);
        DGC_TScrDGC screen(text, root.Lib());
        ASSERT_EQ(0, screen.GetStatus());
        DGC_TVelmoraStrategy strategy(screen, root.Lib());
        ASSERT_EQ(0, strategy.GetStatus());
        for (const char* dot : {"round", "Ellipse", "LINE", "square", "default"})
            for (int lpi = 40; lpi <= 320; lpi += 11)
                for (int angle = -370; angle <= 370; angle += 5)
                    for (int type : {SARNITH_CT, SARNITH_LW}) {
                        const auto context = Context("Cyan", "process", dot, lpi, angle, type);
                        char nameA[SARNITH_NAME_MAX], nameB[SARNITH_NAME_MAX];
                        screen.GetCompensationName(nameA, context);
                        strategy.GetCompensationName(nameB, context);
                        ASSERT_STREQ(nameA, nameB) << dot << " " << lpi << " " << angle << " " << type;
                        ASSERT_DOUBLE_EQ(screen.GetCompensationValue(40.0, context),
                                         strategy.GetCompensationValue(40.0, context))
                            << dot << " " << lpi << " " << angle << " " << type;
                    }
    }
}

TEST(SarnithVelmoraConversion, TheScreenPeriodIsKeptInTheFile)
{
    CurveRoot root;
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"})
        root.WriteDgc(std::string(name) + ".dgc", 4);
    DGC_TScrDGC screen(ModuloScreens[1], root.Lib());
    DGC_TVelmoraStrategy strategy(screen, root.Lib());
    ASSERT_EQ(0, strategy.GetStatus());
    char* bytes = nullptr;
    const int size = strategy.WriteByteStream(&bytes);
    const std::string text(bytes ? bytes : "", size > 0 ? size_t(size) : 0);
    std::free(bytes);
    EXPECT_NE(std::string::npos, text.find("modulo=\"180\"")) << text;
    root.Write("kept.velmora", text);
    DGC_TVelmoraStrategy reread(text.c_str(), root.Lib());
    ASSERT_EQ(0, reread.GetStatus());
    EXPECT_TRUE(PassesXmllint(root.Path() / "kept.velmora"));
    // 100 lpi, angles 0 and 90 at period 180: -45 wraps to 135, a tie that goes to 0 as the
    // screen DGC decides; 170 is 10 from 0 around the circle.
    for (int angle : {-45, 135, 170, -10, 60})
        for (int type : {SARNITH_CT, SARNITH_LW}) {
            const auto context = Context("", "", "Ellipse", 100, angle, type);
            char nameA[SARNITH_NAME_MAX], nameB[SARNITH_NAME_MAX];
            screen.GetCompensationName(nameA, context);
            reread.GetCompensationName(nameB, context);
            EXPECT_STREQ(nameA, nameB) << angle;
        }
    char name[SARNITH_NAME_MAX];
    reread.GetCompensationName(name, Context("", "", "Ellipse", 100, -45, SARNITH_CT));
    EXPECT_STREQ("e1.dgc", name);
}

struct ShapeCase {
    const char* text;
    const char* rootChildren; // tags and names of the root's children
};

TEST(SarnithVelmoraConversion, LevelsWithOneEntryDisappear)
{
    CurveRoot root;
    const ShapeCase cases[] = {
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 150,45,a,a\n", "dgc:a.dgc"},
        {"[general]\ndots = round,def\n[round]\nnum = 1\nmodulo = 90\n1 = 150,45,a,a\n"
         "[def]\nnum = 1\nmodulo = 90\n1 = 150,45,a,a\n",
         "dotshape:ROUND dotshape:Other Dotshapes"},
        {"[general]\ndots = round,ellipse\n[round]\nnum = 1\nmodulo = 90\n1 = 150,45,a,a\n"
         "[ellipse]\nnum = 1\nmodulo = 90\n1 = 150,45,b,b\n",
         "dotshape:ROUND dotshape:ELLIPSE dotshape:Other Dotshapes"},
        {"[general]\ndots = round,default\n[round]\nnum = 1\nmodulo = 90\n1 = 150,45,a,a\n"
         "[default]\nnum = 1\nmodulo = 90\n1 = 150,45,b,b\n",
         "dotshape:ROUND dotshape:DEFAULT dotshape:Other Dotshapes"},
        {"[general]\ndots = round\n[round]\nnum = 1\nmodulo = 90\n1 = 150,45,none,a\n", "ct_lw:CT ct_lw:LW"},
        {"[general]\ndots = round\n[round]\nnum = 2\nmodulo = 90\n1 = 100,45,a,a\n2 = 150,45,a,a\n",
         "screenRuling:100 screenRuling:150"},
    };
    for (const ShapeCase& c : cases) {
        DGC_TScrDGC screen(c.text, root.Lib());
        DGC_TVelmoraStrategy strategy(screen, root.Lib());
        std::string children;
        for (auto* e = Sarnith::TXMLStrategyBase::GetFirstChildElement(strategy.GetStrategyElement()); e;
             e = Sarnith::TXMLStrategyBase::GetNextSiblingElement(e)) {
            const std::string tag = Sarnith::velmora::TagName(e);
            const char* key = tag == "dgc"            ? "fileName"
                              : tag == "ct_lw"        ? "value"
                              : tag == "screenRuling" ? "lpi"
                                                      : "name";
            children += (children.empty() ? "" : " ") + tag + ":" + Sarnith::GetAttribute(e, key);
        }
        EXPECT_EQ(c.rootChildren, children) << c.text;
    }
}

TEST(SarnithVelmoraConversion, UpgradeAndSaveThroughTheResource)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 12);
    root.Write("s.scrdgc",
               "[general]\ndots = round\n[round]\nnum = 2\nmodulo = 90\n1 = 150,15,a,a\n2 = 150,75,a,none\n");
    Sarnith::Sarnith_TResource resource(root.Lib(), std::string("s.scrdgc"), 0);
    ASSERT_EQ(0, resource.Upgrade());
    ASSERT_EQ(SARNITH_TYPE_VELMORA, resource.GetCurve()->GetCurveType());
    ASSERT_EQ(0, resource.SaveAs("converted"));
    EXPECT_TRUE(PassesXmllint(root.Path() / "converted.velmora"));
    Sarnith::Sarnith_TResource again(root.Lib(), std::string("converted.velmora"), 0);
    ASSERT_NE(nullptr, again.GetCurve());
    EXPECT_EQ(0, again.GetCurve()->GetStatus());
    EXPECT_DOUBLE_EQ(50 - 12 * 2500 / 10000.0,
                     again.GetCompensationValue(50, Context("", "", "round", 150, 10, SARNITH_LW)));
}

} // namespace

namespace {

TEST(SarnithVelmoraConversion, TransferCurveSetImport)
{
    CurveRoot root;
    root.Write("job.qrt", "<?xml version=\"1.0\"?><TransferCurveSet>"
                          "<TransferCurve Separation=\"Cyan\" Curve=\"0 0 0.5 0.7 1 1\"/>"
                          "<TransferCurve Separation=\"Spot/1\" Curve=\"0 0 0.5 0.6 1 1\"/>"
                          "<TransferCurve Separation=\"all\" Curve=\"0 0 0.5 0.4 1 1\"/></TransferCurveSet>");
    Sarnith::Sarnith_TResource resource(root.Lib(), std::string("job.qrt"), 0);
    ASSERT_NE(nullptr, resource.GetCurve());
    ASSERT_EQ(0, resource.Upgrade());
    EXPECT_EQ("job_qrt.velmora", resource.GetName());
    for (const char* file : {"job_qrt_Cyan.dgc", "job_qrt_Spot_1.dgc", "job_qrt_all.dgc"})
        EXPECT_TRUE(std::filesystem::exists(root.Path() / file)) << file;
    auto* strategy = dynamic_cast<DGC_TVelmoraStrategy*>(resource.GetCurve());
    ASSERT_NE(nullptr, strategy);
    std::string children;
    for (auto* e = Sarnith::TXMLStrategyBase::GetFirstChildElement(strategy->GetStrategyElement()); e;
         e = Sarnith::TXMLStrategyBase::GetNextSiblingElement(e))
        children +=
            Sarnith::GetAttribute(e, "inkBookName") + "/" + Sarnith::GetAttribute(e, "inkName") + "=" +
            DGC_TVelmoraStrategy::GetLeafFileName(Sarnith::TXMLStrategyBase::GetFirstChildElement(e)) + " ";
    EXPECT_EQ("process/Cyan=job_qrt_Cyan.dgc designer/Spot/1=job_qrt_Spot_1.dgc /Other Inks=job_qrt_all.dgc ",
              children);
}

} // namespace
