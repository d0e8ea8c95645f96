// What the settings pages share: side-by-side titled sections of parameter editor rows bound
// to record fields, registered as wizard fields so that mandatory ones hold Next back, and
// stored into the record when the page is left.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

#include <memory>
#include <string>
#include <vector>

class QFormLayout;
class QHBoxLayout;
class QWidget;

namespace Halvic {

class PCEditableParameter;

class HVN_SettingsStep : public HVN_WizardStep {
public:
    HVN_SettingsStep(HVN_PrintingCondition* record, const char* descriptionKey);
    ~HVN_SettingsStep() override;

    const std::vector<std::shared_ptr<PCEditableParameter>>& parameters() const { return params; }
    // Not complete while a number field holds a text it refuses.
    bool isComplete() const override;

protected:
    // A section: the title above the form, margins 20; added to the row of sections.
    void addSection(const char* titleKey, QFormLayout* form);
    // Registers every editor's widget under its wizard field name (default property of its
    // class), each change of it rechecking completeness; call once all rows are made.
    void registerParameterFields();
    // The page's title and every editor shown from the record.
    void initializeSettings(int stageStep, const char* titleKey);
    // Save and quit on unless the record is completed; then every editor widget, the extra
    // widgets and Save and quit are disabled.
    void updateSettingsButtons(const std::vector<QWidget*>& extraWidgets);
    // Every wizard field into its record field; while a number field holds a text it refuses,
    // nothing is stored and the answer is false (the page is not to be left).
    bool storeParameters();

    std::vector<std::shared_ptr<PCEditableParameter>> params;

private:
    QHBoxLayout* sections;
};

}  // namespace Halvic
