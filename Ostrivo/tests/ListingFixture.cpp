#include "ListingFixture.h"

#include <filesystem>

#include <Colvarin/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/Files.h>

namespace OstrivoTest {

std::string MeasFile::text() const
{
    const int channels = inks + (allChannels == 0 ? 1 : 0);
    int count = 1;
    for (int i = 0; i < inks; ++i)
        count *= steps;
    if (noGrid)
        count = 0;
    if (inks != channels || inks == 1)
        count += (1 << channels) + 21 * channels;
    std::string t = "CGATS.17\n";
    const auto keyword = [&t](const char* name, const std::string& value) {
        t += std::string("KEYWORD \"") + name + "\"\n" + name + " \"" + value + "\"\n";
    };
    keyword("MEAS_INKS", std::to_string(inks));
    keyword("MEAS_ALL_CHANNELS", std::to_string(allChannels));
    keyword("MEAS_STEPS", std::to_string(steps));
    keyword("MEAS_DEVICE_AT_100", std::to_string(static_cast<int>(at100)));
    keyword("MEAS_DEVICE_AT_0", std::to_string(static_cast<int>(at0)));
    keyword("MEAS_NO_GRID", std::to_string(noGrid));
    t += "NUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n";
    t += "NUMBER_OF_SETS " + std::to_string(count) + "\nBEGIN_DATA\n";
    for (int i = 0; i < count; ++i)
        t += std::to_string(i + 1) + " " +
             (i == 0 && !firstXyz.empty() ? firstXyz : std::to_string(20 + i % 60) + " 30 40") + "\n";
    t += "END_DATA\n";
    return t;
}

DemoInstallation::DemoInstallation()
{
    std::filesystem::create_directories(m_writable / "cmn");
    m_library = TCMS_Init((TestSupport::dataDir() / "cms").string() + "/", m_writable.str(), nullptr, false, false);
    TCMS_MeasureInit(m_library);
}

DemoInstallation::~DemoInstallation() { TCMS_MeasureEnd(); }

void DemoInstallation::writeCmn(const std::string& file, const std::string& text) const
{
    TestSupport::writeFile(m_writable / "cmn" / file, text);
}

void DemoInstallation::writeConfig(const std::string& text) const
{
    TestSupport::writeFile(m_writable / "config.res", text);
    TCMS_Synchronize(m_library);
}

void DemoInstallation::synchronize() const { TCMS_Synchronize(m_library); }

} // namespace OstrivoTest
