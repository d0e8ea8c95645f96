#include <HalvornWizard/HVN_InksOverviewTable.h>

#include <HalvornWizard/HVN_InksCopyFromTableModel.h>
#include <HalvornWizard/HVN_WizardRules.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QHeaderView>

#include <algorithm>

namespace Halvic {

namespace {

class OverviewModel : public QAbstractTableModel {
public:
    explicit OverviewModel(HVN_PrintingCondition* record) : record(record) {}

    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(record->printUnits.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 5; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const PrintingConditionPrintUnit& unit = record->printUnits[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            // The curve belongs to an ink only once it is linearised.
            if (index.column() == 4 && !isLinearizedInk(unit))
                return QString();
            return HVN_InksCopyFromTableModel::inkCellText(*record, index.row(), index.column());
        case Qt::BackgroundRole:
            return isLinearizedInk(unit) ? QVariant(QBrush(QColor(245, 245, 245, 255))) : QVariant();
        case Qt::TextAlignmentRole:
            return static_cast<int>(index.column() == 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return orientation == Qt::Horizontal ? HVN_InksCopyFromTableModel::inkColumnTitle(section)
                                             : QVariant(QString::number(section));
    }

private:
    HVN_PrintingCondition* record;
};

}  // namespace

HVN_InksOverviewTable::HVN_InksOverviewTable(HVN_PrintingCondition* record)
    : record(record), itemModel(new OverviewModel(record))
{
    setModel(itemModel);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setMinimumWidth(15);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setColumnHidden(1, true);
}

HVN_InksOverviewTable::~HVN_InksOverviewTable()
{
    setModel(nullptr);
    delete itemModel;
}

void HVN_InksOverviewTable::refresh()
{
    static_cast<OverviewModel*>(itemModel)->reload();
    const auto& units = record->printUnits;
    const bool someLinearized = std::any_of(units.begin(), units.end(), isLinearizedInk);
    setColumnHidden(1, true);
    setColumnHidden(3, !someLinearized);
    setColumnHidden(4, !someLinearized);
    setMaximumWidth(someLinearized ? QWIDGETSIZE_MAX : 300);
    resizeColumnsToContents();
    for (int section = 0; section <= 4; ++section)
        horizontalHeader()->setSectionResizeMode(section, QHeaderView::Stretch);
    resizeRowsToContents();
}

}  // namespace Halvic
