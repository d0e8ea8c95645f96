#include <HalvornWizard/HVN_InkPropertiesDialog.h>

#include <HalvornWizard/PCIntegerParameter.h>
#include <HalvornWizard/PCStringParameter.h>

#include "InkDialogFrame.h"

#include <Bellimont/FieldNames.h>

#include <QCheckBox>
#include <QPushButton>

namespace Halvic {

HVN_InkPropertiesDialog::HVN_InkPropertiesDialog(InkData& value) : m_value(&value), m_copy(value)
{
    InkDialogFrame frame =
        beginInkDialog(this, "hvn.set_ink_properties", "hvn.title.define_ink_properties", m_copy.inkName);
    m_ok = frame.ok;
    HVN_ParameterEditorDelegate* delegate = this;
    m_parameters.push_back(PCStringParameter::create(&m_copy.brand, kFieldName_InkBrand, frame.form, 64, delegate));
    m_parameters.push_back(PCStringParameter::create(&m_copy.type, kFieldName_InkType, frame.form, 64, delegate));
    m_parameters.push_back(
        PCIntegerParameter::create(&m_copy.viscosity, kFieldName_InkViscosity, frame.form, Units::Second, delegate));
    finishInkDialog(this, frame);
    m_cancel = frame.cancel;
    m_applyToAll = frame.applyToAll;
    connect(m_ok, &QPushButton::clicked, this, &HVN_InkPropertiesDialog::okPressed);
    connect(m_cancel, &QPushButton::clicked, this, &HVN_InkPropertiesDialog::cancelPressed);
    for (const auto& parameter : m_parameters)
        parameter->refreshEditor();
    m_ok->setEnabled(isConfirmable() && !anyRefusesText(m_parameters));
}

HVN_InkPropertiesDialog::~HVN_InkPropertiesDialog() = default;

bool HVN_InkPropertiesDialog::isApplyToAllInks() const { return m_applyToAll->checkState() == Qt::Checked; }

bool HVN_InkPropertiesDialog::isConfirmable() const
{
    // The name has no row: a nameless ink can never be confirmed.
    return !m_copy.inkName.empty() && !m_copy.brand.empty() && !m_copy.type.empty() && m_copy.viscosity != 0;
}

void HVN_InkPropertiesDialog::parameterChanged(QWidget* widget)
{
    storeChangedParameter(m_parameters, widget);
    m_ok->setEnabled(isConfirmable() && !anyRefusesText(m_parameters));
}

void HVN_InkPropertiesDialog::okPressed()
{
    m_value->brand = m_copy.brand;
    m_value->type = m_copy.type;
    m_value->viscosity = m_copy.viscosity;
    done(1);
}

void HVN_InkPropertiesDialog::cancelPressed() { done(0); }

}  // namespace Halvic
