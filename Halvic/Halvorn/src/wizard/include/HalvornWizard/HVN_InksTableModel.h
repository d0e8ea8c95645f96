// The rows of the inks table: one per print unit of the printing condition, read live from the
// record (ink, screen type, ruling, screen, curve); only the ruling of an ink that is not
// linearised can be edited.
#pragma once

#include <QAbstractItemModel>

namespace Halvic {

class HVN_PrintingCondition;

class HVN_InksTableModel : public QAbstractItemModel {
public:
    enum Column { InkNameColumn = 0, ScreenTypeColumn = 1, RulingColumn = 2, ScreenColumn = 3, CurveColumn = 4 };
    static constexpr int kColumnCount = 5;

    // Reloads once (see reload).
    explicit HVN_InksTableModel(HVN_PrintingCondition* record);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    // A flat table: an item has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The ruling column takes a number text: truncated towards zero; a text that is no number
    // stores 0; NaN, infinity or a value outside int leaves the ruling. Always true.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A model reset: the print units are rebuilt when their number differs from the ink set's,
    // and an ink to linearise is chosen when none is (the first not linearised, else 0).
    void reload();

    HVN_PrintingCondition* printingCondition() const { return record; }

private:
    HVN_PrintingCondition* record;
};

}  // namespace Halvic
