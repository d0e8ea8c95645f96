// The view of an ink property model: whole rows, one at a time; pressing a row enables the
// page's edit button.
#pragma once

#include <QTableView>

class QModelIndex;

namespace Halvic {

class HVN_InkPropertiesTableModel;

class HVN_InkPropertiesTable : public QTableView {
    Q_OBJECT
public:
    // Takes the model over; the edit button (may be null) is not owned.
    HVN_InkPropertiesTable(HVN_InkPropertiesTableModel* model, QWidget* editButton);
    ~HVN_InkPropertiesTable() override;

    // Rereads the model and fits columns and rows to the contents, the columns stretched.
    void refresh();
    HVN_InkPropertiesTableModel* propertiesModel() const { return m_model; }

public slots:
    void onTableClicked(const QModelIndex& index);

private:
    HVN_InkPropertiesTableModel* m_model;
    QWidget* m_editButton;
};

}  // namespace Halvic
