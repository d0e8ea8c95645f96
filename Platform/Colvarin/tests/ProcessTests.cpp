// Colour processes of the demo data: catalogue, descriptions and conversions.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <lcms2.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include "TestLibrary.h"

using namespace ColvarinTest;
namespace fs = std::filesystem;

namespace {

double distance(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(ColvarinProcesses, Catalogue)
{
    const auto names = TCMSDB_ProcList(demo());
    EXPECT_EQ(names,
              (std::vector<std::string>{"CMYK process inks", "CMYKOGV_ClassicColors", "crom_offs", "FOGRA39L coated",
                                        "Lab", "Monitor", "sRGB"}));
    struct Case {
        const char* name;
        int kind;
        int channels;
        int inkSet;
        const char* subType;
    } cases[] = {
        {"FOGRA39L coated", kTCMS_ProcICC, 4, 0, "print"},
        {"fogra39l COATED", kTCMS_ProcICC, 4, 0, "print"},
        {"crom_offs", kTCMS_ProcICC, 4, 0, "print"},
        {"Lab", kTCMS_ProcLab, 3, TCMS::kInkSetNone, "lab"},
        {"Monitor", kTCMS_ProcMonitor, 3, TCMS::kInkSetNone, "calibrator"},
        {"CMYKOGV_ClassicColors", kTCMS_ProcInks, 7, 18, "print"},
        {"CMYK process inks", kTCMS_ProcInks, 4, 0, "inkproc"},
    };
    for (const auto& c : cases) {
        TProcPtr p = TCMS_ProcDBNew(demo(), c.name);
        ASSERT_TRUE(p) << c.name << ": " << TCMS_GetLastError();
        EXPECT_EQ(TCMS_ProcGetKind(p), c.kind);
        EXPECT_EQ(TCMS_ProcGetNrInks(p), c.channels);
        EXPECT_EQ(TCMS_ProcGetInkSet(p), c.inkSet);
        EXPECT_EQ(TCMSDB_ProcGetInkSetNumber(demo(), c.name), c.inkSet);
        EXPECT_STREQ(TCMSDB_ProcGetSubType(demo(), c.name), c.subType);
    }
    EXPECT_FALSE(TCMS_ProcDBNew(demo(), "no such process"));
    EXPECT_EQ(TCMS_GetLastErrorCode(), TCMS::kErrNotFound);
    EXPECT_TRUE(TCMSDB_ProcInkInfo(demo(), "no such process").empty());
    const auto inks = TCMSDB_ProcInkInfo(demo(), "FOGRA39L coated");
    ASSERT_EQ(inks.size(), 4u);
    EXPECT_STREQ(inks[3].GetInkNamePtr(), "black");
    EXPECT_STREQ(inks[0].GetBookNamePtr(), "process");
}

TEST(ColvarinProcesses, ScanForCmykPrintProcesses)
{
    const char* books[] = {"process", "process", "process", "process"};
    const char* names[] = {"cyan", "magenta", "yellow", "black"};
    std::vector<std::string> found;
    int state = 0;
    while (const char* name =
               TCMSDB_ProcScanExt(demo(), &state, "print", "print", 4, 0, 0, books, names, 1, 1, 0, nullptr))
        found.push_back(name);
    EXPECT_EQ(found, (std::vector<std::string>{"crom_offs", "FOGRA39L coated"}));
    // Allowing up to three further inks also finds the seven-colour process.
    found.clear();
    state = 0;
    while (const char* name = TCMSDB_ProcScanExt(demo(), &state, "print", nullptr, 4, 0, 3, books, names, 1,
                                                 0, kTCMS_ProcAny, nullptr))
        found.push_back(name);
    EXPECT_EQ(found,
              (std::vector<std::string>{"CMYK process inks", "CMYKOGV_ClassicColors", "crom_offs", "FOGRA39L coated"}));
    state = 0;
    EXPECT_EQ(TCMSDB_ProcScanExt(demo(), &state, "print", "print", 4, 0, 0, books, names, 1, 1, kTCMS_ProcLab,
                                 nullptr),
              nullptr);
    EXPECT_EQ(TCMSDB_ProcScanExt(demo(), nullptr, "", "", 0, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr),
              nullptr);
}

TEST(ColvarinProcesses, DescriptionAndIccHeader)
{
    TProcPtr p = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    ASSERT_TRUE(p);
    EXPECT_EQ(TCMS_ProcIsICCProc(p), 1);
    EXPECT_EQ(TCMS_ProcIsZandorICCProc(p), 0);
    EXPECT_EQ(TCMS_ProcIsSolvaneProc(p), 0);
    EXPECT_STREQ(TCMS_ProcGetName(p), "FOGRA39L coated");
    EXPECT_STREQ(TCMS_ProcGetChartName(p), "IT8.7/4 (FOGRA39L)");
    EXPECT_STREQ(TCMS_ProcGetGeometryName(p), "45/0");
    EXPECT_STREQ(TCMS_ProcGetIlluminant(p), "D50");
    EXPECT_EQ(TCMS_ProcGetProoferName(p), nullptr);
    char creator[8], version[8], cls[8], space[8], pcs[8], cmm[8];
    unsigned int date[6] = {};
    ASSERT_EQ(TCMS_ProcICCGetHeaderData(p, creator, version, cls, space, pcs, cmm, date), 0);
    EXPECT_STREQ(cls, "prtr");
    EXPECT_STREQ(space, "CMYK");
    EXPECT_STREQ(pcs, "Lab");
    EXPECT_GE(date[0], 2020u);
    EXPECT_GE(date[1], 1u);
    EXPECT_LE(date[1], 12u);
    EXPECT_EQ(
        TCMS_ProcICCGetHeaderData(TCMS_ProcLabNew(demo()), creator, version, cls, space, pcs, cmm, date),
        TCMS::kErrArgument);
}

TEST(ColvarinProcesses, PrintProcessRoundTrips)
{
    TProcPtr p = TCMS_ProcDBNew(demo(), "FOGRA39L coated");
    ASSERT_TRUE(p);
    // Paper and solids as measured (FOGRA39L: paper 95, 0, -2; cyan 55, -37, -50).
    const double device[] = {1, 1, 1, 1, 0, 1, 1, 1};
    double lab[6];
    ASSERT_EQ(TCMS_ProcToLAB(p, device, lab, nullptr, 2), 0);
    const double paper[] = {95.0, 0.0, -2.0}, cyan[] = {55.0, -37.0, -50.0};
    EXPECT_LT(distance(lab, paper), 0.5);
    EXPECT_LT(distance(lab + 3, cyan), 1.5);
    double xyz[3];
    ASSERT_EQ(TCMS_ProcToXYZ(p, device, xyz, nullptr, 1), 0);
    EXPECT_NEAR(xyz[1], 87.6, 0.5);

    struct Case {
        double lab[3];
        std::vector<bool> channels;
    } cases[] = {
        {{70.0, -10.0, -20.0}, {}},
        {{50.0, 20.0, 10.0}, {}},
        {{60.0, 5.0, 5.0}, {true, true, true, false, false, false, false}}, // C, M, Y only
    };
    for (const auto& c : cases) {
        double out[4], reached[3];
        ASSERT_EQ(TCMS_ProcFromLAB(p, true, c.lab, out, reached, nullptr, 1, c.channels, 1), 0);
        for (double v : out) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        if (!c.channels.empty()) {
            EXPECT_EQ(out[3], 1.0); // black stays at the paper
        }
        double back[3];
        ASSERT_EQ(TCMS_ProcToLAB(p, out, back, nullptr, 1), 0);
        EXPECT_LT(distance(back, c.lab), 1.0) << c.lab[0];
        EXPECT_LT(distance(back, reached), 1e-6);
    }
    // Out of gamut: clipped on request, refused otherwise.
    const double bright[] = {99.0, 60.0, 90.0};
    double out[4];
    EXPECT_EQ(TCMS_ProcFromLAB(p, true, bright, out, nullptr, nullptr, 1, {}, 1), 0);
    EXPECT_EQ(TCMS_ProcFromLAB(p, false, bright, out, nullptr, nullptr, 1, {}, 1), TCMS::kErrConversion);
    const double bad[] = {1.5, 0, 0, 0};
    EXPECT_EQ(TCMS_ProcToLAB(p, bad, lab, nullptr, 1), TCMS::kErrArgument);
    EXPECT_EQ(TCMS_ProcToLAB(nullptr, device, lab, nullptr, 1), TCMS::kErrArgument);
}

TEST(ColvarinProcesses, LabMonitorAndInkProcesses)
{
    TProcPtr lab = TCMS_ProcLabNew(demo());
    const double in[] = {0.5, 128.0 / 255.0, 1.0};
    double out[3];
    ASSERT_EQ(TCMS_ProcToLAB(lab, in, out, nullptr, 1), 0);
    EXPECT_DOUBLE_EQ(out[0], 50.0);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(out[2], 127.0);
    double device[3];
    ASSERT_EQ(TCMS_ProcFromLAB(lab, true, out, device, nullptr, nullptr, 1, {}, 1), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(device[i], in[i], 1e-12);

    TProcPtr monitor = TCMS_ProcMonitorNew(demo());
    ASSERT_TRUE(monitor);
    const double white[] = {1, 1, 1};
    ASSERT_EQ(TCMS_ProcToLAB(monitor, white, out, nullptr, 1), 0);
    EXPECT_NEAR(out[0], 100.0, 0.01);
    EXPECT_NEAR(out[1], 0.0, 0.01);

    std::vector<TInkPtr> inks{TIDB_GetInk(demo(), "process", "cyan"),
                              TIDB_GetInk(demo(), "process", "yellow")};
    char name[32];
    TProcPtr two = TCMS_ProcNew(demo(), inks, -1, nullptr, name, sizeof name, nullptr, false);
    ASSERT_TRUE(two);
    EXPECT_STREQ(name, "inks:cyan+yellow");
    const double paperAndCyan[] = {1, 1, 0, 1};
    double labs[6];
    ASSERT_EQ(TCMS_ProcToLAB(two, paperAndCyan, labs, nullptr, 2), 0);
    const double paper[] = {95, 0, -2}, cyan[] = {55, -37, -50};
    EXPECT_LT(distance(labs, paper), 1e-6);
    EXPECT_LT(distance(labs + 3, cyan), 1e-6);
    inks.push_back(TIDB_GetInk(demo(), "ClassicColors", "Missing"));
    EXPECT_FALSE(TCMS_ProcNew(demo(), inks, -1, nullptr, nullptr, 0, nullptr, false));
}

TEST(ColvarinProcesses, WritableProcessesAndRemoval)
{
    TestSupport::TempDir writable;
    fs::create_directories(writable / "processes");
    fs::create_directories(writable / "profiles");
    fs::copy_file(demoRoot() / "profiles" / "FOGRA39L.icc", writable / "profiles" / "Mine.ICC");
    TestSupport::writeFile(writable / "processes" / "lab.res",
                           "[Process]\nname = Lab\nkind = lab\nclass = mine\n");
    TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
    ASSERT_TRUE(library) << TCMS_GetLastError();
    EXPECT_STREQ(TCMS_ProcGetClass(TCMS_ProcDBNew(library, "Lab")), "mine");
    TProcPtr mine = TCMS_ProcDBNew(library, "Mine"); // a profile without description
    ASSERT_TRUE(mine);
    EXPECT_EQ(TCMS_ProcGetNrInks(mine), 4);
    EXPECT_EQ(TCMS_ProcGetInkSet(mine), 0);
    EXPECT_EQ(TCMSDB_ProcRem(library, "FOGRA39L coated"), TCMS::kErrArgument); // read-only data
    EXPECT_EQ(TCMSDB_ProcRem(library, "Mine"), 0);
    EXPECT_FALSE(fs::exists(writable / "profiles" / "Mine.ICC"));
    EXPECT_FALSE(TCMS_ProcDBNew(library, "Mine"));
}

// A named pipe in place of a process's profile, or beside the profiles, is never waited on: the
// process cannot be made, the profile folder's listing passes the pipe over.
TEST(ColvarinProcesses, NamedPipesInPlaceOfProfilesAreRefusedAtOnce)
{
    TestSupport::TempDir writable;
    fs::create_directories(writable / "processes");
    fs::create_directories(writable / "profiles");
    const fs::path pipe = writable / "profiles" / "Piped.icc";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    ASSERT_TRUE(TestSupport::makeNamedPipe(writable / "processes" / "pipe.res"));
    TestSupport::writeFile(writable / "processes" / "piped.res",
                           "[Process]\nname = PipedProcess\nkind = icc\nprofile = Piped.icc\n");
    bool made = true, listed = true;
    EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
        TCMSLibraryPtr library = TCMS_Init(demoRoot().string(), writable.str(), nullptr, true, false);
        ASSERT_TRUE(library) << TCMS_GetLastError();
        made = static_cast<bool>(TCMS_ProcDBNew(library, "PipedProcess"));
        listed = static_cast<bool>(TCMS_ProcDBNew(library, "Piped"));
    })) << "a process waits on its profile";
    EXPECT_FALSE(made);
    EXPECT_FALSE(listed);
}

// An ICC profile file is read only as far as its header's size field: a size above the cap is
// refused unread, however large the file, a file shorter than its size is refused before the
// room for that size is made (a profile of a few kilobytes whose header claims the whole cap of
// 256 MiB), and a file longer than its size is read to that size only; each within 0.1 s and
// 10 MB, in a child held to 1 GiB more address space.
TEST(ColvarinProcesses, ProfileFilesAreReadOnlyToTheSizeTheirHeaderGives)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    ASSERT_TRUE(cmsSaveProfileToMem(srgb, nullptr, &size));
    std::string bytes(size, '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(srgb, bytes.data(), &size));
    cmsCloseProfile(srgb);
    const auto withSize = [&](std::uint32_t field) {
        std::string b = bytes;
        for (int k = 0; k < 4; ++k)
            b[static_cast<std::size_t>(k)] = static_cast<char>(field >> (24 - 8 * k));
        return b;
    };
    constexpr long long kSixGiB = 6LL << 30;
    struct Case {
        const char* name;
        std::string bytes;
        long long fileSize; // past the bytes, a hole
        std::string refusal; // "" when the process is made
    };
    const Case cases[] = {
        {"huge.icc", withSize(0x80000000u), kSixGiB,
         "huge.icc gives a profile size of 2147483648 bytes, more than the 268435456 a profile may have"},
        {"sRGB with a hole.icc", bytes, kSixGiB, ""},
        {"cut.icc", bytes.substr(0, bytes.size() - 1), 0,
         "cut.icc is shorter than the " + std::to_string(size) + " bytes its profile header gives"},
        {"claims the cap.icc", withSize(268435456u), 0,
         "claims the cap.icc is shorter than the 268435456 bytes its profile header gives"},
        {"tiny.icc", withSize(127), 0, "tiny.icc gives a profile size of 127 bytes, less than its header"},
        {"header.icc", bytes.substr(0, 100), 0, "header.icc is shorter than a profile header"},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        TestSupport::writeFile(path, c.bytes);
        if (c.fileSize > 0)
            fs::resize_file(path, static_cast<std::uintmax_t>(c.fileSize));
        auto child = TestSupport::ChildProcess::fork([&](int fd) {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long before = usage.ru_maxrss;
            std::ifstream status("/proc/self/statm");
            unsigned long long pages = 0;
            status >> pages;
            limit.rlim_cur = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + (1ULL << 30);
            setrlimit(RLIMIT_AS, &limit);
            const auto start = std::chrono::steady_clock::now();
            TCMS_ClearLastError();
            const bool made = static_cast<bool>(TCMS_ProcNewFromICCFile(demo(), path.c_str(), "P"));
            const auto took = std::chrono::steady_clock::now() - start;
            getrusage(RUSAGE_SELF, &usage);
            TestSupport::ChildProcess::report(fd, made ? "made" : "refused");
            TestSupport::ChildProcess::report(fd, std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
            TestSupport::ChildProcess::report(fd, std::to_string(usage.ru_maxrss - before));
            TestSupport::ChildProcess::report(fd, TCMS_GetLastError());
            return 0;
        });
        std::string result, micros, grownKb, error;
        ASSERT_TRUE(child.readLine(result, std::chrono::seconds(60)));
        ASSERT_TRUE(child.readLine(micros));
        ASSERT_TRUE(child.readLine(grownKb));
        child.readLine(error);
        child.wait();
        EXPECT_LT(std::stoll(micros), 100000) << "microseconds";
        EXPECT_LT(std::stol(grownKb), 10 * 1024) << "KiB more memory";
        if (!c.refusal.empty()) {
            EXPECT_EQ(result, "refused");
            EXPECT_EQ(error, "cannot read the ICC profile of process P: " + dir.str() + c.refusal);
        } else {
            EXPECT_EQ(result, "made") << error;
        }
    }
}

TEST(ColvarinProcesses, MalformedDescriptionsAreRefused)
{
    const char* cases[] = {
        "[Process]\nkind = paint\n",
        "[Process]\nkind = icc\n",
        "[Process]\nkind = lab\ninkset = many\n",
        "[Process]\nkind = lab\ninks = cyan\n",
        "[Other]\nkind = lab\n",
    };
    for (const char* text : cases) {
        TestSupport::TempDir root;
        fs::create_directories(root / "processes");
        TestSupport::writeFile(root / "processes" / "p.res", text);
        TCMS::ErrorRecord error;
        EXPECT_FALSE(TCMS_Init(root.str(), "", &error, true, false)) << text;
        EXPECT_EQ(error.code, TCMS::kErrData) << text;
    }
}

// The bytes of an RGB matrix/shaper profile (sRGB primaries, D50) with the parametric tone
// curve of the given ICC type on every channel.
std::vector<unsigned char> rgbProfile(int type, const std::vector<double>& parameters)
{
    const cmsCIExyY white{0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, type, parameters.data());
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    std::vector<unsigned char> bytes;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    if (profile)
        cmsCloseProfile(profile);
    return bytes;
}

// A corrupt sRGB profile (its tone curves' parameters damaged) on which LittleCMS gives
// infinities and NaN for every colour: it is refused on opening, never handed out as colours.
TEST(ColvarinProcesses, ProfileConvertingToNoColourIsRefused)
{
    const std::vector<unsigned char> good = rgbProfile(1, {2.2});
    ASSERT_FALSE(good.empty());
    const TProcPtr process = TCMS_ProcNewFromICCData(demo(), good.data(), good.size(), "gamma");
    ASSERT_TRUE(process) << TCMS_GetLastError();
    const double device[6] = {1.0, 1.0, 1.0, 0.25, 0.25, 0.25};
    double lab[6];
    ASSERT_EQ(TCMS_ProcToLAB(process, device, lab, nullptr, 2), 0);
    // White is the profile's white; a quarter on a gamma of 2.2 is Y = 0.25^2.2 of it.
    EXPECT_NEAR(lab[0], 100.0, 0.05);
    EXPECT_NEAR(lab[3], 116.0 * std::cbrt(std::pow(0.25, 2.2)) - 16.0, 0.2);

    const std::string corrupt = TestSupport::readFile(TestSupport::sourceDir() /
                                                      "Platform/Colvarin/fuzz/icc-corpus/infinite-tone-curve.icc");
    ASSERT_FALSE(corrupt.empty());
    {
        // The profile's own conversion in LittleCMS is no colour.
        cmsHPROFILE profile = cmsOpenProfileFromMem(corrupt.data(), static_cast<cmsUInt32Number>(corrupt.size()));
        ASSERT_TRUE(profile);
        cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t = cmsCreateTransform(profile, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL,
                                             INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        ASSERT_TRUE(t);
        double rgb[3] = {1.0, 1.0, 1.0}, out[3];
        cmsDoTransform(t, rgb, out, 1);
        EXPECT_FALSE(std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]));
        cmsDeleteTransform(t);
        cmsCloseProfile(labProfile);
        cmsCloseProfile(profile);
    }
    EXPECT_FALSE(TCMS_ProcNewFromICCData(demo(), corrupt.data(), corrupt.size(), "corrupt"));
    EXPECT_EQ(TCMS_GetLastErrorCode(), TCMS::kErrData);
}

} // namespace
