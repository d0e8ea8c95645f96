#include <HalvornWizard/HVN_InksCopyToTableModel.h>

#include <HalvornWizard/HVN_InksCopyFromTableModel.h>
#include <HalvornWizard/HVN_WizardRules.h>
#include <HalvornWizard/HVN_WizardStep.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <algorithm>

namespace Halvic {

namespace {

const char* const kPlaceholderKey = "hvn.copy_Linearization_select";

}  // namespace

HVN_InksCopyToTableModel::HVN_InksCopyToTableModel(HVN_PrintingCondition* record, HVN_WizardStep* page)
    : record(record), page(page)
{
}

void HVN_InksCopyToTableModel::reload()
{
    beginResetModel();
    if (!record->inkSetName.empty())
        rebuildLists();
    endResetModel();
}

void HVN_InksCopyToTableModel::rebuildLists()
{
    targetList.clear();
    sourceList.clear();
    const std::size_t inks = HVN_ApplicationContext::getInksInInkSet(record->inkSetName).size();
    const std::size_t count = std::min(inks, record->printUnits.size());
    for (std::size_t i = 0; i < count; ++i)
        (isLinearizedInk(record->printUnits[i]) ? sourceList : targetList).push_back(static_cast<int>(i));
}

QModelIndex HVN_InksCopyToTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex HVN_InksCopyToTableModel::parent(const QModelIndex&) const { return QModelIndex(); }

int HVN_InksCopyToTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(targetList.size());
}

int HVN_InksCopyToTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

Qt::ItemFlags HVN_InksCopyToTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == 3)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant HVN_InksCopyToTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int target = targetList[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        if (index.column() <= 2)
            return HVN_InksCopyFromTableModel::inkCellText(*record, target, index.column());
        if (index.column() == 3) {
            const auto entry = record->copyLinearizationFrom.find(target);
            if (entry != record->copyLinearizationFrom.end())
                return HVN_InksCopyFromTableModel::inkCellText(*record, entry->second, 0);
            return QString::fromStdString(translateKey(kPlaceholderKey));
        }
        return QString();
    }
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(index.column() == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // No edit value: the origin editor always opens on the placeholder.
    return QVariant();
}

QVariant HVN_InksCopyToTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && section >= 0 && section <= 2)
        return HVN_InksCopyFromTableModel::inkColumnTitle(section);
    if (orientation == Qt::Horizontal && section == 3)
        return QString::fromStdString(translateKey("hvn.inks_table_column.kOrigin"));
    return QString::number(section);
}

bool HVN_InksCopyToTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 3 || role != Qt::EditRole || index.row() >= rowCount())
        return true;
    const int item = value.toInt();
    // The placeholder keeps the entry; an item beyond the origins names no ink.
    if (item < 1 || static_cast<std::size_t>(item) > sourceList.size())
        return true;
    const int source = sourceList[static_cast<std::size_t>(item - 1)];
    const int target = targetList[static_cast<std::size_t>(index.row())];
    record->copyLinearizationFrom[target] = source;
    if (page)
        page->onTableDataChanged();
    return true;
}

QStringList HVN_InksCopyToTableModel::sourceInkNames() const
{
    QStringList names;
    for (int source : sourceList)
        names << HVN_InksCopyFromTableModel::inkCellText(*record, source, 0);
    return names;
}

}  // namespace Halvic
