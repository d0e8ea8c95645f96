// The read-only table of the linearised inks that the copy page offers as origins.
#pragma once

#include <QTableView>

namespace Halvic {

class HVN_InksCopyFromTableModel;
class HVN_PrintingCondition;

class HVN_InksCopyFromTable : public QTableView {
public:
    explicit HVN_InksCopyFromTable(HVN_PrintingCondition* record);
    ~HVN_InksCopyFromTable() override;

    // Reloads the model and fits the columns and rows to their contents.
    void refresh();

    HVN_InksCopyFromTableModel* tableModel() const { return itemModel; }

private:
    HVN_InksCopyFromTableModel* itemModel;
};

}  // namespace Halvic
