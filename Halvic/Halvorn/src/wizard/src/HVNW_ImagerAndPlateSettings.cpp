#include <HalvornWizard/HVNW_ImagerAndPlateSettings.h>

#include <HalvornWizard/PCFloatParameter.h>
#include <HalvornWizard/PCIntegerParameter.h>
#include <HalvornWizard/PCStringParameter.h>

#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "WizardTexts.h"

namespace Halvic {

namespace {

struct OpticsChoice {
    const char* opticsType;
    const char* foldType;
};

// What each entry of the optics list stores, in the list's order.
const OpticsChoice kOpticsChoices[5] = {{"Optics25", "Z-Fold"}, {"Optics40", "Z-Fold"}, {"Optics40", "U-Fold"},
                                        {"Optics80", "Z-Fold"}, {"Optics80", "U-Fold"}};

}  // namespace

const char* const HVNW_ImagerAndPlateSettings::kOpticsTypes[5] = {"Optics25", "Optics40", "Optics40 V2", "Optics80",
                                                                  "Optics80 V2"};

std::string HVNW_ImagerAndPlateSettings::opticsEntry(const std::string& opticsType, const std::string& foldType)
{
    return foldType == "U-Fold" ? opticsType + " V2" : opticsType;
}

HVNW_ImagerAndPlateSettings::HVNW_ImagerAndPlateSettings(HVN_PrintingCondition* record)
    : HVN_SettingsStep(record, "hvn.stepdescription.Imager_Plate"), opticsCombo(nullptr)
{
    auto* imager = new QFormLayout;
    auto* exposure = new QFormLayout;
    auto* plate = new QFormLayout;

    params.push_back(PCStringParameter::create(&record->imagingDevice, kFieldName_ImagingDevice, imager, 64, nullptr));
    opticsCombo = new QComboBox;
    for (const char* entry : kOpticsTypes)
        opticsCombo->addItem(entry, QString(entry));
    const QString current = QString::fromStdString(opticsEntry(record->imagingOpticsType, record->opticsFoldType));
    const int found = opticsCombo->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        opticsCombo->setCurrentIndex(found);
    imager->addRow(wizardLabelText("hvn.parameter.PlateMaking_Imaging_OpticsType"), opticsCombo);
    // The page's imager works at one resolution only.
    imager->addRow(wizardLabelText("hvn.parameter.PlateMaking_Resolution"), new QLabel("4000 ppi"));
    params.push_back(PCIntegerParameter::create(&record->imagingTamriskParam, kFieldName_ImagingTamriskParam, imager,
                                                Units::None, nullptr));

    exposure->addRow(wizardLabelText("hvn.parameter.PlateMaking_UVExposure_Type"),
                     new QLabel(QString::fromStdString(translateKey("hvn.PlateMaking_UVExposure_Type.KVB"))));
    params.push_back(PCStringParameter::create(&record->uvExposureDescription, kFieldName_UVExposureDescription,
                                               exposure, 512, nullptr));
    params.push_back(PCFloatParameter::create(&record->uvExposureKVBParam1, kFieldName_UVExposureKVBParam1, exposure,
                                              Units::Watt, nullptr));

    params.push_back(PCStringParameter::create(&record->plateType, kFieldName_PlateMakingPlateType, plate, 64, nullptr));
    params.push_back(PCFloatParameter::create(&record->plateThickness, kFieldName_PlateMakingPlateThickness, plate,
                                              Units::Millimeter, nullptr));
    params.push_back(PCFloatParameter::create(&record->plateRelief, kFieldName_PlateMakingPlateRelief, plate,
                                              Units::Millimeter, nullptr));
    params.push_back(PCIntegerParameter::create(&record->plateHardness, kFieldName_PlateMakingPlateHardness, plate,
                                                Units::ShoreA, nullptr));
    params.push_back(
        PCStringParameter::create(&record->plateDeveloper, kFieldName_PlateMakingPlateDeveloper, plate, 64, nullptr));

    addSection("hvn.title.imager", imager);
    addSection("hvn.title.exposure", exposure);
    addSection("hvn.title.plate", plate);
    registerParameterFields();
}

void HVNW_ImagerAndPlateSettings::initializePage()
{
    initializeSettings(CompletenessData::ImagerAndPlate, "hvn.specify_imager_and_plate_settings");
}

void HVNW_ImagerAndPlateSettings::updateButtons() { updateSettingsButtons({opticsCombo}); }

bool HVNW_ImagerAndPlateSettings::processStep(bool, bool)
{
    const bool stored = storeParameters();
    const int index = opticsCombo->currentIndex();
    if (index >= 0 && index < 5) {
        record->imagingOpticsType = kOpticsChoices[index].opticsType;
        record->opticsFoldType = kOpticsChoices[index].foldType;
    }
    if (!stored)
        return false;
    if (record->imagingResolution > 0)
        return true;
    showErrorMessage("hvn.data_undefined", "hvn.data_undefined_resolution", true);
    return false;
}

}  // namespace Halvic
