// The wizard of the real pages over a store of records: the curve set is not opened or saved
// unless a test asks, and the record starts with the catalogue's defaults.
#pragma once

#include "WindowFixtures.h"
#include "WizardDriver.h"

#include <TestSupport/TempDir.h>

#include <HalvornWizard/HVN_Wizard.h>
#include <HalvornWizard/HVN_WizardStep.h>
#include <HalvornWizard/WizardPageRegistry.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace HalvornTest {

inline QString tr(const char* key) { return QString::fromStdString(Halvic::translateKey(key)); }

// The calculation library's template folder on the demo's "curvesets/" and its curve-set
// folder on a new temporary folder while the object lives.
class CurveFolders {
public:
    // Templates from the folder given (ending with "/"), else from the demo's "curvesets/".
    explicit CurveFolders(const std::string& templates = std::string());
    ~CurveFolders();
    CurveFolders(const CurveFolders&) = delete;
    CurveFolders& operator=(const CurveFolders&) = delete;
    std::filesystem::path curveSets() const { return m_curveSets.path(); }

private:
    TestSupport::TempDir m_curveSets;
    std::string m_oldCurveSets;
    std::string m_oldTemplates;
};

// The store, the screen server of the demo screens and a record with the catalogue's defaults.
class SettingsWizard : public Store {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the wizard (shown, not modal) over the record.
    WizardDriver open(int mode = Halvic::kWizardNewRecord);
    // Opens the record, continued at the stage step; the wizard walks to its page.
    WizardDriver openAt(int stageStep);
    Halvic::HVN_WizardStep* page() const;
    // The one child of that type on the current page (a test failure when there is none).
    template <typename T>
    T* child() const
    {
        T* found = page() ? page()->template findChild<T*>() : nullptr;
        EXPECT_NE(found, nullptr);
        return found;
    }
    // Makes the page of registry step 1 (the wizard's first page) with maker until the test ends.
    void firstPageIs(Halvic::WizardPageMakers::Maker maker);
    // Replaces the installation's resources (a link to the demo's) by a folder of links to each
    // demo entry but "curvesets/", which becomes an empty folder of the test (or is missing);
    // the template folder of the calculation library follows it. The new "curvesets/".
    std::filesystem::path ownCurveSets(bool create = true);
    // A new server whose catalogue is the demo's with the flag ("Mandatory", "Fixed") set on
    // each of the fields; its store is empty. Call before opening the wizard.
    void useCatalogueWith(const std::vector<std::pair<std::string, std::string>>& fieldFlags);
    // A curve set made from the demo template for the record's ink set, as the record's.
    void giveCurveSet(const std::string& name = "TQZ_Film_1");
    // The measurement folder of a record name under the test's curve data root.
    std::filesystem::path measurementFolder(const std::string& name) const;

    Halvic::HVN_PrintingCondition record;
    std::unique_ptr<Halvic::HVN_Wizard> wizard;
    std::optional<Halvic::WizardPageMakers> savedMakers;
    std::unique_ptr<CurveFolders> curveFolders;
    int opens = 0;
    int saves = 0;
};

void touch(const std::filesystem::path& path, const std::string& content = "x");

}  // namespace HalvornTest
