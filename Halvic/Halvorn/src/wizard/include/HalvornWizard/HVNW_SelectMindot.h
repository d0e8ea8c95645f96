// The page of one screen technology on which the operator reviews the analysed patches of the
// min-dot chart, picks the dot population and minimum dot, or rejects the technology.
#pragma once

#include <HalvornWizard/HVN_MinDotControlStrip.h>
#include <HalvornWizard/HVN_WizardStep.h>

#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;

namespace Halvic {

class HVNW_SelectMindot : public HVN_WizardStep {
    Q_OBJECT

public:
    HVNW_SelectMindot(HVN_PrintingCondition* record, const std::string& technology);

    void initializePage() override;
    // Only for a technology that the selected ink's screen set offers.
    bool isStepRequired() override;
    void updateButtons() override;
    bool processStep(bool resuming, bool saveAndQuit) override;

    const std::string& getScreenTechnology() const { return screenTechnology; }
    HVN_MinDotControlStrip* getStrip() const { return strip; }
    QCheckBox* getRejectBox() const { return rejectBox; }

    // The text of "#rm_measurement" for a tone value formula (0 density, 1 colour difference,
    // 2 SCTV) and the density standard's name (used by formula 0 only).
    static QString measurementText(int formula, const std::string& densityName);

public slots:
    void updateDotPopAndMinDot(DotPopulationType dotPop, MinDotType minDot);
    void onRejectClicked();
    void onLinkActivated(const QString& link);

private:
    void fillStrip();
    void updateStripSelection();
    void clearStrip();
    // The grid cell of a population and minimum dot; false when the strip has none.
    bool stripCell(float population, unsigned minDot, int& row, int& column) const;

    std::string screenTechnology;
    QLabel* screenLabel = nullptr;
    QHBoxLayout* separationWidget = nullptr;
    QFormLayout* form = nullptr;
    HVN_MinDotControlStrip* strip = nullptr;
    std::vector<unsigned> availableMinDots;
    std::vector<float> dotPopulations;
    QCheckBox* rejectBox = nullptr;
};

}  // namespace Halvic
