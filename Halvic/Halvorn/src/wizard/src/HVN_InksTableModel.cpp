#include <HalvornWizard/HVN_InksTableModel.h>

#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Zentrofar/ScreenServerProxy.h>

#include <QBrush>
#include <QColor>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WizardTexts.h"

namespace Halvic {

namespace {

// The ink's curve in the curve set's strategy, when the ink is linearised and the curve set
// has it.
std::string unitCurveText(const HVN_PrintingCondition& record, const PrintingConditionPrintUnit& unit)
{
    if (!record.curveSet || unit.screenName.empty())
        return std::string();
    try {
        const CorvaneCalculator::CVCALC_CInk ink = record.curveSet->findInk(unit.inkData.inkName);
        if (ink.isEmptyInk())
            return std::string();
        const CorvaneCalculator::CVCALC_CCorvaneStrategy strategy = record.curveSet->GetCurveSetCVStrategy();
        return strategy.GetCorvaneCurve(ink).toString(0);
    } catch (...) {
        return std::string();
    }
}

std::string longNameOf(const std::string& screenName)
{
    ScreenServerProxy* server = HVN_ApplicationContext::getScreenServerProxy();
    if (!server)
        return std::string();
    try {
        return server->getLongNameForMnemonicName(screenName);
    } catch (...) {
        return std::string();
    }
}

}  // namespace

HVN_InksTableModel::HVN_InksTableModel(HVN_PrintingCondition* record) : record(record) { reload(); }

QModelIndex HVN_InksTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex HVN_InksTableModel::parent(const QModelIndex&) const { return QModelIndex(); }

int HVN_InksTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(record->printUnits.size());
}

int HVN_InksTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant HVN_InksTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const PrintingConditionPrintUnit& unit = record->printUnits[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case InkNameColumn:
            return utf8Text(unit.inkData.inkName);
        case ScreenTypeColumn:
            return utf8Text(unit.screenTechnologyData.screenType);
        case RulingColumn: return QString::number(unit.screenTechnologyData.screenRuling) + " lpi";
        case ScreenColumn:
            if (unit.screenName.empty())
                return QString();
            return utf8Text(unit.screenName + " (" + longNameOf(unit.screenName) + ")");
        case CurveColumn:
            return utf8Text(unitCurveText(*record, unit));
        default: return QString();
        }
    case Qt::BackgroundRole:
        if (isLinearizedInk(unit))
            return QBrush(QColor(245, 245, 245, 255));
        return QVariant();
    case Qt::EditRole:
        if (index.column() == RulingColumn)
            return QString::number(unit.screenTechnologyData.screenRuling);
        return QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>((index.column() == RulingColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return QVariant();
    }
}

Qt::ItemFlags HVN_InksTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    if (isLinearizedInk(record->printUnits[static_cast<std::size_t>(index.row())]))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == RulingColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

bool HVN_InksTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != RulingColumn || index.row() >= rowCount())
        return true;
    bool isNumber = false;
    const double number = value.toString().toDouble(&isNumber);
    std::int32_t ruling = 0;
    if (isNumber) {
        // Truncating NaN, infinity or a value beyond int is undefined: such a text changes nothing.
        const double truncated = std::trunc(number);
        if (!std::isfinite(truncated) || truncated < std::numeric_limits<std::int32_t>::min() ||
            truncated > std::numeric_limits<std::int32_t>::max())
            return true;
        ruling = static_cast<std::int32_t>(truncated);
    }
    std::int32_t& stored = record->printUnits[static_cast<std::size_t>(index.row())].screenTechnologyData.screenRuling;
    if (stored != ruling) {
        stored = ruling;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

QVariant HVN_InksTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const keys[kColumnCount] = {
        "hvn.inks_table_column.kInkName", "hvn.inks_table_column.kScreenType", "hvn.inks_table_column.kRuling",
        "hvn.inks_table_column.kScreen", "hvn.inks_table_column.kCurve"};
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal && section >= 0 && section < kColumnCount)
            return QString::fromStdString(translateKey(keys[section]));
        return QString::number(section);
    }
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>((section == RulingColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QAbstractItemModel::headerData(section, orientation, role);
}

void HVN_InksTableModel::reload()
{
    beginResetModel();
    if (!record->inkSetName.empty()) {
        const std::vector<std::string> inks = HVN_ApplicationContext::getInksInInkSet(record->inkSetName);
        if (inks.size() != record->printUnits.size())
            record->makePrintUnitsFromInkSet();
        if (record->indexSelectedForLinearizing < 0) {
            record->indexSelectedForLinearizing = 0;
            for (std::size_t i = 0; i < record->printUnits.size(); ++i)
                if (!isLinearizedInk(record->printUnits[i])) {
                    record->indexSelectedForLinearizing = static_cast<int>(i);
                    break;
                }
        }
    }
    endResetModel();
}

}  // namespace Halvic
