// The advanced reference curve: worked values, its ".dgcref" file, failures.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Curve.h>
#include <Sarnith/Exception.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

#include "ChainTestSupport.h"

using namespace Sarnith;
using ChainTest::LogLines;
using ChainTest::TestRoot;

namespace {

const Sarnith_TContext kReferenceDefault;

// flag 1 opens from refdgc/.
std::unique_ptr<Sarnith_TResource> Open(const TestRoot& root, const char* name, int flag = 0)
{
    return std::unique_ptr<Sarnith_TResource>(SarnithResourceOpen(root.lib(), name, flag));
}

// A reference resource over the named base curve; every one is a reference with an empty name.
std::unique_ptr<Sarnith_TResource> Reference(Sarnith_TResourceMgr* lib, const std::string& base, double x,
                                             double y)
{
    auto resource = std::make_unique<Sarnith_TResource>(lib, base, x, y);
    EXPECT_EQ(resource->IsRef(), 1);
    EXPECT_EQ(resource->GetName(), "");
    return resource;
}

std::unique_ptr<Sarnith_TResource> Reference(const Sarnith_TResource& base, double x, double y)
{
    auto resource = std::make_unique<Sarnith_TResource>(base, x, y);
    EXPECT_EQ(resource->IsRef(), 1);
    EXPECT_EQ(resource->GetName(), "");
    EXPECT_EQ(resource->GetResourceManager(), base.GetResourceManager());
    return resource;
}

// A resource that holds a usable reference curve.
::testing::AssertionResult Usable(const std::unique_ptr<Sarnith_TResource>& resource)
{
    if (!resource)
        return ::testing::AssertionFailure() << "no resource";
    if (!resource->GetCurve() || resource->GetError() != 0)
        return ::testing::AssertionFailure() << "error " << resource->GetError();
    return ::testing::AssertionSuccess();
}

std::string Bytes(Sarnith_TResource& resource)
{
    char* buffer = nullptr;
    int size = resource.GetCurve()->WriteByteStream(&buffer);
    std::string text = buffer ? std::string(buffer, static_cast<size_t>(size)) : std::string();
    std::free(buffer);
    return text;
}

std::string File(const std::string& base, const std::string& x, const std::string& y)
{
    return "[ReferenceCurve]\nBaseCurve=\"" + base + "\"\nTransitionStartX=" + x + "\nTransitionStartY=" + y +
           "\n";
}

} // namespace

TEST(SarnithChainsReferenceCurve, StraightStartThenTheBaseCurve)
{
    TestRoot root;
    auto reference = Reference(root.lib(), "", 10, 12);
    ASSERT_TRUE(Usable(reference));
    EXPECT_EQ(SarnithResourceGetType(root.lib(), reference.get()), SARNITH_TYPE_REFDGC);
    EXPECT_NEAR(reference->GetDotGainValue(5, kReferenceDefault), 6.0, 1e-12);
    EXPECT_NEAR(reference->GetDotGainValue(10, kReferenceDefault), 12.0, 1e-12);
    EXPECT_NEAR(reference->GetDotGainValue(10.001, kReferenceDefault), 12.0, 0.01);
    // The transition rises to the identity base and meets it near 39 %.
    EXPECT_GT(reference->GetDotGainValue(20, kReferenceDefault), 20.0);
    EXPECT_LT(reference->GetDotGainValue(20, kReferenceDefault), reference->GetDotGainValue(25, kReferenceDefault));
    EXPECT_NEAR(reference->GetDotGainValue(60, kReferenceDefault), 60.0, 1e-9);
    std::vector<double> table(11, -1.0);
    ASSERT_EQ(reference->GetDotGainTable(11, table.data(), kReferenceDefault), 0);
    EXPECT_NEAR(table[0], 0.0, 1e-12);
    EXPECT_NEAR(table[1], 12.0, 1e-12);
    EXPECT_NEAR(table[10], 100.0, 1e-9);
    double in[] = {5.0, 60.0};
    double out[2] = {0, 0};
    ASSERT_EQ(reference->GetDotGainTableAdvanced(2, in, out, kReferenceDefault), 0);
    EXPECT_NEAR(out[0], 6.0, 1e-12);
    EXPECT_NEAR(out[1], 60.0, 1e-9);
}

TEST(SarnithChainsReferenceCurve, TransitionJoinsACurvedBase)
{
    TestRoot root;
    root.Write("base.dgc", ChainTest::PowerCurveFile(2.0));
    auto reference = Reference(root.lib(), "base.dgc", 10, 12);
    ASSERT_TRUE(Usable(reference));
    // The base's dot gain is 100 sqrt(x/100); its compensation inverts it, so the transition
    // starts at exactly y and continues without a step.
    EXPECT_NEAR(reference->GetDotGainValue(10, kReferenceDefault), 12.0, 1e-12);
    EXPECT_NEAR(reference->GetDotGainValue(10.0001, kReferenceDefault), 12.0, 1e-3);
    EXPECT_NEAR(reference->GetDotGainValue(90, kReferenceDefault), 100.0 * std::sqrt(0.9), 1e-9);
}

TEST(SarnithChainsReferenceCurve, TransitionJoinsADgcBase)
{
    TestRoot root;
    std::mt19937 random(17);
    for (int n = 0; n < 5; ++n) {
        auto base = root.Dgc("base.dgc", random);
        auto reference = Reference(*base, 10, 12);
        ASSERT_TRUE(Usable(reference));
        EXPECT_NEAR(reference->GetDotGainValue(5, kReferenceDefault), 6.0, 1e-12);
        EXPECT_NEAR(reference->GetDotGainValue(10, kReferenceDefault), 12.0, 1e-12);
        // The transition starts at the base's dot gain of its compensation of 12 %: a DGC curve's
        // compensation and dot gain are separate fits of the pairs, so that is near 12 % only.
        double start = base->GetDotGainValue(base->GetCompensationValue(12.0, kReferenceDefault), kReferenceDefault);
        EXPECT_NEAR(start, 12.0, 0.5) << n;
        EXPECT_NEAR(reference->GetDotGainValue(10.0001, kReferenceDefault), start, 1e-3) << n;
        // Far above the transition the reference is the DGC curve's dot gain.
        for (double v : {80.0, 95.0, 100.0})
            EXPECT_NEAR(reference->GetDotGainValue(v, kReferenceDefault), base->GetDotGainValue(v, kReferenceDefault), 1e-9)
                << n << " " << v;
        double previous = 0.0;
        for (int v = 0; v <= 100; ++v) {
            double value = reference->GetDotGainValue(v, kReferenceDefault);
            EXPECT_GE(value, previous - 1e-9) << n << " " << v;
            previous = value;
        }
    }
}

TEST(SarnithChainsReferenceCurve, ZeroTransitionIsTheBaseCurve)
{
    TestRoot root;
    root.Write("base.dgc", ChainTest::PowerCurveFile(2.0));
    auto reference = Reference(root.lib(), "base.dgc", 0, 0);
    ASSERT_TRUE(Usable(reference));
    for (double x : {0.0, 1.0, 25.0, 64.0, 100.0})
        EXPECT_NEAR(reference->GetDotGainValue(x, kReferenceDefault), 100.0 * std::sqrt(x / 100.0), 1e-9) << x;
}

// The file text for (base, x, y) as written.
struct FileCase {
    const char* base;
    double x;
    double y;
    const char* xText;
    const char* yText;
};

class ReferenceFileLocale : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReferenceFileLocale, WritesFourLinesAndReadsThemBack)
{
    TestRoot root;
    const FileCase& c = GetParam();
    root.Write("base.dgc", ChainTest::PowerCurveFile(1.5));
    std::string base = c.base;
    if (!base.empty() && base != "base.dgc")
        root.Write(base, ChainTest::PowerCurveFile(1.5));
    auto reference = Reference(root.lib(), base, c.x, c.y);
    ASSERT_TRUE(Usable(reference));
    // A reference resource is saved into refdgc/.
    ASSERT_EQ(SarnithResourceSaveAs(root.lib(), reference.get(), "ref"), 0);
    EXPECT_EQ(reference->GetName(), "ref.dgcref");
    std::string expected = "[ReferenceCurve]\nBaseCurve=\"" + std::string(c.base) +
                           "\"\nTransitionStartX=" + c.xText + "\nTransitionStartY=" + c.yText + "\n";
    EXPECT_EQ(root.Read("refdgc/ref.dgcref"), expected);
    EXPECT_EQ(root.Read("ref.dgcref"), "");
    EXPECT_EQ(Bytes(*reference), expected);

    auto read = Open(root, "ref.dgcref", 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(Bytes(*read), expected);
    for (double v : {1.0, 9.0, 20.0, 50.0, 99.0})
        EXPECT_NEAR(read->GetDotGainValue(v, kReferenceDefault), reference->GetDotGainValue(v, kReferenceDefault), 1e-4) << v;
}

INSTANTIATE_TEST_SUITE_P(SarnithChains, ReferenceFileLocale,
                         ::testing::Values(FileCase{"base.dgc", 10, 12.5, "10", "12.5"},
                                           FileCase{"base.dgc", 0.1234567, 0.5, "0.123457", "0.5"},
                                           FileCase{"", 10, 12, "10", "12"},
                                           FileCase{"base.dgc", 0, 0, "0", "0"}));

TEST(SarnithChainsReferenceCurve, NamesWithQuotesReadBack)
{
    TestRoot root;
    std::string odd = "odd \"name\".dgc";
    root.Write(odd, ChainTest::PowerCurveFile(2.0));
    auto reference = Reference(root.lib(), odd, 10, 12);
    ASSERT_TRUE(Usable(reference));
    ASSERT_EQ(SarnithResourceSaveAs(root.lib(), reference.get(), "odd"), 0);
    EXPECT_EQ(root.Read("refdgc/odd.dgcref"), File("odd \\\"name\\\".dgc", "10", "12"));
    auto read = Open(root, "odd.dgcref", 1);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->GetDotGainValue(90, kReferenceDefault), 100.0 * std::sqrt(0.9), 1e-9);
}

TEST(SarnithChainsReferenceCurve, ReadsHandWrittenFilesWithCarriageReturns)
{
    TestRoot root;
    root.Write("hand.dgcref",
               "[ReferenceCurve]\r\nBaseCurve=\"\"\r\nTransitionStartX=10\r\nTransitionStartY=12\r\n");
    auto read = Open(root, "hand.dgcref");
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->GetDotGainValue(5, kReferenceDefault), 6.0, 1e-12);
    EXPECT_EQ(Bytes(*read), File("", "10", "12"));
}

// A file with one item missing: (file text, the item named in the message).
struct MissingCase {
    const char* name;
    std::string text;
    const char* message;
};

class ReferenceFileMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ReferenceFileMissing, IsRefusedWithTheItemNamed)
{
    TestRoot root;
    root.Write("bad.dgcref", GetParam().text);
    LogLines log;
    EXPECT_FALSE(Open(root, "bad.dgcref"));
    EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().message;
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ReferenceFileMissing,
    ::testing::Values(
        MissingCase{"NoBase", "[ReferenceCurve]\nTransitionStartX=10\nTransitionStartY=12\n",
                    "Missing topic/item (ReferenceCurve/BaseCurve) in reference curve RDB file"},
        MissingCase{"NoX", "[ReferenceCurve]\nBaseCurve=\"\"\nTransitionStartY=12\n",
                    "Missing topic/item (ReferenceCurve/TransitionStartX) in reference curve RDB file"},
        MissingCase{"NoY", "[ReferenceCurve]\nBaseCurve=\"\"\nTransitionStartX=10\n",
                    "Missing topic/item (ReferenceCurve/TransitionStartY) in reference curve RDB file"},
        MissingCase{"OtherTopic", "[Other]\nBaseCurve=\"\"\nTransitionStartX=10\nTransitionStartY=12\n",
                    "Missing topic/item (ReferenceCurve/BaseCurve) in reference curve RDB file"},
        MissingCase{"NotANumber",
                    "[ReferenceCurve]\nBaseCurve=\"\"\nTransitionStartX=ten\nTransitionStartY=12\n",
                    "topic/item (ReferenceCurve/TransitionStartX) in reference curve RDB file"},
        MissingCase{"NotAFile", "[ReferenceCurve\nBaseCurve=", "Failed to read RDB stream"}),
    ChainTest::CaseName());

TEST(SarnithChainsReferenceCurve, MissingBaseCurveIsAFailureWithAMessage)
{
    TestRoot root;
    LogLines log;
    root.Write("lost.dgcref", File("nowhere.dgc", "10", "12"));
    EXPECT_FALSE(Open(root, "lost.dgcref"));
    EXPECT_TRUE(log.Contains("Base curve \"nowhere.dgc\" of the reference curve cannot be loaded"));
}

TEST(SarnithChainsReferenceCurve, BaseCurveNamesFromTheFileStayInTheRoot)
{
    TestRoot root;
    // A curve beside the root, reachable by a ".." or absolute name.
    const std::string outside = root.path() + "../outside.dgc";
    for (const std::string& base : {std::string("../outside.dgc"), outside, std::string("sub/x.dgc")}) {
        LogLines log;
        root.Write("escape.dgcref", File(base, "10", "12"));
        EXPECT_FALSE(Open(root, "escape.dgcref")) << base;
        EXPECT_TRUE(log.Contains("Base curve \"" + base + "\" of the reference curve lies outside the curve root"))
            << base;
    }
}

// A reference resource whose curve cannot be built keeps the curve with its status.
struct FailedBuildCase {
    const char* name;
    bool library;
    const char* base;
    const char* line;
};

class ReferenceResourceFailures : public ::testing::TestWithParam<FailedBuildCase> {};

TEST_P(ReferenceResourceFailures, KeepTheCurveWithItsStatus)
{
    TestRoot root;
    LogLines log;
    const FailedBuildCase& c = GetParam();
    auto reference = Reference(c.library ? root.lib() : nullptr, c.base, 10, 12);
    EXPECT_EQ(reference->GetError(), -1);
    ASSERT_TRUE(reference->GetCurve());
    EXPECT_EQ(reference->GetCurve()->GetStatus(), -1);
    EXPECT_EQ(reference->GetCurve()->GetCurveType(), SARNITH_TYPE_REFDGC);
    EXPECT_EQ(reference->GetDotGainValue(50, kReferenceDefault), -1.0);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_TRUE(log.Contains("Construction of advanced reference curve failed"));
    // A curve with a failure status is not saved: the status is the result.
    EXPECT_EQ(reference->SaveAs("failed"), -1);
    EXPECT_EQ(root.Read("refdgc/failed.dgcref"), "");
}

INSTANTIATE_TEST_SUITE_P(
    SarnithChains, ReferenceResourceFailures,
    ::testing::Values(FailedBuildCase{"MissingBase", true, "nowhere.dgc",
                                      "Base curve \"nowhere.dgc\" of the reference curve cannot be loaded"},
                      FailedBuildCase{"NoLibrary", false, "", "No resource manager defined"}),
    ChainTest::CaseName());

TEST(SarnithChainsReferenceCurve, BaseCannotBeAnotherReferenceCurveNorMissing)
{
    TestRoot root;
    LogLines log;
    root.Write("inner.dgcref", File("", "10", "12"));
    root.Write("outer.dgcref", File("inner.dgcref", "10", "12"));
    root.Write("self.dgcref", File("self.dgcref", "10", "12"));
    EXPECT_FALSE(Open(root, "outer.dgcref"));
    EXPECT_FALSE(Open(root, "self.dgcref"));
    auto inner = Open(root, "inner.dgcref");
    ASSERT_TRUE(inner);
    EXPECT_TRUE(log.Contains("cannot be another advanced reference curve"));
    size_t before = log.All().size();
    auto nested = Reference(*inner, 10, 12);
    EXPECT_EQ(nested->GetCurve(), nullptr);
    EXPECT_EQ(nested->GetError(), 0);
    ASSERT_EQ(log.All().size(), before + 1);
    EXPECT_NE(log.All().back().find(
                  "Base curve of an anvanced reference curve cannot be another advanced reference curve"),
              std::string::npos);
    // A base without a curve gives nothing to build on.
    Sarnith_TResource empty(root.lib(), std::string("missing.dgc"), 0);
    ASSERT_EQ(empty.GetCurve(), nullptr);
    auto none = Reference(empty, 10, 12);
    EXPECT_EQ(none->GetCurve(), nullptr);
    EXPECT_EQ(none->GetError(), -1);
}

TEST(SarnithChainsReferenceCurve, FromABaseResourceKeepsItsName)
{
    TestRoot root;
    root.Write("base.dgc", ChainTest::PowerCurveFile(2.0));
    auto base = Open(root, "base.dgc");
    ASSERT_TRUE(base);
    auto reference = Reference(*base, 10, 12);
    ASSERT_TRUE(Usable(reference));
    EXPECT_EQ(Bytes(*reference), File("base.dgc", "10", "12"));
    // An unnamed base that is not the identity cannot be written: the file could not find it again.
    auto unnamed = root.Power("", 2.0);
    auto anonymous = Reference(*unnamed, 10, 12);
    ASSERT_TRUE(Usable(anonymous));
    EXPECT_NEAR(anonymous->GetDotGainValue(90, kReferenceDefault), 100.0 * std::sqrt(0.9), 1e-9);
    LogLines log;
    EXPECT_EQ(Bytes(*anonymous), "");
    EXPECT_EQ(SarnithResourceSaveAs(root.lib(), anonymous.get(), "anonymous"), -1);
    EXPECT_TRUE(log.Contains("no base curve name to write"));
}

TEST(SarnithChainsReferenceCurve, CompensationQueriesFailCleanly)
{
    TestRoot root;
    auto reference = Reference(root.lib(), "", 10, 12);
    ASSERT_TRUE(Usable(reference));
    LogLines log;
    const char* text = "Compensation values should not be requested from a reference curve.";
    double value = 0.0;
    EXPECT_EQ(
        SarnithResourceGetCompensationValue(root.lib(), reference.get(), 50, &value, "", "", "", -1, -1, 1),
        -1);
    EXPECT_EQ(SarnithGetLastError(root.lib()), -1);
    double table[5];
    EXPECT_EQ(
        SarnithResourceGetCompensationTable(root.lib(), reference.get(), 5, table, "", "", "", -1, -1, 1),
        -1);
    EXPECT_EQ(SarnithResourceGetCompensationCurve(root.lib(), reference.get(), 1, "", "", "", -1, -1, 1),
              nullptr);
    EXPECT_TRUE(log.Contains(text));
    try {
        reference->GetCompensationValueInverted(50, kReferenceDefault);
        FAIL() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.message, text);
        EXPECT_EQ(exception.code, 7);
    }
}

TEST(SarnithChainsReferenceCurve, DependentResourcesNameTheTransition)
{
    TestRoot root;
    auto reference = Reference(root.lib(), "", 10, 12);
    ASSERT_TRUE(Usable(reference));
    std::vector<std::string> list;
    EXPECT_EQ(reference->GetCurve()->GetDependentResources(list), 0);
    EXPECT_EQ(list, std::vector<std::string>{"Transition=10.000000,12.000000,Linear"});
    int major = -1;
    int minor = -1;
    EXPECT_EQ(SarnithGetResourceVersion(reference.get(), &major, &minor), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(reference->GetCurve()->GetFileExtension(), ".dgcref");
    EXPECT_EQ(reference->GetCurve()->IsContextSensitive(), 0);
}

TEST(SarnithChainsReferenceCurve, CopiesAnswerAlike)
{
    TestRoot root;
    root.Write("base.dgc", ChainTest::PowerCurveFile(2.0));
    auto reference = Reference(root.lib(), "base.dgc", 10, 12);
    ASSERT_TRUE(Usable(reference));
    Sarnith_TResource copy(*reference);
    ASSERT_TRUE(copy.GetCurve());
    for (double v : {3.0, 10.0, 30.0, 80.0})
        EXPECT_DOUBLE_EQ(copy.GetDotGainValue(v, kReferenceDefault), reference->GetDotGainValue(v, kReferenceDefault));
    EXPECT_EQ(Bytes(copy), Bytes(*reference));
}
