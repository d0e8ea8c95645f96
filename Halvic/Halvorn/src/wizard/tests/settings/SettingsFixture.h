// The wizard of the real pages over a store of records: the curve set is not opened or saved
// unless a test asks, and the record starts with the catalogue's defaults.
#pragma once

#include "WindowFixtures.h"
#include "WizardDriver.h"

#include <HalvornWizard/HVN_Wizard.h>
#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

namespace HalvornTest {

inline QString tr(const char* key) { return QString::fromStdString(Halvic::translateKey(key)); }

class SettingsWizard : public Store {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the wizard (shown, not modal) over the record.
    WizardDriver open(int mode = Halvic::kWizardNewRecord);
    Halvic::HVN_WizardStep* page() const;
    // The one child of that type on the current page (a test failure when there is none).
    template <typename T>
    T* child() const
    {
        T* found = page() ? page()->template findChild<T*>() : nullptr;
        EXPECT_NE(found, nullptr);
        return found;
    }
    // The measurement folder of a record name under the test's curve data root.
    std::filesystem::path measurementFolder(const std::string& name) const;

    Halvic::HVN_PrintingCondition record;
    std::unique_ptr<Halvic::HVN_Wizard> wizard;
    int opens = 0;
    int saves = 0;
};

void touch(const std::filesystem::path& path, const std::string& content = "x");

}  // namespace HalvornTest
