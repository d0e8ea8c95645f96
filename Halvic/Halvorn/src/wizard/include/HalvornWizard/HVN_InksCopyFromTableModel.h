// The inks that are linearised, with their screen and curve: the read-only side of copying a
// linearisation to other inks.
#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <vector>

namespace Halvic {

class HVN_PrintingCondition;

class HVN_InksCopyFromTableModel : public QAbstractItemModel {
public:
    // Reloads at once.
    explicit HVN_InksCopyFromTableModel(HVN_PrintingCondition* record);

    // One row per linearised print unit of the ink set (the print units bound it); with no ink
    // set name the rows stay as they are.
    void reload();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The print unit of each row.
    const std::vector<int>& rows() const { return rowList; }

    // The text of print unit `unit` in one of the ink columns: 0 ink name, 1 screen type,
    // 2 ruling with " lpi", 3 screen name with the screen's long name in parentheses (empty
    // without a screen name), 4 the curve of the curve set's ink of that name (empty without a
    // curve set or such an ink). Empty for other columns and units.
    static QString inkCellText(const HVN_PrintingCondition& record, int unit, int column);
    // The header text of the ink columns 0 to 4.
    static QString inkColumnTitle(int section);

private:
    std::vector<int> rowList;
    HVN_PrintingCondition* record;
};

}  // namespace Halvic
