// The patches of one screen technology of the min-dot chart as a grid: a row per dot
// population, a column per minimum dot between a paper and a solid column, the tone values,
// recommended and rejected marks, and the chosen cell outlined in green.
#pragma once

#include <HalvornWizard/HVN_StripPatch.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace Halvic {

using DotPopulationType = float;
using MinDotType = std::uint32_t;

class HVN_MinDotControlStrip : public QWidget {
    Q_OBJECT

public:
    explicit HVN_MinDotControlStrip(QWidget* parent = nullptr);

    // The columns begin with the paper column (0) and end with the solid column (100). The
    // largest tint value grows with every call; no repaint.
    void setDotPopulationsAndMinDots(const std::vector<DotPopulationType>& rows, const std::vector<MinDotType>& columns);
    // (columns - 2) patches per row, row by row; no repaint.
    void setPatches(const std::vector<HVN_StripPatch>& patches);
    // (-1, -1) clears the outline; repaints.
    void setSelection(int row, int column);

    int selectedRow() const { return selRow; }
    int selectedColumn() const { return selColumn; }
    int patchSize() const { return cellPixels; }
    unsigned largestTintValue() const { return largestTint; }
    const std::vector<DotPopulationType>& rows() const { return rowValues; }
    const std::vector<MinDotType>& columns() const { return columnValues; }
    const std::vector<HVN_StripPatch>& patches() const { return patchList; }

    // The tooltip of the patch cell under a widget position ("" off the patch cells), with the
    // last painted cell size.
    QString toolTipAt(const QPoint& position) const;

    // The cell size of a widget of that size for the grid, limited to maximum.
    static int cellSize(int width, int height, int rowCount, int columnCount, int margin, int maximum);
    // The opacity of a tint cell: value / largest × 128 × population, 0 for largest 0, within 0..255.
    static int tintAlpha(unsigned value, unsigned largest, float population);
    // The tone value as the cell writes it: percent with one decimal.
    static QString toneText(double toneValue);

signals:
    void selectionChanged(DotPopulationType row, MinDotType column);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Grid row and column under a widget position (-1 for the headers).
    void cellAt(const QPoint& position, int& row, int& column) const;
    const HVN_StripPatch* patchAt(int row, int column) const;

    int maxPatchSize = 60;
    int spacing = 2;
    int margin = 20;
    int cellPixels = 40;
    int toneLimit = 50;
    QPixmap emptyIcon;
    QPixmap okIcon;
    QPixmap notOkIcon;
    std::vector<DotPopulationType> rowValues;
    std::vector<MinDotType> columnValues;
    int selRow = -1;
    int selColumn = -1;
    std::vector<HVN_StripPatch> patchList;
    unsigned largestTint = 0;
};

}  // namespace Halvic
