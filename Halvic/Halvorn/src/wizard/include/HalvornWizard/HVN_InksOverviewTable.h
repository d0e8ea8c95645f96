// A read-only table of every print unit with the ink columns (ink, ruling, screen, curve), for
// the pages that only show how far the linearisation has come. Built like the inks table:
// constructed for the record, refreshed when the page is entered.
#pragma once

#include <QTableView>

namespace Halvic {

class HVN_PrintingCondition;

class HVN_InksOverviewTable : public QTableView {
public:
    explicit HVN_InksOverviewTable(HVN_PrintingCondition* record);
    ~HVN_InksOverviewTable() override;

    // Shows the print units as they are now; the screen and curve columns only once an ink is
    // linearised.
    void refresh();

private:
    HVN_PrintingCondition* record;
    QAbstractItemModel* itemModel;
};

}  // namespace Halvic
