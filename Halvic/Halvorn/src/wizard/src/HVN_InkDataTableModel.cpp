#include <HalvornWizard/HVN_InkDataTableModel.h>

#include "InkTableText.h"

#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>

namespace Halvic {

QVariant HVN_InkDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return propertyAlignment(section);
    return HVN_InkPropertiesTableModel::headerData(section, orientation, role);
}

QVariant HVN_InkDataTableModel::propertyData(int column, int row) const
{
    if (row < 0 || row >= static_cast<int>(printingCondition->printUnits.size()))
        return QString();
    const InkData& ink = printingCondition->printUnits[row].inkData;
    switch (column) {
    case 0:
        return utf8Text(ink.inkName);
    case 1:
        return utf8Text(ink.brand);
    case 2: return localisedValue(kFieldName_InkType, ink.type);
    case 3: return QString::number(ink.viscosity) + " sec";
    default: return QString();
    }
}

QVariant HVN_InkDataTableModel::propertyHeader(int section) const
{
    switch (section) {
    case 0: return headerText("kInkName");
    case 1: return headerText("kBrand");
    case 2: return headerText("kType");
    case 3: return headerText("kViscosity");
    default: return QString::number(section);
    }
}

int HVN_InkDataTableModel::propertyColumnCount() const { return 4; }

QVariant HVN_InkDataTableModel::propertyAlignment(int column) const
{
    if (column >= 0 && column <= 2)
        return alignment(Qt::AlignLeft);
    if (column == 3)
        return alignment(Qt::AlignRight);
    return QVariant();
}

}  // namespace Halvic
