// The inks of the printing condition as a table, one row per print unit: ink, ruling (editable
// for inks not yet linearised), and for linearised inks their screen and curve.
#pragma once

#include <QTableView>

namespace Halvic {

class HVN_InksTableModel;
class HVN_PrintingCondition;

class HVN_InksTable : public QTableView {
    Q_OBJECT
public:
    explicit HVN_InksTable(HVN_PrintingCondition* record);
    // The model goes before the view.
    ~HVN_InksTable() override;

    // Reloads the model; the screen and curve columns show only once an ink is linearised, the
    // table is at most 300 pixels wide until then.
    void refresh();

    HVN_InksTableModel* inksModel() const { return tableModel; }

private:
    HVN_InksTableModel* tableModel;
};

}  // namespace Halvic
