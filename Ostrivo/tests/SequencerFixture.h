// Test fixture of the sequencers: the demo colour-management data with layouts added in memory,
// and a scripted instrument of any class put in place as the current instrument.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Colvarin/Types.h>
#include <Ostrivo/TSpectrophotometer.h>
#include <TestSupport/TempDir.h>

#include "DriverFixture.h"

namespace OstrivoTest {

// An instrument that answers as scripted and keeps what the sequencer told it.
class ScriptedMeter : public TSpectrophotometer {
public:
    struct Target {
        int count = 0, strips = 0;
        std::vector<double> lengths; // the 12 doubles
    };
    explicit ScriptedMeter(Ostrivo::MeterClass meterClass, const char* name = "Scripted");

    int SetTarget(int patchesPerStrip, int strips, double d1, double d2, double d3, double d4, double d5, double d6,
                  double d7, double d8, double d9, double d10, double d11, double d12) override;
    int Calibrate() override;
    int GetVisorPosition(double* x, double* y) override;
    int MoveToPosition(double x, double y) override;
    int ReleaseSheet() override;
    int GetTargetStripCount() override { return strips; }
    int MeasureStarted() override { return 11; }
    int TargetLoaded() override { return 12; }
    int PageInserted() override { return 13; }

    std::vector<Target> targets;
    std::vector<std::pair<double, double>> moves;
    std::vector<std::pair<double, double>> visor; // next visor positions; none: outputs untouched
    int calibrateResult = 0;
    int calibrations = 0;
    int releases = 0;
    int strips = 0;
};

class SequencerTest : public DriverTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A CGATS layout text: rows x columns per table, count samples of 4 inks, device values
    // of sample s: (s, 2s, 3s, 0) % 101 percent; lab adds reference Lab.
    static std::string LayoutText(int rows, int columns, int count, bool lab, bool cmyk = true);
    // Adds a layout in memory; false on failure.
    static bool AddLayout(const char* name, const std::string& text);
    // Puts a scripted instrument in place as the current one.
    static std::shared_ptr<ScriptedMeter> UseMeter(Ostrivo::MeterClass meterClass, const char* name = "Scripted");

    TestSupport::TempDir m_writable;
    TCMSLibraryPtr m_library;
};

} // namespace OstrivoTest
