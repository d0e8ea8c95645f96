#include <HalvornWizard/HVN_AniloxTableModel.h>

#include "InkTableText.h"

#include <HalvornCore/HVN_PrintingCondition.h>

namespace Halvic {

QVariant HVN_AniloxTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return propertyAlignment(section);
    return HVN_InkPropertiesTableModel::headerData(section, orientation, role);
}

QVariant HVN_AniloxTableModel::propertyData(int column, int row) const
{
    if (row < 0 || row >= static_cast<int>(printingCondition->printUnits.size()))
        return QString();
    const PrintingConditionPrintUnit& unit = printingCondition->printUnits[row];
    const AniloxData& anilox = unit.aniloxData;
    switch (column) {
    case 0:
        return utf8Text(unit.inkData.inkName);
    case 1:
        return utf8Text(anilox.brand);
    // The anilox type is shown as stored.
    case 2:
        return utf8Text(anilox.type);
    case 3: return general(anilox.lineScreen) + " lpi";
    case 4: return QString::number(anilox.angleOfCells) + QChar(0x00B0);
    case 5: return general(anilox.cellVolume) + " BCM";
    default: return QString();
    }
}

QVariant HVN_AniloxTableModel::propertyHeader(int section) const
{
    switch (section) {
    case 0: return headerText("kInkName");
    case 1: return headerText("kBrand");
    case 2: return headerText("kType");
    case 3: return headerText("kLineScreen");
    case 4: return headerText("kAngleOfCells");
    case 5: return headerText("kCellVolume");
    default: return QString::number(section);
    }
}

int HVN_AniloxTableModel::propertyColumnCount() const { return 6; }

QVariant HVN_AniloxTableModel::propertyAlignment(int column) const
{
    if (column >= 0 && column <= 2)
        return alignment(Qt::AlignLeft);
    if (column >= 3 && column <= 5)
        return alignment(Qt::AlignRight);
    return QVariant();
}

}  // namespace Halvic
