// What the loop-end tests share: a copy of the demo installation, a record of the ink set CMYK
// with some inks linearised, the demo screen server, and a counting stand-in for stage step 18.
#pragma once

#include "TestInstallation.h"

#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QString>

#include <optional>
#include <set>
#include <thread>
#include <vector>

class QComboBox;

namespace Halvic {
class HVN_InksCopyToTable;
}

namespace HalvornTest {

// A click on the origin cell of the row opens its combo box (every edit trigger is on); the
// open editor of that row, null when none opened. Editors closed before are gone first.
QComboBox* openOriginEditor(Halvic::HVN_InksCopyToTable& table, int row);

inline QString tr(const char* key) { return QString::fromStdString(Halvic::translateKey(key)); }

class LoopEnd : public Installation {
protected:
    void SetUp() override;
    void TearDown() override;

    // The record's print units are the four inks of "CMYK"; those listed get the screen "C".
    void linearize(const std::set<int>& units);
    QString inkName(int unit) const { return QString::fromStdString(record.printUnits.at(unit).inkData.inkName); }

    Halvic::HVN_PrintingCondition record;
    // Calls of the stand-in for stage step 18: each copies screens over the copy map as the record
    // does, on the thread it runs on; failure, when set, is thrown afterwards.
    std::vector<int> completedSteps;
    bool completedOnWorker = false;
    std::optional<Halvic::HVN_Exception> failure;
    std::thread::id guiThread = std::this_thread::get_id();
};

// A page that counts the copy-to model's calls.
class CountingPage : public Halvic::HVN_WizardStep {
public:
    explicit CountingPage(Halvic::HVN_PrintingCondition* record) : HVN_WizardStep(record) {}
    void onTableDataChanged() override { ++changes; }
    bool processStep(bool, bool) override { return true; }
    int changes = 0;
};

}  // namespace HalvornTest
