// The framework's table-like list: a QTableView showing a ListQtModel through its own sort and
// filter proxy. The model's column delegates give each column its item delegate, width, resize
// mode, header icon and tooltip; a grouped list shows collapsible groups in its group column.
// Around the table the view adds sort modes, filtering through a filter delegate, filler rows
// below the last row, optional column dividers, an inactive-looking selection while another
// widget has the focus, and sizes that fit the content.
#pragma once

#include <Lembrac/FillDelegate.h>
#include <Lembrac/FilterDelegate.h>
#include <Lembrac/ItemViewCommon.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/ListQtModel.h>

#include <QItemSelection>
#include <QPalette>
#include <QTableView>

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <set>
#include <vector>

class ScopedConnection;
class SortFilterProxyQtModel;

// The size of the controls a list view's header shows; stored for the application.
enum ListViewControlScale { ListViewRegularScale = 0, ListViewSmallScale = 1, ListViewMiniScale = 2 };

class LEMBRAC_EXPORT ListView : public QTableView, public ItemViewCommon {
public:
    // 0 no automatic sorting; 1 the default sort function; 2 the first data column until the user
    // chooses a sort column; 3 always the first data column. The first data column is column 1 of
    // a grouped list, else column 0.
    enum SortMode : int { NoSorting = 0, SortByFunction = 1, SortByFirstColumnUnlessChosen = 2, SortByFirstColumn = 3 };
    using SortFunction = boost::function<bool(const QModelIndex&, const QModelIndex&)>;

    // Every selectionChanged of the view's selection model.
    boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)> itemSelectionChanged;

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Binds the model once; later calls and a null model change nothing.
    void setListQtModel(std::shared_ptr<ListQtModel> model);
    std::shared_ptr<ListQtModel> getListQtModel() const { return listModel; }
    // Stored in the proxy; the view re-filters whenever the filter announces a change.
    void setFilterDelegate(std::shared_ptr<FilterDelegate> filter);
    void clearSelectionAndScrollToTop();
    void setHeaderScale(ListViewControlScale scale) { headerScale = scale; }
    ListViewControlScale getHeaderScale() const { return headerScale; }
    void setAllowToggleGroups(bool allow);
    bool getAllowToggleGroups() const { return allowToggleGroups; }

    // Width for every column, height for every row of the list (also the hidden ones), both.
    void showAllColumns(Widgets::SetSizeMode mode);
    void showAllRows(Widgets::SetSizeMode mode);
    void showAll(Widgets::SetSizeMode mode);
    void setHeightForRows(int rows, Widgets::SetSizeMode mode);
    void setUseInactiveHighlightWhenNotFocused(bool on);

    void setSortMode(SortMode mode);
    SortMode getSortMode() const { return sortMode; }
    void applyDefaultSortFunction();
    // Shows the indicator on the column and sorts, also when column and order are unchanged.
    void sortByColumn(int column, Qt::SortOrder order);
    void setDefaultSortFunction(SortFunction function, Widgets::Apply apply);
    void reapplySort();
    void updateGroups();

    void setFillDelegatesEnabled(bool enabled);
    void setFillDelegate(std::shared_ptr<FillDelegate> delegate);
    // An empty pointer is an entry too: that column stays blank in the filler rows.
    void setColumnFillDelegate(int column, std::shared_ptr<FillDelegate> delegate);
    void showColumnDividers(bool show);
    void showColumnDivider(int column, bool show);

    QSize sizeHint() const override;
    // Never scrolls sideways when the horizontal scroll bar is off.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    virtual void doClearSelectionAndScrollToTop();

    // A horizontal wheel turn is left to the parent.
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onColumnDelegatesChanging(const ListQtModel::ColumnDelegates& delegates);
    void onColumnDelegatesChanged(const ListQtModel::ColumnDelegates& delegates);
    void onItemsInserted();
    void onItemsErased();
    void onFilterChanged();
    void refilter();
    void applySortMode(bool keepCurrentSort);
    int firstDataColumn() const;
    bool isGrouped() const { return listModel && listModel->isGroupedList(); }
    void setWidth(int width, Widgets::SetSizeMode mode);
    void setHeight(int height, Widgets::SetSizeMode mode);
    void paintFillRows(QPainter& painter);
    void paintColumnDividers(QPainter& painter);

    std::shared_ptr<ListQtModel> listModel;
    ListViewControlScale headerScale = ListViewRegularScale;
    SortFilterProxyQtModel* proxy;
    QItemSelectionModel* itemSelection = nullptr;
    bool refilterPending = false;
    bool hadGroupColumn = false;
    bool useInactiveHighlight = true;
    bool inactivePaletteApplied = false;
    SortMode sortMode = NoSorting;
    QPalette savedPalette;
    boost::signals2::scoped_connection filterConnection;
    std::vector<std::shared_ptr<ScopedConnection>> widthHintConnections;
    std::vector<std::shared_ptr<ScopedConnection>> modelConnections;
    int dividerMode = 1;  // 0 all dividers, 1 none, 2 the divider columns
    std::set<int> dividerColumns;
    bool fillDelegatesEnabled = true;
    std::shared_ptr<FillDelegate> fillDelegate;
    std::map<int, std::shared_ptr<FillDelegate>> columnFillDelegates;
    int widthHint = -1;
    int heightHint = -1;
    bool allowToggleGroups = true;
};
