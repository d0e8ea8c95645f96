// The read-only table of one kind of per-ink properties: one row per print unit of the
// printing condition, read live; the derived models give the columns.
#pragma once

#include <QAbstractItemModel>

namespace Halvic {

class HVN_PrintingCondition;

class HVN_InkPropertiesTableModel : public QAbstractItemModel {
public:
    // The printing condition is not owned and must outlive the model.
    explicit HVN_InkPropertiesTableModel(HVN_PrintingCondition* printingCondition);
    ~HVN_InkPropertiesTableModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    // The print units, and no children below a cell.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The view rereads everything.
    void reset();

    virtual QVariant propertyData(int column, int row) const = 0;
    virtual QVariant propertyHeader(int section) const = 0;
    virtual int propertyColumnCount() const = 0;
    // Empty: the view's default.
    virtual QVariant propertyAlignment(int column) const;

protected:
    HVN_PrintingCondition* printingCondition;
};

}  // namespace Halvic
