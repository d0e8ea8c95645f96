// The icon grid: a list view in icon mode over an icon list model, seen through the framework's
// sort and filter proxy and painted by an icon item delegate. Cells follow a zoom model or a fixed
// number of columns per row; the empty frame around a picture hits no item; selected items drag
// with a picture of their painted cells; labels are edited in place with a validation that can
// refuse a name and keep the editor open.
#pragma once

#include <Lembrac/ItemViewCommon.h>
#include <Lembrac/Lembrac_export.h>

#include <QItemSelection>
#include <QListView>
#include <QPointer>

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

class FilterDelegate;
class IconItemDelegate;
class IconListQtModel;
class QTimer;
class ScopedConnection;
class SortFilterProxyQtModel;
class ZoomModel;

class LEMBRAC_EXPORT IconListView : public QListView, public ItemViewCommon {
public:
    boost::signals2::signal<void(const QItemSelection&, const QItemSelection&)> selectionChangedSignal;
    boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)> itemPressedSignal;
    boost::signals2::signal<void(const QModelIndex&, QMouseEvent*)> itemReleasedSignal;

    explicit IconListView(QWidget* parent = nullptr);
    ~IconListView() override;

    // Set once; later calls are ignored.
    virtual void setIconListQtModel(std::shared_ptr<IconListQtModel> model);
    std::shared_ptr<IconListQtModel> getIconListQtModel() const { return iconModel; }
    // Not owned; may be replaced at any time.
    void setIconItemDelegate(IconItemDelegate* delegate);
    IconItemDelegate* getIconItemDelegate() const;
    virtual void setFilterDelegate(std::shared_ptr<FilterDelegate> filter);
    // Set once; later calls are ignored.
    void setZoomModel(std::shared_ptr<ZoomModel> zoom);
    std::shared_ptr<ZoomModel> getZoomModel() const { return zoomModel; }
    // Above 0 columns the zoom is ignored and the cells share the width, at most maximumGridWidth.
    void setFixedNumberOfColumnsPerRow(int columns, int maximumGridWidth);
    int getFixedNumberOfColumnsPerRow() const { return fixedColumns; }
    void setSortFunction(boost::function<bool(const QModelIndex&, const QModelIndex&)> function);
    void reapplySort();
    void clearSelectionAndScrollToTop();
    // The cell under the point, its empty frame included.
    QModelIndex closestIndexTo(const QPoint& point) const;
    // Only the picture or the label of a cell hits its item.
    QModelIndex indexAt(const QPoint& point) const override;
    // Opens the label editor of the index.
    using QListView::edit;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    void startDrag(Qt::DropActions supportedActions) override;

    virtual void doOnZoomValueChanged(double value);
    virtual void doClearSelectionAndScrollToTop();
    // The drag picture of the indexes: their cells in sight, composed over their union.
    virtual void doMakeDragIcon(const QPoint& position, const QList<QModelIndex>& indexes, QPixmap& pixmap,
                                QPoint& hotSpot);
    // One cell of the drag picture, painted selected.
    virtual void doMakeDragItemIcon(const QModelIndex& index, QPixmap& pixmap) const;
    virtual bool doBeginEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event);
    virtual void doEndEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    // Writes an accepted edit; by default the standard editor machinery does.
    virtual void doCommitData(QWidget* editor);

    SortFilterProxyQtModel* getProxy() const { return proxy; }

private:
    void adjustIconWidth();
    void scaleToFit();
    void reapply();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onZoomValueChanged(double value);
    void onFilterChanged();
    void onVerticalScrollValueChanged(int value);
    void onCloseEditorPrevented(QTimer* timer, QPointer<QWidget> editor);
    void onEndInsertItems(int first, int count);

    std::shared_ptr<IconListQtModel> iconModel;
    std::shared_ptr<ZoomModel> zoomModel;
    SortFilterProxyQtModel* proxy = nullptr;
    QItemSelectionModel* itemSelection = nullptr;
    QPointer<IconItemDelegate> iconDelegate;
    // Shown while no icon delegate is set.
    QAbstractItemDelegate* defaultDelegate = nullptr;
    int fixedColumns = -1;
    int maximumGridWidth = -1;
    bool pressMayDrag = false;
    QPoint pressPosition;
    bool reapplyPending = false;
    int topRow = 0;
    QModelIndex editingIndex;
    bool committed = false;
    bool validating = false;
    bool currentChanging = false;
    bool closePrevented = false;
    bool refocusPending = false;
    boost::signals2::scoped_connection filterConnection;
    std::vector<std::shared_ptr<ScopedConnection>> connections;
};
