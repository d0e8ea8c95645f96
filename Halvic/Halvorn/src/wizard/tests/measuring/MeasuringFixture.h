// The wizard over a copy of the demo installation, opened at one real page of the per-ink loop:
// the pages before it are test pages, the record is set up as the earlier pages leave it.
#pragma once

#include "TestInstallation.h"
#include "TestPages.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CErrorHandler.h>

#include <TestSupport/TempDir.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace HalvornTest {

// The demo calibration job of Optics40 at 150 lpi.
extern const char* const kDemoJob;  // "MDS_Optics40"

QString tr(const char* key);
// The title of a page of the stage step with the text of the key.
QString stageTitle(int stageStep, const char* key);

class MeasuringWizard : public Installation {
protected:
    void SetUp() override;
    void TearDown() override;

    // The curve root with the demo template and a curve set of the record made from it.
    void openCurveSet();
    // The wizard with the real page of the registry step, the record resuming there (or at the
    // registry step resumeAt, from where the operator goes on); the steps of alsoReal get their
    // real pages too.
    WizardDriver open(int step, int resumeAt = 0, const std::vector<int>& alsoReal = {});
    Halvic::HVN_WizardStep* page() const;
    std::filesystem::path resources() const;

    Halvic::HVN_PrintingCondition record;
    std::unique_ptr<Halvic::HVN_Wizard> wizard;
    PageLog log;
    std::optional<TestPageTable> table;
    CorvaneCalculator::CErrorHandler handler{0};
    TestSupport::TempDir curveRoot;
    std::string oldCurveSets, oldTemplates;
    bool curveRootSet = false;
};

}  // namespace HalvornTest
