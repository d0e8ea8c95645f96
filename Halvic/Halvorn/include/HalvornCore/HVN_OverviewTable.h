// The overview of all printing conditions: the model over the server's overview rows, the
// sortable table that shows it and the row of buttons under it.
#pragma once

#include <Bellimont/PrintingConditionRecord.h>

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QPixmap>
#include <QString>
#include <QTableView>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QSortFilterProxyModel;

namespace Halvic {

class HVN_Halvic;
class HVN_PrintingCondition;

// The completeness badge of 64 by 17 pixels for a stage (0 to 4) and the kind of its current
// step, drawn from the icons of the resources folder.
QPixmap makeCompletenessBadge(int stage, int stepKind);

class HVN_OverviewTableModel : public QAbstractItemModel {
public:
    // The role the table sorts by: the display text, and for the badge column the model row,
    // so that sorting by the badge keeps the server's order.
    static const int SortRole = Qt::UserRole + 1;

    HVN_OverviewTableModel(std::shared_ptr<HVN_Halvic> halvic, QObject* parent);
    ~HVN_OverviewTableModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The server is asked first. An add or remove that leaves the store as the rows shown plus or
    // minus that record inserts or removes the one row; otherwise, and after an update, the rows
    // are fetched anew and the model reset, so the views follow what the server holds also when
    // it refused the change. Add and update answer false when the server refused the record
    // (its box has been shown).
    bool addPrintingCondition(const HVN_PrintingCondition& printingCondition);
    bool updatePrintingCondition(const HVN_PrintingCondition& printingCondition);
    // Removes the record of a model row; its measurement folder goes only when the server
    // removed the record.
    void removePrintingCondition(int row);
    void getPrintingCondition(int row, HVN_PrintingCondition& printingCondition);
    // The name of a model row as the overview shows it.
    std::string rowName(int row) const;
    // Whether model row a sorts before row b in a column: by the sort role's value (the shown
    // text, compared case-sensitively; the row itself for the badge column), without the
    // variants a generic comparison makes for each of the many comparisons of a sort.
    bool sortsBefore(int a, int b, int column) const;
    void reload();

private:
    // What a row shows, made once per fetch: the views ask for every cell many times (painting,
    // sizing, sorting), and translation and the state text then cost nothing per call.
    struct ShownRow {
        std::vector<QString> texts;  // per column; empty for the badge column
        int stage = 0;
        int stepKind = 0;
    };
    void fetchRows();
    ShownRow makeShownRow(const PrintingConditionRecord::RecordOverview& row,
                          std::map<std::string, QString>& inkSetTexts) const;

    std::shared_ptr<HVN_Halvic> halvic;
    std::vector<std::string> fieldNames;
    std::vector<PrintingConditionRecord::RecordOverview> rows;
    std::vector<ShownRow> shownRows;
};

class HVN_OverviewTableControls : public QHBoxLayout {
public:
    HVN_OverviewTableControls();
    ~HVN_OverviewTableControls() override;

    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* duplicateButton() const { return m_duplicateButton; }
    QPushButton* editButton() const { return m_editButton; }
    void setAddEnabled(bool enabled);
    void setRemoveEnabled(bool enabled);
    void setDuplicateEnabled(bool enabled);
    void setEditEnabled(bool enabled);

private:
    QPushButton* m_addButton;
    QPushButton* m_removeButton;
    QPushButton* m_duplicateButton;
    QPushButton* m_editButton;
};

class HVN_OverviewTable : public QTableView {
public:
    explicit HVN_OverviewTable(std::shared_ptr<HVN_Halvic> halvic);
    ~HVN_OverviewTable() override;

    void setControls(HVN_OverviewTableControls* controls);
    // False when the server refused the record (its box has been shown).
    bool addPrintingCondition(const HVN_PrintingCondition& printingCondition);
    bool updatePrintingCondition(const HVN_PrintingCondition& printingCondition);
    // View rows are rows in the order the user sees.
    void removePrintingCondition(int viewRow);
    void getPrintingCondition(int viewRow, HVN_PrintingCondition& printingCondition);
    // Selects the first view row showing this name; false, and the selection kept, when none.
    bool selectPrintingCondition(const std::string& name);
    // Fetches the rows anew and keeps the selected record selected by name (row 0 when gone).
    void reload();

    HVN_OverviewTableModel* overviewModel() const { return overview; }
    QSortFilterProxyModel* proxyModel() const { return proxy; }
    // Enables edit, remove and duplicate exactly when a valid cell was pressed.
    void onTableClicked(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A press outside the rows counts as a press on no cell (the view announces none).
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setupHeader();
    void resort();
    // The height of every row: the first row's contents.
    void fitRowHeight();
    int modelRow(int viewRow) const;
    bool hasRows() const;

    std::shared_ptr<HVN_Halvic> halvic;
    HVN_OverviewTableModel* overview;
    QSortFilterProxyModel* proxy;
    HVN_OverviewTableControls* controls = nullptr;
    int firstColumnWidth = 0;
};

}  // namespace Halvic
