// The origin column's editor: a combo box of a placeholder and the linearised inks, whose choice
// goes to the model as soon as it is made.
#pragma once

#include <QItemDelegate>
#include <QStringList>

namespace Halvic {

class HVN_SelectFromComboBoxDelegate : public QItemDelegate {
    Q_OBJECT
public:
    // parent: the table view whose model the choices go to.
    explicit HVN_SelectFromComboBoxDelegate(QObject* parent);

    // The origin ink names, in the order of the model's origins.
    void setChoices(const QStringList& names);
    const QStringList& choices() const { return names; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

public slots:
    void onCurrentIndexChanged(int item);

private:
    QStringList names;
};

}  // namespace Halvic
