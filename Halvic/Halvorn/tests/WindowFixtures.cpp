// Fixtures of the program's windows.
#include "WindowFixtures.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>
#include <Bellimont/ServerProxy.h>

#include <filesystem>

namespace HalvornTest {

void Store::SetUp()
{
    Installation::SetUp();
    m_server.emplace("XJ_SERVER", std::nullopt);
    Halvic::HVN_ApplicationContext::getPrintingConditionDatabase() = std::make_shared<Halvic::HVN_Halvic>();
}

void Store::TearDown()
{
    Halvic::HVN_ApplicationContext::getPrintingConditionDatabase().reset();
    m_server.reset();
    Installation::TearDown();
}

void Store::addRecords(const std::vector<std::string>& names, const std::string& inkSet)
{
    Halvic::HVN_ServerProxy proxy("localhost");
    for (const std::string& name : names) {
        Halvic::PrintingConditionRecord record;
        Halvic::makePrintingConditionRecordDefaults(record);
        record.name = name;
        // A fixed date: the overview shows it.
        record.creationDate = "2026-01-15T09:30:00Z";
        if (!inkSet.empty())
            record.inkSetName = inkSet;
        proxy.addPrintingCondition(record);
    }
}

std::vector<std::string> Store::storedNames() const
{
    Halvic::HVN_ServerProxy proxy("localhost");
    std::vector<Halvic::PrintingConditionRecord::RecordOverview> rows;
    proxy.getOverviewParametersTable({Halvic::kFieldName_PrintingConditionName}, rows, 0, -1);
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row.values.at(Halvic::kFieldName_PrintingConditionName));
    return names;
}

std::string Store::keyOf(const std::string& name) const
{
    Halvic::HVN_ServerProxy proxy("localhost");
    std::vector<Halvic::PrintingConditionRecord::RecordOverview> rows;
    proxy.getOverviewParametersTable({Halvic::kFieldName_PrintingConditionName}, rows, 0, -1);
    for (const auto& row : rows)
        if (row.values.at(Halvic::kFieldName_PrintingConditionName) == name)
            return row.key;
    return std::string();
}

namespace {

class ScriptedRun : public Halvic::HVN_WizardRun {
public:
    ScriptedRun(WizardScript& script, Halvic::HVN_PrintingCondition* record, int mode)
        : m_script(script), m_record(record)
    {
        ++m_script.runs;
        m_script.lastMode = mode;
    }
    int exec() override
    {
        if (m_script.edit)
            m_script.edit(*m_record);
        // Save and quit stores the record as the wizard does; a refused record leaves it unsaved.
        m_stored = m_script.saved && storeRecord();
        return m_stored ? 1 : 0;
    }
    int isUnsaved() override { return m_stored ? 0 : 1; }
    void deleteMeasurementFiles() override
    {
        ++m_script.deletions;
        Halvic::deleteFile(m_script.registeredFiles);
    }

private:
    WizardScript& m_script;
    Halvic::HVN_PrintingCondition* m_record;
    bool m_stored = false;
};

}  // namespace

ScriptedWizard::ScriptedWizard(WizardScript& script)
{
    Halvic::setWizardFactory([&script](Halvic::HVN_PrintingCondition* record, int mode) {
        return std::unique_ptr<Halvic::HVN_WizardRun>(new ScriptedRun(script, record, mode));
    });
}

ScriptedWizard::~ScriptedWizard() { Halvic::setWizardFactory({}); }

}  // namespace HalvornTest
