// Measurement files (samples, device values from the record, extra samples) and colour transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "TestLibrary.h"

using namespace ColvarinTest;

namespace {

std::string measFile(int inks, int all, int steps, double at100, double at0, int noGrid, int samples)
{
    std::string text = "CGATS.17\n";
    const std::pair<const char*, std::string> keys[] = {
        {"MEAS_INKS", std::to_string(inks)},          {"MEAS_ALL_CHANNELS", std::to_string(all)},
        {"MEAS_STEPS", std::to_string(steps)},        {"MEAS_DEVICE_AT_100", NumberText::format("%g", at100)},
        {"MEAS_DEVICE_AT_0", NumberText::format("%g", at0)},   {"MEAS_NO_GRID", std::to_string(noGrid)}};
    for (const auto& k : keys)
        text += std::string("KEYWORD \"") + k.first + "\"\n" + k.first + " \"" + k.second + "\"\n";
    text += "NUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n";
    text += "NUMBER_OF_SETS " + std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int i = 0; i < samples; ++i)
        text += std::to_string(i + 1) + " " + std::to_string(i) + " " + std::to_string(2 * i) + " 1\n";
    return text + "END_DATA\n";
}

std::vector<double> device(int index, const SFM_PROC_ID& record)
{
    std::vector<double> v(8, -1.0);
    int count = 0;
    if (sfm_det_dev_coord(index, &record, v.data(), &count) != 0)
        return {};
    v.resize(static_cast<std::size_t>(count));
    return v;
}

std::vector<std::string> g_lines;
void collect(const char* text, int percent)
{
    g_lines.push_back(std::string(text).substr(0, 4) + " " + std::to_string(percent));
}

TEST(ColvarinMeasurementFiles, DemoGrid)
{
    const std::string path = (demoRoot() / "cmn" / "FOGRA39L_grid.meas").string();
    sfm_file* file = nullptr;
    SFM_PROC_ID record{};
    double first[3];
    g_lines.clear();
    sfm_set_display_callback(collect);
    ASSERT_EQ(sfm_read_from_raw_data_file(&file, path.c_str(), &record, 0, first), 0) << TCMS_GetLastError();
    EXPECT_EQ(sfm_set_display_callback(nullptr), &collect);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"read 0", "read 100"}));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(record.nInks, 4);
    EXPECT_EQ(record.allChannels, 1);
    EXPECT_EQ(record.nSteps, 3);
    EXPECT_EQ(record.nSamples, 81);
    EXPECT_NEAR(first[1], 87.6, 0.1); // the paper
    double xyz[3];
    EXPECT_EQ(sfm_read_from_raw_data_file(&file, nullptr, &record, 80, xyz), 0);
    EXPECT_LT(xyz[1], 5.0);
    EXPECT_NE(sfm_read_from_raw_data_file(&file, nullptr, &record, 81, xyz), 0);
    EXPECT_EQ(device(1, record), (std::vector<double>{50, 0, 0, 0}));
    EXPECT_EQ(device(3, record), (std::vector<double>{0, 50, 0, 0}));
    EXPECT_EQ(device(80, record), (std::vector<double>{100, 100, 100, 100}));
    EXPECT_TRUE(device(81, record).empty());
    EXPECT_EQ(sfm_close_file(file), 0);
    EXPECT_EQ(sfm_close_file(nullptr), 0);
}

TEST(ColvarinMeasurementFilesLocale, ExtraSamplesAndDeviceRanges)
{
    SFM_PROC_ID one{1, 1, 3, 100.0, 0.0, 0, 26};
    EXPECT_EQ(device(2, one), (std::vector<double>{100}));
    EXPECT_EQ(device(3, one), (std::vector<double>{0}));  // on/off: off
    EXPECT_EQ(device(4, one), (std::vector<double>{100})); // on/off: on
    EXPECT_EQ(device(6, one), (std::vector<double>{5}));   // the 21 steps
    EXPECT_EQ(device(25, one), (std::vector<double>{100}));
    EXPECT_TRUE(device(26, one).empty());

    // Two inks and one channel more; device values 255 (none) to 0 (full).
    SFM_PROC_ID extra{2, 0, 3, 0.0, 255.0, 0, 9 + 8 + 63};
    EXPECT_EQ(device(4, extra), (std::vector<double>{127.5, 127.5, 255}));
    EXPECT_EQ(device(9 + 5, extra), (std::vector<double>{100, 0, 100}));
    EXPECT_EQ(device(9 + 8 + 21 + 3, extra), (std::vector<double>{0, 15, 0}));
    SFM_PROC_ID noGrid{2, 0, 3, 100.0, 0.0, 1, 71};
    EXPECT_EQ(device(0, noGrid), (std::vector<double>{0, 0, 0}));
    SFM_PROC_ID bad{5, 1, 3, 100.0, 0.0, 0, 0};
    EXPECT_TRUE(device(0, bad).empty());

    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "one.meas", measFile(1, 1, 3, 100, 0, 0, 26));
    TestSupport::writeFile(dir / "short.meas", measFile(1, 1, 3, 100, 0, 0, 25));
    TestSupport::writeFile(dir / "huge.meas", measFile(4, 1, 256, 100, 0, 0, 1));
    sfm_file* file = nullptr;
    SFM_PROC_ID record{};
    double xyz[3];
    ASSERT_EQ(sfm_read_from_raw_data_file(&file, (dir / "one.meas").string().c_str(), &record, 25, xyz), 0);
    EXPECT_EQ(xyz[0], 25.0);
    EXPECT_EQ(record.nSamples, 26);
    sfm_close_file(file);
    for (const char* name : {"short.meas", "huge.meas", "none.meas"}) {
        sfm_file* f = nullptr;
        EXPECT_NE(sfm_read_from_raw_data_file(&f, (dir / name).string().c_str(), &record, 0, xyz), 0) << name;
        EXPECT_EQ(f, nullptr) << name;
    }
}

TEST(ColvarinColourTransforms, DemoTransform)
{
    TColTransfPtr t = TCMS_ColTransfDBNew(demo(), "CMYKOGV_ClassicColors to FOGRA39L");
    ASSERT_TRUE(t) << TCMS_GetLastError();
    std::string source, destination;
    ASSERT_EQ(TCMS_ColTransfGetSrcDstProfileNames(t, source, destination, false), 0);
    EXPECT_EQ(source, "CMYKOGV_ClassicColors");
    EXPECT_EQ(destination, "FOGRA39L coated");
    EXPECT_TRUE(TCMS_ProcDBNew(demo(), source.c_str()));
    EXPECT_TRUE(TCMS_ProcDBNew(demo(), destination.c_str()));
    ASSERT_EQ(TCMS_ColTransfGetSrcDstProfileNames(t, source, destination, true), 0);
    EXPECT_EQ(destination, "FOGRA39L%20coated");
    EXPECT_TRUE(TCMS_ColTransfDBNew(demo(), "cmykogv_classiccolors TO fogra39l"));
    EXPECT_FALSE(TCMS_ColTransfDBNew(demo(), "no such transform"));
    EXPECT_NE(TCMS_ColTransfGetSrcDstProfileNames(TColTransfPtr(), source, destination, false), 0);
}

} // namespace
