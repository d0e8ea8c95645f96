// The inks that are not linearised, each with the linearised ink whose linearisation it is to
// take (the record's copy map).
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include <vector>

namespace Halvic {

class HVN_PrintingCondition;
class HVN_WizardStep;

class HVN_InksCopyToTableModel : public QAbstractItemModel {
public:
    // The lists start empty; page (may be null) hears of every change of the copy map.
    HVN_InksCopyToTableModel(HVN_PrintingCondition* record, HVN_WizardStep* page);

    // A model reset that sorts the print units of the ink set (the print units bound it) into
    // origins (linearised) and targets; with no ink set name both lists stay.
    void reload();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column 3, edit role: item n of the origin combo box (0 the placeholder, k + 1 origin k)
    // maps the row's ink to that origin. Anything else changes nothing; always true.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The ink names of the origins, in order.
    QStringList sourceInkNames() const;

    const std::vector<int>& targets() const { return targetList; }
    const std::vector<int>& sources() const { return sourceList; }

private:
    void rebuildLists();

    std::vector<int> targetList;
    std::vector<int> sourceList;
    HVN_PrintingCondition* record;
    HVN_WizardStep* page;
};

}  // namespace Halvic
