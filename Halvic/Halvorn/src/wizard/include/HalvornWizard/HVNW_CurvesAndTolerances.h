// The curves and tolerances page: the template curve set of the printing condition, chosen
// from the installation's "curvesets/" with the description of its printing standard; leaving
// the page makes the printing condition's own curve set from it.
#pragma once

#include <HalvornWizard/HVN_WizardStep.h>

#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace Halvic {

class HVNW_CurvesAndTolerances : public HVN_WizardStep {
    Q_OBJECT
public:
    explicit HVNW_CurvesAndTolerances(HVN_PrintingCondition* record);
    ~HVNW_CurvesAndTolerances() override;

    void initializePage() override;
    void updateButtons() override;
    // Stores template, curve-set name, curve set (and, past this step with another template,
    // this step as the record's) only once the curve set is made and matches the ink set.
    bool processStep(bool resuming, bool saveAndQuit) override;

    // The entries of the resources folder's "curvesets/" in case-blind name order: the names
    // without their last extension and the file names.
    static void listCurveSets(std::vector<std::string>& names, std::vector<std::string>& fileNames);
    static std::string curveSetsFolder();

public slots:
    // Shows the printing-standard description of the current template.
    void updateInfo(int index);

private:
    QComboBox* templateCombo;
    QLabel* descriptionLabel;
    std::vector<std::string> fileNames;
};

}  // namespace Halvic
