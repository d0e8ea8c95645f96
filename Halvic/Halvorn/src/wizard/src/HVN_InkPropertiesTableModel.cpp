#include <HalvornWizard/HVN_InkPropertiesTableModel.h>

#include <HalvornCore/HVN_PrintingCondition.h>

namespace Halvic {

HVN_InkPropertiesTableModel::HVN_InkPropertiesTableModel(HVN_PrintingCondition* printingCondition)
    : printingCondition(printingCondition)
{
}

HVN_InkPropertiesTableModel::~HVN_InkPropertiesTableModel() = default;

QModelIndex HVN_InkPropertiesTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // A flat table: cells inside it only.
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex HVN_InkPropertiesTableModel::parent(const QModelIndex&) const { return QModelIndex(); }

int HVN_InkPropertiesTableModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no rows below it; otherwise every view would see a tree of copies.
    if (parent.isValid())
        return 0;
    return static_cast<int>(printingCondition->printUnits.size());
}

int HVN_InkPropertiesTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return propertyColumnCount();
}

QVariant HVN_InkPropertiesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return propertyData(index.column(), index.row());
    if (role == Qt::TextAlignmentRole)
        return propertyAlignment(index.column());
    return QVariant();
}

bool HVN_InkPropertiesTableModel::setData(const QModelIndex&, const QVariant&, int) { return true; }

QVariant HVN_InkPropertiesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return propertyHeader(section);
    return QString::number(section);
}

void HVN_InkPropertiesTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

QVariant HVN_InkPropertiesTableModel::propertyAlignment(int) const { return QVariant(); }

}  // namespace Halvic
