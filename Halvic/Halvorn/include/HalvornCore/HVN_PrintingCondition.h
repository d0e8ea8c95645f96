// The printing condition under edit: the server's record with the wizard's state between its
// pages and between its runs.
#pragma once

#include <HalvornCore/HVN_InkLinearization.h>

#include <Bellimont/PrintingConditionRecord.h>
#include <Brimtal/CVCALC_CScreenInfo.h>
#include <Kindovar/TypedValues.h>
#include <Lumidra/Types.h>

#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace CorvaneCalculator {
class CVCALC_TCGats;
}

namespace Halvic {

class HVN_CurveSet;
class HVN_MeasurementAnalyser;

class HVN_PrintingCondition : public PrintingConditionRecord {
public:
    // A default record with no ink chosen (-1) and no curve set, analyser or wizard state.
    HVN_PrintingCondition();

    // Replaces the print units by one unit with the catalogue's defaults per ink of the record's
    // ink set, named after the ink. inkLinearizations stays as it is.
    void makePrintUnitsFromInkSet();

    // The wizard state file "tqz.state" in the record's measurement folder. Nothing is read or
    // written for an empty name; neither call throws or reports.
    void readWizardState();
    void writeWizardState() const;

    // The curve set of the record: drops the open one, names it after the record, loads it or
    // (from stage step 4) creates it, and fixes the selected ink. Raises HVN_Exception.
    void openCurveSet();
    // Saves when there are entries and measurement files; at stage step 19 also removes the
    // curve set's result files.
    void saveCurveSet();
    // The curve set's formula for the selected ink; the curve set must be open.
    Lumidra::ToneValueFormula getToneValueFormula();

    // The tone charts of the selected ink, one per template of the resources folder's
    // "templates/" (names sorted, case-blind); the list is emptied first and holds the charts
    // made before a failure. "tone_layout_error".
    int makeToneChart(std::vector<std::shared_ptr<CorvaneCalculator::CVCALC_TCGats>>& charts);
    // The min-dot chart of the selected ink's calibration job. "calibrationjob_error"; the screen
    // selector's exceptions pass.
    std::shared_ptr<CorvaneCalculator::CVCALC_TCGats> makeMindotChart();

    // Brings the record, the curve set and the analysis up to date once the wizard has completed
    // a stage step: 4 sizes the linearisation entries, 8 matches the screen condition, 13
    // analyses the selected ink's latest min-dot file, 14 and 16 make its screen and curve-set
    // setup, 18 copies linearisations; other steps do nothing. Raises HVN_Exception.
    void completeStep(const CompletenessData& completeness);

    // The screen the screen tables prescribe for an entry, made on the screen server under a new
    // mnemonic when the server lacks it; its mnemonic. Raises HVN_Exception.
    std::string createScreen(const ScreenTechnologyData& screenTechnology, const HVN_InkLinearization& entry);
    // The calculation library's description of print unit index's screen.
    CorvaneCalculator::CVCALC_CScreenInfo makeScreenInfo(int index);

    // One entry per print unit once sized; entry i belongs to print unit i.
    std::vector<HVN_InkLinearization> inkLinearizations;
    // Shared with every copy.
    std::shared_ptr<HVN_CurveSet> curveSet;
    // Target print-unit index to the source index whose linearisation it takes over.
    std::map<int, int> copyLinearizationFrom;
    // Shared with every copy.
    std::shared_ptr<HVN_MeasurementAnalyser> measurementAnalyser;
    // The wizard reruns the min-dot analysis while this is true.
    bool analysisPending = false;
    // Paths of the tone measurement files per print-unit index, latest last; not stored on the
    // server.
    std::map<int, std::vector<std::string>> toneMeasurementFiles;

    // The wizard state kept in "tqz.state".
    int indexSelectedForLinearizing = -1;
    std::string browseLocation;
    bool reviewScreenPatches = false;
    std::string selectedScreenTechnology;

private:
    // Print unit indexSelectedForLinearizing; "ink_selected_error" naming the index when there is
    // no such unit (or, with entry, no such linearisation entry).
    PrintingConditionPrintUnit& selectedUnit(bool entry);
    // The open curve set; "curveset_does_not_exist" naming the record's curve set when none is.
    HVN_CurveSet& openedCurveSet() const;
    // Matches the screen condition of the selected ink and sets its default curve; resize first
    // gives inkLinearizations one entry per print unit.
    void matchScreenCondition(bool resize);
};

// The tint of a min-dot patch in percent: 0 for a label with "Paper", else 100 with "Solid",
// else 100 × min(0.75, p × 0.75 / reference) for the pixels p = trunc(f × minDot × population),
// f 1 for "PrismelC" labels and 8 otherwise. (The screen cell of ruling and resolution cancels
// out; both are taken for the record.)
double minDotPatchTint(const std::string& label, unsigned minDot, double reference, double dotPopulation,
                       double ruling, double resolution);
// Appends the names of a folder's entries (files and folders; no pipes, devices, dangling links or
// loops of links), sorted case-blind (ties by bytes); their number. A missing folder or a file
// appends nothing and gives 0.
int listFolderEntries(const std::string& folder, std::vector<std::string>& names);

// Copies "FMDotPixels" (XJ_TInt32), "FMTransitionGrayLevel" (XJ_TDouble) and
// "UsesSurfaceScreening" (XJ_TBool) of the screen server's effect values into the description;
// a key missing or of another class leaves its field.
void copyScreenEffects(const XJ_TDict& effects, CorvaneCalculator::CVCALC_CScreenInfo& info);

// The four lines of the wizard state file, each ending with LF; a line break in a value is
// written as a blank.
void writeWizardStateText(const HVN_PrintingCondition& printingCondition, std::ostream& out);
// Sets the four fields from key=value lines (split at the first "="; CR before LF dropped; the
// last line of a key wins). An index or flag without a value keeps its field; a missing browse
// location or technology empties its field.
void readWizardStateText(std::istream& in, HVN_PrintingCondition& printingCondition);

}  // namespace Halvic
