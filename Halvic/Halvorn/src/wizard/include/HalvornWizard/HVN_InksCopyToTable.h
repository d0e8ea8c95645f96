// The table of the inks that are not linearised, with a combo box in the origin column that
// picks the linearised ink each one takes its linearisation from.
#pragma once

#include <QTableView>

namespace Halvic {

class HVN_InksCopyToTableModel;
class HVN_PrintingCondition;
class HVN_SelectFromComboBoxDelegate;
class HVN_WizardStep;

class HVN_InksCopyToTable : public QTableView {
    Q_OBJECT
public:
    // page hears of every change of the copy map (may be null).
    HVN_InksCopyToTable(HVN_PrintingCondition* record, HVN_WizardStep* page);
    ~HVN_InksCopyToTable() override;

    // Reloads the model, gives the delegate the origins and fits columns and rows.
    void refresh();

    HVN_InksCopyToTableModel* tableModel() const { return itemModel; }
    HVN_SelectFromComboBoxDelegate* originDelegate() const { return delegate; }

private:
    HVN_SelectFromComboBoxDelegate* delegate;
    HVN_InksCopyToTableModel* itemModel;
};

}  // namespace Halvic
