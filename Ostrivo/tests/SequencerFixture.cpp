#include "SequencerFixture.h"

#include <cstdlib>

#include <Colvarin/Library.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeterFunctions.h>

#include "CurrentMeter.h"

namespace OstrivoTest {

ScriptedMeter::ScriptedMeter(Ostrivo::MeterClass meterClass, const char* name)
{
    m_class = meterClass;
    SetName(name);
}

int ScriptedMeter::SetTarget(int patchesPerStrip, int stripCount, double d1, double d2, double d3, double d4,
                             double d5, double d6, double d7, double d8, double d9, double d10, double d11,
                             double d12)
{
    m_targetCounts[0] = patchesPerStrip;
    m_targetCounts[1] = stripCount;
    targets.push_back({patchesPerStrip, stripCount, {d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12}});
    return 0;
}

int ScriptedMeter::Calibrate()
{
    ++calibrations;
    return calibrateResult == 0 ? 0 : SetError(calibrateResult, nullptr);
}

int ScriptedMeter::GetVisorPosition(double* x, double* y)
{
    if (visor.empty())
        return 0;
    *x = visor.front().first;
    *y = visor.front().second;
    visor.erase(visor.begin());
    return 0;
}

int ScriptedMeter::MoveToPosition(double x, double y)
{
    moves.emplace_back(x, y);
    return 0;
}

int ScriptedMeter::ReleaseSheet()
{
    ++releases;
    return 0;
}

void SequencerTest::SetUp()
{
    DriverTest::SetUp();
    TCMS_MeterDelete();
    TCMS_MeterSetDummy("");
    const char* data = std::getenv("HALVORN_DATA_DIR");
    m_library = TCMS_Init(std::string(data ? data : HALVORN_SOURCE_DIR "/data") + "/cms/", m_writable.str() + "/",
                          nullptr, false, false);
    ASSERT_TRUE(m_library);
    ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
}

void SequencerTest::TearDown()
{
    TCMS_MeterDelete();
    TCMS_MeterSetDummy("");
    TCMS_MeasureEnd();
    DriverTest::TearDown();
}

std::string SequencerTest::LayoutText(int rows, int columns, int count, bool lab, bool cmyk)
{
    std::string t = "CGATS.17\nORIGINATOR \"test\"\n";
    auto keyword = [&t](const char* name, const std::string& value) {
        t += std::string("KEYWORD \"") + name + "\"\n" + name + " " + value + "\n";
    };
    keyword("GUI_NAME", "\"Test chart\"");
    keyword("SPECTROPHOTOMETER", "\"Gretag EyeOne IO\"");
    keyword("LAYOUT_VERSION", "\"1.000000\"");
    if (cmyk)
        keyword("INK_SET", "0");
    keyword("NUMBER_OF_ROWS", std::to_string(rows));
    keyword("NUMBER_OF_COLUMNS", std::to_string(columns));
    keyword("PATCH_WIDTH", "8");
    keyword("PATCH_HEIGHT", "6");
    keyword("GAP_WIDTH", "1");
    keyword("GAP_HEIGHT", "0.5");
    const int inks = cmyk ? 4 : 2;
    std::string format = cmyk ? "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K" : "SAMPLE_ID 2CLR_1 2CLR_2";
    if (lab)
        format += " LAB_L LAB_A LAB_B";
    t += "NUMBER_OF_FIELDS " + std::to_string(1 + inks + (lab ? 3 : 0)) + "\nBEGIN_DATA_FORMAT\n" + format +
         "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(count) + "\nBEGIN_DATA\n";
    for (int s = 0; s < count; ++s) {
        t += std::to_string(s + 1);
        for (int i = 0; i < inks; ++i)
            t += " " + std::to_string(i == 3 ? 0 : (s * (i + 1)) % 101);
        if (lab)
            t += " " + std::to_string(95 - s % 60) + " " + std::to_string(s % 20 - 10) + " 3.5";
        t += "\n";
    }
    return t + "END_DATA\n";
}

bool SequencerTest::AddLayout(const char* name, const std::string& text)
{
    const TCgats chart(text.data(), text.size());
    return chart.GetErrorCode() == 0 && TCMS_LayoutAddFromCgats(name, &chart, "Gretag EyeOne IO", {}, false) == 0;
}

std::shared_ptr<ScriptedMeter> SequencerTest::UseMeter(Ostrivo::MeterClass meterClass, const char* name)
{
    auto meter = std::make_shared<ScriptedMeter>(meterClass, name);
    Ostrivo::ReplaceCurrentMeter(meter);
    return meter;
}

} // namespace OstrivoTest
