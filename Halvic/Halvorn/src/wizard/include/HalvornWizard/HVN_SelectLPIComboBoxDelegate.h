// The editor of the inks table's ruling column: a combo box of the rulings the
// printing-condition server allows, each shown with " lpi".
#pragma once

#include <QItemDelegate>

#include <string>
#include <vector>

namespace Halvic {

class HVN_SelectLPIComboBoxDelegate : public QItemDelegate {
    Q_OBJECT
public:
    // Asks the server for the allowed rulings once (kKeyName_ScreenRuling, "Screen_Ruling").
    explicit HVN_SelectLPIComboBoxDelegate(QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Nothing is stored while no item is current.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    const std::vector<std::string>& allowedRulings() const { return rulings; }

private:
    std::vector<std::string> rulings;
};

}  // namespace Halvic
