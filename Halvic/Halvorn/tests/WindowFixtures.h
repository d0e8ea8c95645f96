// Fixtures of the program's windows: an installation with a store of named records, a scripted
// wizard and a main window over them.
#pragma once

#include "TestInstallation.h"

#include <HalvornCore/HVN_WizardFactory.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvic {
class HVN_PrintingCondition;
}

namespace HalvornTest {

// An installation whose database service is a wrapper over a new store.
class Store : public Installation {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds records through a second connection, as another program would.
    void addRecords(const std::vector<std::string>& names, const std::string& inkSet = std::string());
    std::vector<std::string> storedNames() const;
    std::string keyOf(const std::string& name) const;

    std::optional<ScopedEnvironment> m_server;
};

// What the scripted wizard does in one run: edit the record, say whether it was saved.
struct WizardScript {
    std::function<void(Halvic::HVN_PrintingCondition&)> edit;
    bool saved = true;
    int runs = 0;
    int lastMode = 0;
    int deletions = 0;
    // Files the run made and registered; deleteMeasurementFiles removes them.
    std::vector<std::string> registeredFiles;
};

// Installs a wizard factory that plays the script; the real factory comes back at the end.
class ScriptedWizard {
public:
    explicit ScriptedWizard(WizardScript& script);
    ~ScriptedWizard();
};

}  // namespace HalvornTest
