#include "StoreFixture.h"

#include <filesystem>

#include <Colvarin/Library.h>
#include <TestSupport/Files.h>

namespace OstrivoTest {

std::string ChartText::text() const
{
    std::string t = "CGATS.17\nORIGINATOR \"test\"\n";
    t += "KEYWORD \"GUI_NAME\"\nGUI_NAME \"" + guiName + "\"\n";
    if (instrument)
        t += "KEYWORD \"SPECTROPHOTOMETER\"\nSPECTROPHOTOMETER \"" + std::string(instrument) + "\"\n";
    if (version)
        t += "KEYWORD \"LAYOUT_VERSION\"\nLAYOUT_VERSION \"" + std::string(version) + "\"\n";
    if (targetType)
        t += "KEYWORD \"TARGET_TYPE\"\nTARGET_TYPE \"" + std::string(targetType) + "\"\n";
    std::string format = "SAMPLE_ID";
    int fields = 1;
    if (inks == 4) {
        format += " CMYK_C CMYK_M CMYK_Y CMYK_K";
        fields += 4;
    } else if (inks == 3) {
        format += " RGB_R RGB_G RGB_B";
        fields += 3;
    } else {
        for (int i = 1; i <= inks; ++i)
            format += " " + std::to_string(inks) + "CLR_" + std::to_string(i);
        fields += inks;
    }
    if (lab) {
        format += " LAB_L LAB_A LAB_B";
        fields += 3;
    }
    t += "NUMBER_OF_FIELDS " + std::to_string(fields) + "\nBEGIN_DATA_FORMAT\n" + format + "\nEND_DATA_FORMAT\n";
    t += "NUMBER_OF_SETS " + std::to_string(samples) + "\nBEGIN_DATA\n";
    for (int s = 0; s < samples; ++s) {
        t += std::to_string(s + 1);
        for (int i = 0; i < inks; ++i)
            t += " " + std::to_string((s * 10 + i * 5) % 101);
        if (lab)
            t += " " + std::to_string(90 - s) + " 1.5 -2";
        t += "\n";
    }
    t += "END_DATA\n";
    return t;
}

TCgats ChartText::chart() const
{
    const std::string t = text();
    return TCgats(t.data(), t.size());
}

StoreRoot::StoreRoot(const char* calib)
{
    std::filesystem::create_directories(m_root / "cmn");
    std::filesystem::create_directories(m_root / "layout");
    if (calib)
        TestSupport::writeFile(m_root / "cmn" / "calib.res", calib);
}

void StoreRoot::writeLayout(const char* mode, const std::string& file, const std::string& text)
{
    const std::filesystem::path folder = (mode[0] == 'r' ? m_root.path() : m_writable.path()) / "layout";
    std::filesystem::create_directories((folder / file).parent_path());
    TestSupport::writeFile(folder / file, text);
}

void StoreRoot::writeCommon(const std::string& file, const std::string& text)
{
    TestSupport::writeFile(m_root / "cmn" / file, text);
}

TCMSLibraryPtr StoreRoot::library() const
{
    return TCMS_Init(m_root.str(), m_writable.str(), nullptr, false, false);
}

std::string StoreRoot::writableLayoutFolder() const { return (m_writable / "layout").string(); }

} // namespace OstrivoTest
