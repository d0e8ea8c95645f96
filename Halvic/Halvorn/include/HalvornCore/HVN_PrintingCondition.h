// The printing condition under edit: the server's record with the wizard's state between its
// pages and between its runs.
#pragma once

#include <HalvornCore/HVN_InkLinearization.h>

#include <Bellimont/PrintingConditionRecord.h>

#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
};

// The four lines of the wizard state file, each ending with LF; a line break in a value is
// written as a blank.
void writeWizardStateText(const HVN_PrintingCondition& printingCondition, std::ostream& out);
// Sets the four fields from key=value lines (split at the first "="; CR before LF dropped; the
// last line of a key wins). An index or flag without a value keeps its field; a missing browse
// location or technology empties its field.
void readWizardStateText(std::istream& in, HVN_PrintingCondition& printingCondition);

}  // namespace Halvic
