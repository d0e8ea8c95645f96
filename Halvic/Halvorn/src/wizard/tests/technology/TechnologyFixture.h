// The surroundings of the screen technology tests: the demo installation, screen tables of the
// tests' own and a printing condition whose selected ink has the min-dot analysis of the full
// chart of the chart-analysis tests' writer.
#pragma once

#include "TestInstallation.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_MeasurementAnalyser.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvic {
class ScreenServerProxy;
}

namespace HalvornTest {

QString tr(const char* key);

// Calibration job rows of one dot technology: every min dot in every population, population 1
// with protection patches when protected.
struct JobStrip {
    std::string job;
    std::string technology;     // "PRISMEL C S4R2"
    std::string dotTechnology;  // "PrismelC_4_2"
    std::vector<unsigned> minDots;
    std::vector<double> populations;
    bool protectedFirst = true;
};

class TechnologyTest : public Installation {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The full chart's analysis, made anew.
    static std::shared_ptr<Halvic::HVN_MeasurementAnalyser> analyse();
    static const std::string& chartPath();
    // Replaces the screen selector by one over these rows of screen set, technology, min dot.
    void useTables(const std::vector<std::tuple<std::string, std::string, unsigned>>& screens,
                   const std::vector<JobStrip>& strips);
    // The default tables: set "SetA" with PRISMEL 7 to 10, PRISMEL C 14 to 20 and PRISMEL C S4R2
    // 16 and 18, "SetB" with PRISMEL S7R3; job "JobA" with ten min dots per technology.
    void useDefaultTables();
    // Selects ink 1 of two with the screen condition (screen set, job).
    void selectInk(const std::string& screenSet, const std::string& job);

    // Opens the wizard (shown, not modal) on a record continued at the stage step; the curve set
    // is neither opened nor saved.
    WizardDriver open(int stageStep);
    // Page ids: 14 the accept page, 15 to 18 the min-dot pages of PRISMEL, PRISMEL C,
    // PRISMEL C S4R2 and PRISMEL S7R3, 19 the technology selection.
    template <typename Page> Page* page(int id) const { return dynamic_cast<Page*>(wizard->page(id)); }

    // Used by useTables as every screen's long name when not empty.
    std::string longName;
    // The screen server useTables puts beside the selector (none by default).
    std::shared_ptr<Halvic::ScreenServerProxy> proxy;
    Halvic::HVN_PrintingCondition record;
    std::unique_ptr<Halvic::HVN_Wizard> wizard;
    // The page table before open put placeholders in place of the settings and ink pages.
    std::optional<Halvic::WizardPageMakers> savedMakers;
};

// Answers the next message box: checks its title, text and detail, then clicks the button.
void answerBox(const QString& title, const QString& text, QMessageBox::StandardButton answer, bool* seen,
               const QString* detail = nullptr);

}  // namespace HalvornTest
