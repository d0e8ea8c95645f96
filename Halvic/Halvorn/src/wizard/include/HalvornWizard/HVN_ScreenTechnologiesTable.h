// The table of analysed screen technologies that the screen technology pages show.
#pragma once

#include <QTableView>

#include <string>

namespace Halvic {

class HVN_PrintingCondition;
class HVN_ScreenTechnologiesTableModel;

class HVN_ScreenTechnologiesTable : public QTableView {
public:
    explicit HVN_ScreenTechnologiesTable(HVN_PrintingCondition* record, QWidget* parent = nullptr);
    ~HVN_ScreenTechnologiesTable() override;

    // Reloads the model, sizes columns and rows, and selects the model's current row.
    void refresh();
    // Whole-row single selection with the focus, or none; then refresh().
    void setSelectable(bool selectable);

    // Fields of the first selected row; without a selection "", 0.0, 0 and 1.0.
    std::string selectedTechnologyName() const;
    float selectedDotPopulation() const;
    unsigned selectedMinDot() const;
    double selectedToneValue() const;

    HVN_ScreenTechnologiesTableModel* getModel() const { return tableModel; }

private:
    int selectedRow() const;

    HVN_ScreenTechnologiesTableModel* tableModel;
};

}  // namespace Halvic
