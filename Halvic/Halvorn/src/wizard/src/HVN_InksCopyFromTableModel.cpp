#include <HalvornWizard/HVN_InksCopyFromTableModel.h>

#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_CurveSet.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Zentrofar/ScreenServerProxy.h>

#include <algorithm>

#include "WizardTexts.h"

namespace Halvic {

namespace {

const char* const kInkColumnKeys[] = {"hvn.inks_table_column.kInkName", "hvn.inks_table_column.kScreenType",
                                      "hvn.inks_table_column.kRuling", "hvn.inks_table_column.kScreen",
                                      "hvn.inks_table_column.kCurve"};

std::string longScreenName(const std::string& screenName)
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

std::string inkCurveText(const HVN_PrintingCondition& record, const std::string& inkName)
{
    if (!record.curveSet)
        return std::string();
    const CorvaneCalculator::CVCALC_CInk ink = record.curveSet->findInk(inkName);
    if (ink.isEmptyInk())
        return std::string();
    return record.curveSet->GetCurveSetCVStrategy().GetCorvaneCurve(ink).toString(0);
}

}  // namespace

HVN_InksCopyFromTableModel::HVN_InksCopyFromTableModel(HVN_PrintingCondition* record) : record(record) { reload(); }

void HVN_InksCopyFromTableModel::reload()
{
    beginResetModel();
    if (!record->inkSetName.empty()) {
        rowList.clear();
        const std::size_t inks = HVN_ApplicationContext::getInksInInkSet(record->inkSetName).size();
        const std::size_t count = std::min(inks, record->printUnits.size());
        for (std::size_t i = 0; i < count; ++i)
            if (isLinearizedInk(record->printUnits[i]))
                rowList.push_back(static_cast<int>(i));
    }
    endResetModel();
}

QString HVN_InksCopyFromTableModel::inkCellText(const HVN_PrintingCondition& record, int unit, int column)
{
    if (unit < 0 || static_cast<std::size_t>(unit) >= record.printUnits.size())
        return QString();
    const PrintingConditionPrintUnit& printUnit = record.printUnits[static_cast<std::size_t>(unit)];
    switch (column) {
    case 0:
        return utf8Text(printUnit.inkData.inkName);
    case 1:
        return utf8Text(printUnit.screenTechnologyData.screenType);
    case 2: return QString::number(printUnit.screenTechnologyData.screenRuling) + " lpi";
    case 3:
        if (printUnit.screenName.empty())
            return QString();
        return utf8Text(printUnit.screenName + " (" + longScreenName(printUnit.screenName) + ")");
    case 4:
        return utf8Text(inkCurveText(record, printUnit.inkData.inkName));
    default: return QString();
    }
}

QString HVN_InksCopyFromTableModel::inkColumnTitle(int section)
{
    if (section < 0 || section > 4)
        return QString::number(section);
    return utf8Text(translateKey(kInkColumnKeys[section]));
}

QModelIndex HVN_InksCopyFromTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex HVN_InksCopyFromTableModel::parent(const QModelIndex&) const { return QModelIndex(); }

int HVN_InksCopyFromTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rowList.size());
}

int HVN_InksCopyFromTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

Qt::ItemFlags HVN_InksCopyFromTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant HVN_InksCopyFromTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return inkCellText(*record, rowList[static_cast<std::size_t>(index.row())], index.column());
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(index.column() == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

QVariant HVN_InksCopyFromTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return inkColumnTitle(section);
    return QString::number(section);
}

bool HVN_InksCopyFromTableModel::setData(const QModelIndex&, const QVariant&, int) { return true; }

}  // namespace Halvic
