// The DGC function family: handle and kind checks, getters and setters, saving in each format.
#include "FilesTestSupport.h"

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

#include <TestSupport/Files.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <filesystem>
#include <functional>

namespace {

using Lib = Sarnith::Sarnith_TResourceMgr;
using Res = Sarnith::Sarnith_TResource;

struct NullHandleCase {
    const char* message;
    std::function<int(Lib*, Res*)> call;
};

TEST(SarnithFilesExports, NullResourceTable)
{
    FilesTest::CurveRoot root;
    double d = 0;
    int i = 0;
    char text[32];
    const NullHandleCase cases[] = {
        {"Could not retrieve the smoothing factor: resourceHandle was not properly initialized ",
         [&](Lib* l, Res* r) { return SarnithDGCGetSmoothingFactor(l, r, &d); }},
        {"Could not retrieve optimize value: resourceHandle",
         [&](Lib* l, Res* r) { return SarnithDGCGetOptimize(l, r, &i); }},
        {"Could swap measured values: resourceHandle",
         [&](Lib* l, Res* r) { return SarnithDGCSwapMeasuredValues(l, r); }},
        {"Could not save the DGC as reference: the resourceHandle was not properly initialized ",
         [&](Lib* l, Res* r) { return SarnithDGCSaveAsRef(l, r, "x"); }},
        {"Could not check if resource is reference",
         [&](Lib* l, Res* r) { return SarnithDGCIsRef(l, r, &i); }},
        {"Could not set the annotation text",
         [&](Lib* l, Res* r) { return SarnithDGCSetAnnotation(l, r, "a"); }},
        {"Could not retrieve the annotation text",
         [&](Lib* l, Res* r) { return SarnithDGCGetAnnotation(l, r, text, 32); }},
        {"Could not add measured values",
         [&](Lib* l, Res* r) { return SarnithDGCAddMeasuredValues(l, r, 0, nullptr, nullptr, 0); }},
    };
    for (const NullHandleCase& c : cases) {
        FilesTest::LogLines log;
        EXPECT_EQ(c.call(root.lib(), nullptr), -1) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
    EXPECT_EQ(SarnithDGCSetSaveFormat(nullptr, 1), -1);
}

TEST(SarnithFilesExports, WrongKindTable)
{
    FilesTest::CurveRoot root;
    Res* identity = SarnithDGCNew(root.lib(), "<none>");
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(SarnithResourceGetType(root.lib(), identity), SARNITH_TYPE_IDENTITY);
    double d = 0;
    int i = 0;
    struct Case {
        const char* message;
        std::function<int()> call;
    } cases[] = {
        {"Could not retrieve the dot gain value: wrong curve type",
         [&] { return SarnithDGCGetDotGainValue(root.lib(), identity, 10, &d); }},
        {"Could not save in ASCII format: only supported for MV DGC curve type",
         [&] { return SarnithDGCSaveAsASCII(root.lib(), identity, root.path("x.txt").c_str(), '.'); }},
        {"Could not save as ref: wrong curve type",
         [&] { return SarnithDGCSaveAsRef(root.lib(), identity, "x"); }},
        {"Could not set keep 0 value: wrong curve type",
         [&] { return SarnithDGCSetKeep0(root.lib(), identity, 1); }},
        {"Could not retrieve the optimize value: wrong curve type",
         [&] { return SarnithDGCGetOptimize(root.lib(), identity, &i); }},
    };
    for (const Case& c : cases) {
        FilesTest::LogLines log;
        EXPECT_EQ(c.call(), -1) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
    EXPECT_EQ(SarnithDGCIsRef(root.lib(), identity, &i), 0);
    EXPECT_EQ(i, 0);
    SarnithResourceClose(root.lib(), identity);
}

TEST(SarnithFilesExports, NullLibraryHandle)
{
    FilesTest::LogLines log;
    EXPECT_EQ(SarnithDGCNew(nullptr, "a.dgc"), nullptr);
    EXPECT_TRUE(log.contains("Could not make new dgc resource"));
    EXPECT_TRUE(log.contains("Curve library was not properly initialized"));
    EXPECT_EQ(SarnithDGCNewFromASCIIFile(nullptr, "f.txt", 0, '.'), nullptr);
    double d = 0;
    EXPECT_EQ(SarnithDGCGetMinValue(nullptr, nullptr, &d), -1);
}

TEST(SarnithFilesExports, GettersAndSetters)
{
    FilesTest::CurveRoot root;
    Lib* lib = root.lib();
    Res* res = SarnithDGCNew(lib, "params.dgc");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(SarnithResourceIsChanged(lib, res), 0);
    EXPECT_EQ(SarnithDGCGetNrOfMeasuredValues(lib, res), 2);
    int keep = 0;
    EXPECT_EQ(SarnithDGCSetKeep0(lib, res, 5), 0);
    EXPECT_EQ(SarnithDGCGetKeep0(lib, res, &keep), 0);
    EXPECT_EQ(keep, 64);
    double value = 0;
    EXPECT_EQ(SarnithDGCSetSmoothingFactor(lib, res, 0.05), 0);
    EXPECT_EQ(SarnithDGCGetSmoothingFactor(lib, res, &value), 0);
    EXPECT_EQ(value, 0.05);
    EXPECT_EQ(SarnithDGCSetMaxDensity(lib, res, 1.9), 0);
    EXPECT_EQ(SarnithDGCGetMaxDensity(lib, res, &value), 0);
    EXPECT_EQ(value, 1.9);
    EXPECT_EQ(SarnithDGCSetAnnotation(lib, res, "Hall\xc3\xb6"), 0);
    char small[4] = "xyz";
    EXPECT_NE(SarnithDGCGetAnnotation(lib, res, small, 4), 0);
    char text[64];
    EXPECT_EQ(SarnithDGCGetAnnotation(lib, res, text, sizeof text), 0);
    EXPECT_STREQ(text, "Hall\xc3\xb6");
    char name[8];
    EXPECT_EQ(SarnithDGCGetReference(lib, res, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(SarnithDGCSetReference(lib, res, ""), 0);
    double gain = -5;
    EXPECT_EQ(SarnithDGCGetDotGainValue(lib, res, 50, &gain), 0);
    EXPECT_NEAR(gain, 50, 1.0);
    double params[6];
    EXPECT_EQ(SarnithDGCGetBumpParams(lib, res, params), 0);
    // Setting the save format keeps an earlier last error.
    lib->SetLastError(-7);
    EXPECT_EQ(SarnithDGCSetSaveFormat(res, 1), 0);
    EXPECT_EQ(SarnithGetLastError(lib), -7);
    SarnithResourceClose(lib, res);
}

TEST(SarnithFilesExports, NonFiniteValuesAreRefusedAndChangeNothing)
{
    FilesTest::CurveRoot root;
    Lib* lib = root.lib();
    Res* res = SarnithDGCNew(lib, "finite.dgc");
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(SarnithDGCAddMeasuredValue(lib, res, 50, 60, 0), 1);
    ASSERT_EQ(SarnithDGCSaveAs(lib, res, "finite.dgc"), 0);
    const std::string saved = TestSupport::readFile(root.path("finite.dgc"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::function<int(double)> setters[] = {
        [&](double v) { return SarnithDGCSetSmoothingFactor(lib, res, v); },
        [&](double v) { return SarnithDGCSetMaxDensity(lib, res, v); },
        [&](double v) { return SarnithDGCSetMinValue(lib, res, v); },
        [&](double v) { return SarnithDGCSetMaxValue(lib, res, v); },
        [&](double v) { return SarnithDGCSetKeep0Range(lib, res, v); },
        [&](double v) { return SarnithDGCSetLeftDerivativeValue(lib, res, v); },
        [&](double v) { return SarnithDGCSetLeftBumpRange(lib, res, v); },
        [&](double v) { return SarnithDGCAddMeasuredValue(lib, res, v, 40, 0); },
        [&](double v) { return SarnithDGCAddMeasuredValue(lib, res, 30, v, 0); },
        [&](double v) {
            const double x[2] = {20, 25}, y[2] = {22, v};
            return SarnithDGCAddMeasuredValues(lib, res, 2, x, y, 0);
        },
        [&](double v) { return SarnithDGCChangeMeasuredValue(lib, res, 50, 60, 50, v, 0); },
        [&](double v) { return SarnithDGCChangeMeasuredValueByIndex(lib, res, 1, 1, v, 0); },
        [&](double v) {
            const double values[2] = {1, v};
            return SarnithDGCSetCompensationValues(lib, res, 2, values);
        },
    };
    int index = 0;
    for (const auto& set : setters) {
        for (double value : {nan, inf, -inf}) {
            FilesTest::LogLines log;
            EXPECT_EQ(set(value), -1) << index << " " << value;
            bool logged = false;
            for (const std::string& line : log.lines())
                logged = logged || line.find("is not a finite number") != std::string::npos;
            EXPECT_TRUE(logged) << index;
        }
        ++index;
    }
    EXPECT_EQ(SarnithDGCGetNrOfMeasuredValues(lib, res), 3);
    double gain = 0;
    EXPECT_EQ(SarnithDGCGetDotGainValue(lib, res, 50, &gain), 0);
    EXPECT_TRUE(std::isfinite(gain));
    ASSERT_EQ(SarnithDGCSaveAs(lib, res, "finite.dgc"), 0);
    EXPECT_EQ(TestSupport::readFile(root.path("finite.dgc")), saved);
    SarnithResourceClose(lib, res);
}

struct SaveCase {
    int format;
    const char* name;
    const char* file; // as written
    const char* start;
};

TEST(SarnithFilesExports, SaveFormatsTable)
{
    const SaveCase cases[] = {
        {0, "bin.dgc", "bin.dgc", "\xCC\xCF\xCB\xC0"},
        {1, "xml.dgc", "xml.dgcx", "<?xml"},
    };
    FilesTest::CurveRoot root;
    for (const SaveCase& c : cases) {
        Res* res = SarnithDGCNew(root.lib(), c.name);
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(SarnithDGCSetSaveFormat(res, c.format), 0);
        EXPECT_EQ(SarnithDGCSaveAs(root.lib(), res, c.name), 0) << c.name;
        const std::string bytes = TestSupport::readFile(root.path(c.file));
        EXPECT_EQ(bytes.compare(0, std::strlen(c.start), c.start), 0) << c.file;
        Res* opened = SarnithDGCOpen(root.lib(), c.file, 0);
        ASSERT_NE(opened, nullptr) << c.file;
        EXPECT_EQ(SarnithDGCGetNrOfMeasuredValues(root.lib(), opened), 2);
        SarnithResourceClose(root.lib(), opened);
        EXPECT_EQ(SarnithDGCSaveAsRef(root.lib(), res, "asref"), 0);
        int isRef = 0;
        EXPECT_EQ(SarnithDGCIsRef(root.lib(), res, &isRef), 0);
        EXPECT_EQ(isRef, 1);
        SarnithResourceClose(root.lib(), res);
    }
    EXPECT_TRUE(std::filesystem::exists(root.path("refdgc/asref.dgcx")) ||
                std::filesystem::exists(root.path("refdgc/asref.dgc")));
}

} // namespace
