#include <HalvornWizard/HVN_TapeTableModel.h>

#include "InkTableText.h"

#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>

namespace Halvic {

QVariant HVN_TapeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return propertyAlignment(section);
    return HVN_InkPropertiesTableModel::headerData(section, orientation, role);
}

QVariant HVN_TapeTableModel::propertyData(int column, int row) const
{
    if (row < 0 || row >= static_cast<int>(printingCondition->printUnits.size()))
        return QString();
    const PrintingConditionPrintUnit& unit = printingCondition->printUnits[row];
    switch (column) {
    case 0:
        return utf8Text(unit.inkData.inkName);
    case 1:
        return utf8Text(unit.tapeData.brand);
    case 2: return localisedValue(kFieldName_TapeHardness, unit.tapeData.hardness);
    default: return QString();
    }
}

QVariant HVN_TapeTableModel::propertyHeader(int section) const
{
    switch (section) {
    case 0: return headerText("kInkName");
    case 1: return headerText("kBrand");
    case 2: return headerText("kHardness");
    default: return QString::number(section);
    }
}

int HVN_TapeTableModel::propertyColumnCount() const { return 3; }

QVariant HVN_TapeTableModel::propertyAlignment(int) const { return alignment(Qt::AlignLeft); }

}  // namespace Halvic
