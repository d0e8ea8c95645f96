// Three small screen tables written into a temporary folder; each test may replace one.
#pragma once

#include <Quarnibel/HVNScreenSelector.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <memory>
#include <string>

namespace QuarnibelTest {

inline const char* const kConditions =
    "RWMOpticsType\tExposure\tApplication\tScreenRulingLPI\tScreenSet\tCalibrationJob\tDefaultCurve\n"
    "Optics80\tKVB\tCorrugated\t120\tCoarse\tJobC\t<B50>\n"
    "Optics80\tKVB\t*\t120\tFine\tJobF\t<D50>\n"
    "Optics40\t*\t*\t150\tFine\tJobF\t<D45>\n";

inline const char* const kScreens =
    "ScreenSet\tScreenTechnology\tMinDot\tScreenID\tLongName\tOriginalDot\tMinRuling\tMaxRuling\t"
    "FlexoAngles\tOffsetAngles\tParameters\n"
    "Fine\tPRISMEL\t8\t1\tRound P8\tC\t100\t250\ttrue\tfalse\tDB:[5;  2;64;0;0;0.00000;]\n"
    "Fine\tPRISMEL C\t16\t2\tRound PC16\tC\t90\t200\tFALSE\tTrue\tDB:[5;  2;16;0;0;0.00000;]\n"
    "Fine\tPRISMEL\t10\t3\tRound P10\tC\t100\t250\ttrue\tfalse\tDB:[5;  2;80;0;0;0.00000;]\n"
    "Fine\tPRISMEL\t8\t4\tRound P8 bis\tC\t100\t250\ttrue\tfalse\tDB:[5;  2;64;0;0;0.00000;]\n"
    "Coarse\tPRISMEL C\t20\t1\tRound PC20\tC\t100\t250\ttrue\tfalse\tDB:[5;  2;20;0;0;0.00000;]\n";

inline const char* const kPatches =
    "CalibrationJob\tRow\tColumn\tPatchType\tLabel\tScreenTechnology\tDotTechnology\tMinDot\tDotPopulation\tProtection\n"
    "JobF\t2\t1\tPaper\tPaper_false\t\t\t0\t1\tfalse\n"
    "JobF\t1\t3\tScreened\tPrismel_0_8_1_true\tPRISMEL\tPrismel_0\t8\t1\ttrue\n"
    "JobF\t1\t2\tScreened\tPrismel_0_10_1_true\tPRISMEL\tPrismel_0\t10\t1\ttrue\n"
    "JobF\t2\t2\tScreened\tPrismel_0_10_0.5_false\tPRISMEL\tPrismel_0\t10\t0.5\tfalse\n"
    "JobF\t2\t3\tScreened\tPrismel_0_8_0.5_false\tPRISMEL\tPrismel_0\t8\t0.5\tfalse\n"
    "JobF\t3\t2\tScreened\tPrismelC_0_16_0.25_false\tPRISMEL C\tPrismelC_0\t16\t0.25\tfalse\n"
    "JobF\t3\t1\tSolid\tSolid_false\t\t\t0\t1\tfalse\n"
    "JobC\t1\t1\tSolid\tSolid_false\t\t\t0\t1\tfalse\n";

class Tables {
public:
    Tables(std::string conditions = kConditions, std::string screens = kScreens, std::string patches = kPatches)
    {
        TestSupport::writeFile(conditionsPath(), conditions);
        TestSupport::writeFile(screensPath(), screens);
        TestSupport::writeFile(patchesPath(), patches);
    }
    std::string conditionsPath() const { return (m_dir / "HalvicTable.tsv").string(); }
    std::string screensPath() const { return (m_dir / "ScreenSetTable.tsv").string(); }
    std::string patchesPath() const { return (m_dir / "CalibrationJobsTable.tsv").string(); }
    std::unique_ptr<Halvic::HVNScreenSelector> selector() const
    {
        return std::make_unique<Halvic::HVNScreenSelector>(conditionsPath(), screensPath(), patchesPath());
    }

private:
    TestSupport::TempDir m_dir;
};

}  // namespace QuarnibelTest
