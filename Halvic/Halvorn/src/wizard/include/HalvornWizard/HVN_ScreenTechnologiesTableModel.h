// The rows of the screen technologies table: per analysed screen technology its chosen patch,
// the dot diameter and whether the analysis recommends it overall.
#pragma once

#include <Lumidra/Types.h>

#include <QAbstractItemModel>

#include <cstdint>
#include <string>
#include <vector>

namespace Halvic {

class HVN_PrintingCondition;

struct HVN_ScreenTechnologyRow {
    std::string name;          // as the chart analysis writes it
    std::uint32_t minDot = 0;  // pixels
    float dotDiameter = 0.0f;  // micrometres; 0 without a resolution
    float dotPopulation = 1.0f;
    bool recommended = false;
    double toneValue = 0.0;    // fraction
    // The tone curve's transition takes the tone value: the row can be chosen.
    bool takesTransition = true;
};

class HVN_ScreenTechnologiesTableModel : public QAbstractItemModel {
public:
    // Loads the rows at once (reload).
    explicit HVN_ScreenTechnologiesTableModel(HVN_PrintingCondition* record, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rebuilds the rows from the record's analysis, chooses the current row among the rows that
    // can be chosen and stores it in the ink being linearised. Without an analysis, or with an
    // ink index that names no entry, the table is empty and the ink untouched; with no row that
    // can be chosen, no row is current and the ink is untouched. The analysis's exceptions pass.
    void reload();
    // Some row's tone value is one the transition cannot take (that row cannot be chosen).
    bool hasRefusedRow() const;

    // Column 2: the diameter to the nearest micrometre (halves away from zero) and the units.
    static QString dotDiameterText(float diameter);
    // Column 4: percent with one decimal and " %", whatever the locale.
    static QString toneValueText(double toneValue);
    // An entry is recommended with the best entry's dot technology and S, and its R unless S is 0.
    static bool sameAsBest(const Lumidra::ScreenTechnology& entry, const Lumidra::ScreenTechnology& best);

    void setSelectable(bool value) { selectable = value; }
    bool isSelectable() const { return selectable; }
    // -1 when no row can be chosen.
    int getCurrentRow() const { return currentRow; }
    const std::vector<HVN_ScreenTechnologyRow>& getRows() const { return rows; }

private:
    bool selectable = true;
    HVN_PrintingCondition* record;
    std::vector<HVN_ScreenTechnologyRow> rows;
    int currentRow = 0;
};

}  // namespace Halvic
