#include <HalvornWizard/HVN_InkAniloxDialog.h>

#include <HalvornWizard/PCFloatParameter.h>
#include <HalvornWizard/PCIntegerParameter.h>
#include <HalvornWizard/PCStringParameter.h>

#include "InkDialogFrame.h"

#include <Bellimont/FieldNames.h>

#include <QCheckBox>
#include <QPushButton>

namespace Halvic {

namespace {

// Rows of the limited values.
enum Row { LineScreenRow = 2, AngleOfCellsRow = 3, CellVolumeRow = 4 };

constexpr float kMaxLineScreen = 10000.0f;
constexpr int kMaxAngleOfCells = 1000000;
constexpr float kMaxCellVolume = 10.0f;

}  // namespace

HVN_InkAniloxDialog::HVN_InkAniloxDialog(AniloxData& value, const std::string& inkName)
    : m_inkName(inkName), m_value(&value), m_copy(value)
{
    InkDialogFrame frame =
        beginInkDialog(this, "hvn.select_ink_anilox", "hvn.title.define_ink_anilox_properties", m_inkName);
    m_ok = frame.ok;
    HVN_ParameterEditorDelegate* delegate = this;
    QFormLayout* form = frame.form;
    m_parameters.push_back(PCStringParameter::create(&m_copy.brand, kFieldName_AniloxBrand, form, 64, delegate));
    m_parameters.push_back(PCStringParameter::create(&m_copy.type, kFieldName_AniloxType, form, 64, delegate));
    m_parameters.push_back(
        PCFloatParameter::create(&m_copy.lineScreen, kFieldName_AniloxLineScreen, form, Units::LinesPerInch, delegate));
    m_parameters.push_back(
        PCIntegerParameter::create(&m_copy.angleOfCells, kFieldName_AniloxAngleOfCells, form, Units::Degree, delegate));
    m_parameters.push_back(PCFloatParameter::create(&m_copy.cellVolume, kFieldName_AniloxCellVolume, form,
                                                    Units::BillionCubicMicronsPerSquareInch, delegate));
    finishInkDialog(this, frame);
    m_cancel = frame.cancel;
    m_applyToAll = frame.applyToAll;
    connect(m_ok, &QPushButton::clicked, this, &HVN_InkAniloxDialog::okPressed);
    connect(m_cancel, &QPushButton::clicked, this, &HVN_InkAniloxDialog::cancelPressed);
    for (const auto& parameter : m_parameters)
        parameter->refreshEditor();
    m_ok->setEnabled(isConfirmable() && !anyRefusesText(m_parameters));
}

HVN_InkAniloxDialog::~HVN_InkAniloxDialog() = default;

bool HVN_InkAniloxDialog::isApplyToAllInks() const { return m_applyToAll->checkState() == Qt::Checked; }

bool HVN_InkAniloxDialog::isConfirmable() const
{
    return !m_copy.brand.empty() && !m_copy.type.empty() && m_copy.lineScreen != 0.0f && m_copy.cellVolume != 0.0f;
}

void HVN_InkAniloxDialog::parameterChanged(QWidget* widget)
{
    const int row = storeChangedParameter(m_parameters, widget);
    // A value above its limit is pulled back and shown at once; showing it reports the change
    // again, now within the limit.
    if (row == LineScreenRow && m_copy.lineScreen > kMaxLineScreen) {
        m_copy.lineScreen = kMaxLineScreen;
        m_parameters[row]->refreshEditor();
    }
    if (row == AngleOfCellsRow && m_copy.angleOfCells > kMaxAngleOfCells) {
        m_copy.angleOfCells = kMaxAngleOfCells;
        m_parameters[row]->refreshEditor();
    }
    if (row == CellVolumeRow && m_copy.cellVolume > kMaxCellVolume) {
        m_copy.cellVolume = kMaxCellVolume;
        m_parameters[row]->refreshEditor();
    }
    m_ok->setEnabled(isConfirmable() && !anyRefusesText(m_parameters));
}

void HVN_InkAniloxDialog::okPressed()
{
    *m_value = m_copy;
    done(1);
}

void HVN_InkAniloxDialog::cancelPressed() { done(0); }

}  // namespace Halvic
