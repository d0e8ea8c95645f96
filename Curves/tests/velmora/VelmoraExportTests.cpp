// The flat Velmora strategy functions: protocol, results, and random edit sequences saved and read back.
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Curve.h>
#include <Sarnith/Resource.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>
#include <Sarnith/SarnithStrategy.h>

#include "VelmoraTestSupport.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;

namespace {

TEST(SarnithVelmoraExports, NullAndWrongKind)
{
    CurveRoot root;
    LogCapture log;
    char buffer[SARNITH_NAME_MAX] = "x";
    EXPECT_EQ(-1, SarnithStrategyGetAnnotation(root.Lib(), nullptr, buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    EXPECT_TRUE(
        log.Contains("Could not retrieve the annotation text: resourceHandle was not properly initialized "));
    EXPECT_EQ(0, SarnithStrategyGetCurveNodeType(nullptr, ""));
    EXPECT_EQ(nullptr, SarnithStrategyNew(nullptr, "n"));
    EXPECT_TRUE(log.Contains("Curve library was not properly initialized"));

    Sarnith::Sarnith_TResource* identity = SarnithIdentityNew(root.Lib());
    ASSERT_NE(nullptr, identity);
    char types[6];
    EXPECT_EQ(-1, SarnithStrategyGetAllowedElementTypesForInsertion(root.Lib(), identity, "", types));
    EXPECT_TRUE(log.Contains("Impossible to remove a node for a non-strategy resourceHandle"));
    EXPECT_EQ(-1, SarnithStrategyInsertNode(root.Lib(), identity, "", 'I', "a", "b", buffer));
    EXPECT_TRUE(log.Contains("Impossible to insert a node for a non-dgcstrategy resourceHandle"));
    SarnithResourceClose(root.Lib(), identity);

    // A curve-set strategy answers with its own letters.
    Sarnith::Sarnith_TResource* curveSet = SarnithCorvaneStratNew(root.Lib(), "cs");
    ASSERT_NE(nullptr, curveSet);
    types[0] = '?';
    EXPECT_EQ(0, SarnithStrategyGetAllowedElementTypesForInsertion(root.Lib(), curveSet, "", types));
    EXPECT_NE('?', types[0]);
    SarnithResourceClose(root.Lib(), curveSet);
}

TEST(SarnithVelmoraExports, EditingThroughTheExportsLocale)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 10);
    root.WriteDgc("b.dgc", 20);
    root.WriteDgc("o.dgc", 30);
    const char* books[] = {"process", "designer"};
    const char* inks[] = {"Cyan", "Spot"};
    const char* dgcs[] = {"a.dgc", "b.dgc"};
    Sarnith::Sarnith_TResource* res =
        SarnithStrategyNewColorBased(root.Lib(), "s", 2, books, inks, dgcs, "o.dgc");
    ASSERT_NE(nullptr, res);
    EXPECT_EQ(1, SarnithResourceIsChanged(root.Lib(), res));
    StrategyNodeInfo info{};
    ASSERT_EQ(0, SarnithStrategyGetInfoOfRoot(root.Lib(), res, &info));
    EXPECT_EQ(3, info.childCount);
    const char* expected[] = {"Cyan", "Spot", "Other Inks"};
    const char* files[] = {"a.dgc", "b.dgc", "o.dgc"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(0, SarnithStrategyGetInfoOfChild(root.Lib(), res, "", i, &info));
        EXPECT_STREQ(expected[i], info.value2);
        EXPECT_STREQ(files[i], info.curveName);
        EXPECT_STREQ("true", info.curveLoaded);
    }
    StrategyNodeInfo before = info;
    EXPECT_EQ(0, SarnithStrategyGetInfoOfChild(root.Lib(), res, "", 7, &info));
    EXPECT_EQ(0, std::memcmp(&before, &info, sizeof info));

    char out[SARNITH_NAME_MAX] = "x";
    EXPECT_EQ(-200, SarnithStrategyInsertNode(root.Lib(), res, "", 'I', "PROCESS", "cyan", out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(0, SarnithStrategySetCVCurveNode(root.Lib(), res, Ink("designer", "Spot").c_str(), "designer",
                                               "Spot", 'A', 50, 0.1, 0.9, out));
    EXPECT_EQ(Ink("designer", "Spot"), out);
    EXPECT_EQ(3, SarnithStrategyGetCurveNodeType(res, out));
    // The press-curve values are written in the "C" locale: series, two-figure midpoint, seven decimals.
    auto* strategy = dynamic_cast<Sarnith::DGC_TVelmoraStrategy*>(res->GetCurve());
    ASSERT_NE(nullptr, strategy);
    EXPECT_EQ(1u, strategy->CVCurveResources().count("<A50>0.1000000|0.9000000"));
    // The values are passed through as they are given: F, 05, 0.5000000 and 99.0000000.
    SarnithStrategySetCVCurveNode(root.Lib(), res, out, "designer", "Spot", 'F', 5, 0.5, 99, out);
    {
        char* bytes = nullptr;
        const int size = strategy->WriteByteStream(&bytes);
        const std::string text(bytes ? bytes : "", size > 0 ? size_t(size) : 0);
        std::free(bytes);
        EXPECT_NE(std::string::npos, text.find("maximum=\"99.0000000\" midpoint=\"05\" minimum=\"0.5000000\" "
                                               "series=\"F\""))
            << text;
    }
    EXPECT_EQ(-1, SarnithStrategySetCVCurveNode(root.Lib(), res, out, "designer", "Spot", 'F', 5, 0.5,
                                                std::numeric_limits<double>::quiet_NaN(), out));
    EXPECT_EQ(0, SarnithStrategySetCVCurveNode(root.Lib(), res, Ink("designer", "Spot").c_str(), "designer",
                                               "Spot", 'A', 50, 0.1, 0.9, out));
    EXPECT_EQ(0, SarnithStrategyChangeValuesOfNode(root.Lib(), res, Ink("process", "Cyan").c_str(), "process",
                                                   "Magenta", "b.dgc", out));
    EXPECT_EQ(Ink("process", "Magenta"), out);
    char types[6];
    EXPECT_EQ(0, SarnithStrategyGetAllowedElementTypesForInsertion(root.Lib(), res, out, types));
    EXPECT_STREQ("IDLAC", types);
    EXPECT_EQ(-204, SarnithStrategyRemoveNode(root.Lib(), res, Ink("", "Other Inks").c_str()));
    EXPECT_EQ(0, SarnithStrategySetAnnotation(root.Lib(), res, "note"));
    char note[256];
    EXPECT_EQ(0, SarnithStrategyGetAnnotation(root.Lib(), res, note, sizeof note));
    EXPECT_STREQ("note", note);

    double value = 0;
    ASSERT_EQ(0, SarnithStrategySaveAs(root.Lib(), res, "s"));
    EXPECT_TRUE(PassesXmllint(root.Path() / "s.velmora"));
    SarnithResourceClose(root.Lib(), res);

    Sarnith::Sarnith_TResource* again = SarnithResourceOpen(root.Lib(), "s.velmora", 0);
    ASSERT_NE(nullptr, again);
    // An invalid context field fails the query with a log line; nothing is thrown out.
    LogCapture log;
    EXPECT_NE(0, SarnithResourceGetCompensationValue(root.Lib(), again, 50, &value, "", "", "", 0, 0, 1));
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(0, SarnithResourceGetCompensationValue(root.Lib(), again, 50, &value, "Magenta", "process", "",
                                                     0, 0, 1));
    EXPECT_DOUBLE_EQ(50 - 20 * 2500 / 10000.0, value);
    SarnithResourceClose(root.Lib(), again);
}

// One node of the tree as the exports describe it, with its children.
std::string Describe(Sarnith::Sarnith_TResourceMgr* lib, Sarnith::Sarnith_TResource* res,
                     const std::string& path, const StrategyNodeInfo& info)
{
    std::string text = std::string(1, info.elementType) + "|" + info.pathID + "|" + info.value1 + "|" +
                       info.value2 + "|" + info.curveName + "|" + info.expanded + "|" +
                       std::to_string(info.childCount) + "{";
    for (int i = 0; i < info.childCount; ++i) {
        StrategyNodeInfo child{};
        child.elementType = '?';
        SarnithStrategyGetInfoOfChild(lib, res, path.c_str(), i, &child);
        if (child.elementType != '?')
            text += Describe(lib, res, child.pathID, child);
    }
    return text + "}";
}

std::string DescribeTree(Sarnith::Sarnith_TResourceMgr* lib, Sarnith::Sarnith_TResource* res)
{
    StrategyNodeInfo info{};
    SarnithStrategyGetInfoOfRoot(lib, res, &info);
    return Describe(lib, res, "", info);
}

// Every path ID of the tree, the root first.
void CollectPaths(Sarnith::Sarnith_TResourceMgr* lib, Sarnith::Sarnith_TResource* res,
                  const std::string& path, int children, std::vector<std::string>& paths)
{
    paths.push_back(path);
    for (int i = 0; i < children; ++i) {
        StrategyNodeInfo child{};
        child.elementType = '?';
        SarnithStrategyGetInfoOfChild(lib, res, path.c_str(), i, &child);
        if (child.elementType != '?')
            CollectPaths(lib, res, child.pathID, child.childCount, paths);
    }
}

TEST(SarnithVelmoraExports, RandomEditSequencesSaveValidFiles)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 10);
    root.WriteDgc("b.dgc", 20);
    LogCapture quiet;
    const char* values[] = {"",   "process", "designer", "Cyan", "Black", "round",
                            "CT", "LW",      "133",      "45",   "a>b",   "x y"};
    const char* curves[] = {"a.dgc", "b.dgc", "<none>", "missing.dgc"};
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
        Sarnith::Sarnith_TResource* res = SarnithStrategyNew(root.Lib(), "r");
        ASSERT_NE(nullptr, res);
        for (int step = 0; step < 40; ++step) {
            StrategyNodeInfo rootInfo{};
            SarnithStrategyGetInfoOfRoot(root.Lib(), res, &rootInfo);
            std::vector<std::string> paths;
            CollectPaths(root.Lib(), res, "", rootInfo.childCount, paths);
            const std::string& path = paths[pick(paths.size())];
            char out[SARNITH_NAME_MAX];
            const char* v1 = values[pick(12)];
            const char* v2 = values[pick(12)];
            switch (pick(6)) {
            case 0:
            case 1:
                SarnithStrategyInsertNode(root.Lib(), res, path.c_str(), "IDLAC"[pick(5)], v1, v2, out);
                break;
            case 2:
                SarnithStrategyRemoveNode(root.Lib(), res, path.c_str());
                break;
            case 3:
                SarnithStrategySetDGCNode(root.Lib(), res, path.c_str(), v1, v2, curves[pick(4)], out);
                break;
            case 4:
                SarnithStrategySetCVCurveNode(root.Lib(), res, path.c_str(), v1, v2, 'A', 50, 0.1, 0.9, out);
                break;
            default:
                SarnithStrategySetExpandedStateOfNode(root.Lib(), res, path.c_str(), int(pick(2)));
                break;
            }
        }
        const std::string before = DescribeTree(root.Lib(), res);
        // A resource does not save a strategy whose curves did not all load (status -52), so the
        // strategy's own byte stream is written.
        char* bytes = nullptr;
        const int size = res->GetCurve()->WriteByteStream(&bytes);
        ASSERT_GT(size, 0);
        root.Write("r.velmora", std::string(bytes, size_t(size)));
        std::free(bytes);
        EXPECT_TRUE(PassesXmllint(root.Path() / "r.velmora")) << "seed " << seed;
        Sarnith::Sarnith_TResource* again = SarnithResourceOpen(root.Lib(), "r.velmora", 0);
        ASSERT_NE(nullptr, again) << "seed " << seed;
        EXPECT_EQ(before, DescribeTree(root.Lib(), again)) << "seed " << seed;
        SarnithResourceClose(root.Lib(), again);
        SarnithResourceClose(root.Lib(), res);
    }
}

} // namespace
