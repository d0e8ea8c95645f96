#include <HalvornWizard/HVNW_PressAndSubstrate.h>

#include <HalvornWizard/PCFloatParameter.h>
#include <HalvornWizard/PCIntegerParameter.h>
#include <HalvornWizard/PCStringParameter.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>

#include <QAbstractButton>
#include <QFormLayout>
#include <QSpacerItem>
#include <QWizard>

namespace Halvic {

namespace {

QSpacerItem* gap() { return new QSpacerItem(50, 10, QSizePolicy::Expanding, QSizePolicy::Expanding); }

}  // namespace

HVNW_PressAndSubstrate::HVNW_PressAndSubstrate(HVN_PrintingCondition* record)
    : HVN_SettingsStep(record, "hvn.stepdescription.Press_Substrate")
{
    auto* press = new QFormLayout;
    params.push_back(PCStringParameter::create(&record->pressBrand, kFieldName_PressBrand, press, 64, nullptr));
    params.push_back(PCStringParameter::create(&record->pressType, kFieldName_PressType, press, 64, nullptr));
    press->addItem(gap());
    params.push_back(
        PCFloatParameter::create(&record->printingSpeed, kFieldName_PrintingSpeed, press, Units::MeterPerMinute, nullptr));
    params.push_back(PCFloatParameter::create(&record->sizeWidth, kFieldName_SizeWidth, press, Units::Millimeter, nullptr));
    press->addItem(gap());
    params.push_back(PCFloatParameter::create(&record->aniloxToPlateImpression, kFieldName_AniloxToPlateImpression,
                                              press, Units::Psi, nullptr));
    params.push_back(PCFloatParameter::create(&record->plateToSubstrateImpression,
                                              kFieldName_PlateToSubstrateImpression, press, Units::Psi, nullptr));

    auto* substrate = new QFormLayout;
    params.push_back(
        PCStringParameter::create(&record->substrateMaterial, kFieldName_ConsumableMaterial, substrate, 64, nullptr));
    params.push_back(
        PCStringParameter::create(&record->consumableName, kFieldName_ConsumableName, substrate, 512, nullptr));
    params.push_back(
        PCStringParameter::create(&record->consumableOpacity, kFieldName_ConsumableOpacity, substrate, 64, nullptr));
    params.push_back(PCIntegerParameter::create(&record->consumableThickness, kFieldName_ConsumableThickness,
                                                substrate, Units::Micrometer, nullptr));

    addSection("hvn.title.press", press);
    addSection("hvn.title.substrate", substrate);
    registerParameterFields();
}

void HVNW_PressAndSubstrate::initializePage()
{
    initializeSettings(CompletenessData::PressAndSubstrate, "hvn.specify_press_and_substrate");
}

void HVNW_PressAndSubstrate::updateButtons()
{
    if (QWizard* owner = wizard())
        owner->button(QWizard::CustomButton2)->show();
    updateSettingsButtons({});
}

bool HVNW_PressAndSubstrate::processStep(bool, bool)
{
    return storeParameters();
}

}  // namespace Halvic
