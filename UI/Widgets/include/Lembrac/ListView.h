// The framework's table-like list: a QTableView showing a ListQtModel through its own sort and
// filter proxy. The model's column delegates give each column its item delegate, width, resize
// mode, header icon and tooltip; a grouped list shows collapsible groups in its group column.
// Around the table the view adds sort modes, filtering through a filter delegate, filler rows
// below the last row, optional column dividers, an inactive-looking selection while another
// widget has the focus, and sizes that fit the content.
#pragma once

#include <Lembrac/FillDelegate.h>
#include <Lembrac/FilterDelegate.h>
#include <Lembrac/HotSpotInfo.h>
#include <Lembrac/ItemViewCommon.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/ListQtModel.h>

#include <QItemSelection>
#include <QPalette>
#include <QPointer>
#include <QTableView>

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class DelayedMouseEvent;
class QMouseEvent;
class QTimer;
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

    // A click on a group caption in the group column, with the group's key; Ctrl held for the
    // second.
    boost::signals2::signal<void(const std::string&)> groupClicked;
    boost::signals2::signal<void(const std::string&)> groupControlClicked;
    // Every selectionChanged of the view's selection model.
    boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)> itemSelectionChanged;
    // A left release over the current hot spot of a cell.
    boost::signals2::signal<void(const QModelIndex&, const HotSpotInfo&)> hotSpotClicked;
    boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)> itemPressed;
    boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)> itemReleased;
    boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)> itemDoubleClicked;
    // The mouse moved into another cell.
    boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)> itemEntered;
    // The mouse left the view from the cell.
    boost::signals2::signal<void(const QModelIndex&)> itemLeft;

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

    // Hot spots track the mouse: a link hot spot shows the pointing hand.
    void setHotSpotsEnabled(bool enabled);
    bool getHotSpotsEnabled() const { return hotSpotsEnabled; }
    // -1 when the mouse is over no hot spot.
    int getCurrentHotSpotId() const { return currentHotSpotId; }
    QModelIndex getCurrentHotSpotIndex() const;
    // The cell under the mouse (not Qt's current index).
    QModelIndex getCurrentIndex() const { return hoverIndex; }
    // While set, no list view of the process writes an editor's data into its model.
    static void setPreventCommits(bool prevent);

    // Opens the cell's editor as any trigger would, when the column allows one.
    using QTableView::edit;

    QSize sizeHint() const override;
    bool eventFilter(QObject* object, QEvent* event) override;
    // Never scrolls sideways when the horizontal scroll bar is off.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    virtual void doClearSelectionAndScrollToTop();
    // Drags the rows of the index's group.
    virtual void doStartGroupColumnDrag(const QModelIndex& index);
    // The source indexes of the run of rows around the index that share its group title.
    void getSourceModelIndicesForGroup(const QModelIndex& index, QModelIndexList& indexes) const;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

    // A horizontal wheel turn is left to the parent.
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<ColumnDelegate> columnDelegate(int column) const;
    int columnCount() const;
    void updateHotSpots(const QModelIndex& previous, const QModelIndex& current, const QPoint& position);
    bool isGroupColumn(const QModelIndex& index) const;
    int getGroupColumn() const;
    void makeGroupDragPixmap(const QModelIndex& index, QPixmap& pixmap, QPoint& hotSpot) const;
    void onItemClicked(const QModelIndex& index);
    void processMousePressEvent(QMouseEvent* event);
    void processMouseReleaseEvent(QMouseEvent* event);
    static void afterMouseEvent(QPointer<ListView> view);
    void processDelayedMouseEvents();
    void clearHover(QEvent* event);
    void onCloseEditorPrevented(QTimer* timer, QPointer<QWidget> editor);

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

    bool groupPress = false;
    QPoint pressPosition;
    QPersistentModelIndex hoverIndex;
    bool hotSpotsEnabled = false;
    int currentHotSpotId = -1;
    HotSpotInfo currentHotSpot;
    bool filtersInstalled = false;
    std::shared_ptr<DelayedMouseEvent> pendingRelease;
    std::shared_ptr<DelayedMouseEvent> pendingPress;
    // The release last delivered late: kept until the next, as its timer may be the caller.
    std::shared_ptr<DelayedMouseEvent> deliveredRelease;
    std::shared_ptr<ScopedConnection> delayTimerConnection;
    bool doubleClickSeen = false;
    bool suppressSelectedClickEditing = false;

    QPersistentModelIndex editingIndex;
    bool committed = false;
    bool validating = false;
    bool inCurrentChange = false;
    bool keepEditorOpen = false;
    bool closePreventedPending = false;
    bool editorClosingToNeighbour = false;
    static bool preventCommits;
};
