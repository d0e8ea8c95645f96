// The columns ink name, brand, localised type and viscosity of the ink property table.
#pragma once

#include <HalvornWizard/HVN_InkPropertiesTableModel.h>

namespace Halvic {

class HVN_InkDataTableModel : public HVN_InkPropertiesTableModel {
public:
    using HVN_InkPropertiesTableModel::HVN_InkPropertiesTableModel;

    // The alignment role answers the column's alignment, for either orientation.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QVariant propertyData(int column, int row) const override;
    QVariant propertyHeader(int section) const override;
    int propertyColumnCount() const override;
    QVariant propertyAlignment(int column) const override;
};

}  // namespace Halvic
