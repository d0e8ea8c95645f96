#include <HalvornWizard/HVN_TapeDialog.h>

#include <HalvornWizard/PCStringParameter.h>

#include "InkDialogFrame.h"

#include <Bellimont/FieldNames.h>

#include <QCheckBox>
#include <QPushButton>

namespace Halvic {

HVN_TapeDialog::HVN_TapeDialog(TapeData& value, const std::string& inkName)
    : m_inkName(inkName), m_value(&value), m_copy(value)
{
    InkDialogFrame frame = beginInkDialog(this, "hvn.select_tape", "hvn.title.define_tape_properties", m_inkName);
    m_ok = frame.ok;
    HVN_ParameterEditorDelegate* delegate = this;
    m_parameters.push_back(PCStringParameter::create(&m_copy.brand, kFieldName_TapeBrand, frame.form, 64, delegate));
    m_parameters.push_back(
        PCStringParameter::create(&m_copy.hardness, kFieldName_TapeHardness, frame.form, 64, delegate));
    finishInkDialog(this, frame);
    m_cancel = frame.cancel;
    m_applyToAll = frame.applyToAll;
    connect(m_ok, &QPushButton::clicked, this, &HVN_TapeDialog::okPressed);
    connect(m_cancel, &QPushButton::clicked, this, &HVN_TapeDialog::cancelPressed);
    for (const auto& parameter : m_parameters)
        parameter->refreshEditor();
    m_ok->setEnabled(isConfirmable() && !anyRefusesText(m_parameters));
}

HVN_TapeDialog::~HVN_TapeDialog() = default;

bool HVN_TapeDialog::isApplyToAllInks() const { return m_applyToAll->checkState() == Qt::Checked; }

bool HVN_TapeDialog::isConfirmable() const { return !m_copy.brand.empty() && !m_copy.hardness.empty(); }

void HVN_TapeDialog::parameterChanged(QWidget* widget)
{
    storeChangedParameter(m_parameters, widget);
    m_ok->setEnabled(isConfirmable() && !anyRefusesText(m_parameters));
}

void HVN_TapeDialog::okPressed()
{
    *m_value = m_copy;
    done(1);
}

void HVN_TapeDialog::cancelPressed() { done(0); }

}  // namespace Halvic
