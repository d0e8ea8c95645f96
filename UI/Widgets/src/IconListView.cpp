// The icon grid: cell sizes, hit testing, dragging and label editing with validation.
#include "SortFilterProxyQtModel.h"

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/IconItemDelegate.h>
#include <Lembrac/IconListQtModel.h>
#include <Lembrac/IconListView.h>
#include <Lembrac/ItemLabelTextEdit.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/WidgetStyle.h>
#include <Lembrac/ZoomModel.h>

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

IconListView::IconListView(QWidget* parent) : QListView(parent)
{
    proxy = new SortFilterProxyQtModel(this);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    // The movement switches dragging and drops along with it: set them after it.
    setDragEnabled(true);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setResizeMode(QListView::Adjust);
    setFrameStyle(0);
    Widgets::setSmallFontSize(this);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    QPalette colours = palette();
    colours.setBrush(foregroundRole(), QBrush(Widgets::getDefaultLineColor()));
    colours.setBrush(QPalette::Base, QBrush(Widgets::getIconListViewBackgroundColor()));
    setPalette(colours);
    defaultDelegate = itemDelegate();
    connections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(int)>(
        verticalScrollBar(), "2valueChanged(int)", [this](int value) { onVerticalScrollValueChanged(value); })));
}

IconListView::~IconListView()
{
    filterConnection.disconnect();
    connections.clear();
    if (iconDelegate && iconModel)
        iconDelegate->removedFromParentModel(iconModel.get());
    if (iconModel && iconModel->getIconItemDelegate() == iconDelegate.data())
        iconModel->setIconItemDelegate(nullptr);
    // The proxy goes before the model it shows.
    setModel(nullptr);
    delete proxy;
}

IconItemDelegate* IconListView::getIconItemDelegate() const { return iconDelegate.data(); }

void IconListView::setIconListQtModel(std::shared_ptr<IconListQtModel> model)
{
    if (iconModel || !model)
        return;
    iconModel = std::move(model);
    iconModel->setIconItemDelegate(iconDelegate.data());
    if (iconDelegate)
        iconDelegate->addedToParentModel(iconModel.get());
    proxy->setSourceModel(iconModel.get());
    setModel(proxy);
    // setModel made a selection model of its own; ours replaces it.
    QItemSelectionModel* automatic = selectionModel();
    itemSelection = new QItemSelectionModel(proxy, this);
    setSelectionModel(itemSelection);
    delete automatic;
    connections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void(const QItemSelection&, const QItemSelection&)>(
            itemSelection, "2selectionChanged(const QItemSelection &, const QItemSelection &)",
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onSelectionChanged(selected, deselected);
            })));
    connections.push_back(ScopedConnection::createShared(
        iconModel->endInsertItems.connect([this](int first, int count) { onEndInsertItems(first, count); })));
}

void IconListView::setIconItemDelegate(IconItemDelegate* delegate)
{
    if (iconDelegate && iconModel)
        iconDelegate->removedFromParentModel(iconModel.get());
    iconDelegate = delegate;
    if (iconModel) {
        iconModel->setIconItemDelegate(delegate);
        if (delegate)
            delegate->addedToParentModel(iconModel.get());
    }
    // A view without delegate cannot paint: the standard one stands in.
    setItemDelegate(delegate ? delegate : defaultDelegate);
    adjustIconWidth();
}

void IconListView::setFilterDelegate(std::shared_ptr<FilterDelegate> filter)
{
    proxy->setFilterDelegate(filter);
    filterConnection.disconnect();
    if (filter)
        filterConnection = filter->filterChanged.connect([this] { onFilterChanged(); });
}

void IconListView::setZoomModel(std::shared_ptr<ZoomModel> zoom)
{
    if (zoomModel || !zoom)
        return;
    zoomModel = std::move(zoom);
    connections.push_back(ScopedConnection::createShared(
        zoomModel->valueChanged.connect([this](double value) { onZoomValueChanged(value); })));
    if (fixedColumns < 0)
        doOnZoomValueChanged(zoomModel->getValue());
}

void IconListView::onZoomValueChanged(double value)
{
    if (fixedColumns < 0)
        doOnZoomValueChanged(value);
}

void IconListView::doOnZoomValueChanged(double)
{
    if (!iconDelegate)
        return;
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
}

void IconListView::setFixedNumberOfColumnsPerRow(int columns, int maximumWidth)
{
    fixedColumns = columns;
    maximumGridWidth = maximumWidth;
    if (columns > 0)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scaleToFit();
}

void IconListView::adjustIconWidth()
{
    if (fixedColumns <= 0)
        return;
    int available = width() - verticalScrollBar()->width() - 1;
    int rightMargin = 0;
    if (maximumGridWidth > 0 && maximumGridWidth < available) {
        rightMargin = available - maximumGridWidth;
        available = maximumGridWidth;
    }
    if (iconDelegate)
        iconDelegate->setFixedNumberOfColumnsPerRow(available, fixedColumns);
    setViewportMargins(0, 0, rightMargin, 0);
}

void IconListView::scaleToFit()
{
    if (fixedColumns <= 0)
        return;
    scheduleDelayedItemsLayout();
    adjustIconWidth();
    executeDelayedItemsLayout();
    if (iconModel) {
        const QModelIndex top = model()->index(topRow, 0);
        if (top.isValid())
            scrollTo(top, QAbstractItemView::PositionAtTop);
    }
}

void IconListView::onVerticalScrollValueChanged(int)
{
    const QModelIndex top = QListView::indexAt(QPoint(0, 0));
    topRow = top.isValid() ? top.row() : -1;
}

void IconListView::resizeEvent(QResizeEvent* event)
{
    scaleToFit();
    QListView::resizeEvent(event);
}

void IconListView::showEvent(QShowEvent* event)
{
    if (reapplyPending)
        reapply();
    scaleToFit();
    QListView::showEvent(event);
}

void IconListView::setSortFunction(boost::function<bool(const QModelIndex&, const QModelIndex&)> function)
{
    proxy->setSortFunction(std::move(function));
    proxy->applySortFunction();
}

void IconListView::reapply()
{
    setUpdatesEnabled(false);
    proxy->reapplyFilter();
    if (proxy->usesCustomOrder())
        proxy->applySortFunction();
    setUpdatesEnabled(true);
    reapplyPending = false;
}

void IconListView::reapplySort() { reapply(); }

void IconListView::onFilterChanged()
{
    if (isVisible())
        reapply();
    else
        reapplyPending = true;
}

void IconListView::onEndInsertItems(int, int)
{
    if (isVisible())
        reapply();
}

void IconListView::clearSelectionAndScrollToTop()
{
    clearSelection();
    scrollToTop();
    doClearSelectionAndScrollToTop();
}

void IconListView::doClearSelectionAndScrollToTop() {}

QModelIndex IconListView::closestIndexTo(const QPoint& point) const { return QListView::indexAt(point); }

QModelIndex IconListView::indexAt(const QPoint& point) const
{
    const QModelIndex index = QListView::indexAt(point);
    if (index.isValid() && iconDelegate && !iconDelegate->hitTest(visualRect(index), point, index))
        return QModelIndex();
    return index;
}

bool IconListView::event(QEvent* event)
{
    // The right margin left by the maximum grid width shows the grid background.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(QPalette::Base));
    }
    return QListView::event(event);
}

void IconListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (movement() == QListView::Static && index.isValid()) {
        pressMayDrag = true;
        pressPosition = event->pos();
    }
    if (event->button() == Qt::RightButton && !index.isValid() && selectionModel())
        selectionModel()->clear();
    QAbstractItemView::mousePressEvent(event);
    if (index.isValid())
        itemPressedSignal(index, event);
}

void IconListView::mouseMoveEvent(QMouseEvent* event)
{
    if (movement() != QListView::Static || !dragEnabled() || dragDropMode() == QAbstractItemView::NoDragDrop ||
        dragDropMode() == QAbstractItemView::DropOnly || !pressMayDrag) {
        QListView::mouseMoveEvent(event);
        return;
    }
    if ((event->pos() - pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    if (indexAt(pressPosition).isValid()) {
        // One drag per press.
        pressMayDrag = false;
        startDrag(Qt::CopyAction);
    }
}

void IconListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (movement() == QListView::Static)
        pressMayDrag = false;
    QListView::mouseReleaseEvent(event);
    if (index.isValid())
        itemReleasedSignal(index, event);
}

void IconListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) &&
        state() != QAbstractItemView::EditingState)
        returnPressed();
    QAbstractItemView::keyPressEvent(event);
}

void IconListView::dropEvent(QDropEvent* event)
{
    if (movement() != QListView::Static)
        QListView::dropEvent(event);
    else
        QAbstractItemView::dropEvent(event);
}

void IconListView::startDrag(Qt::DropActions supportedActions)
{
    if (!selectionModel())
        return;
    QList<QModelIndex> indexes;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (model()->flags(index) & Qt::ItemIsDragEnabled)
            indexes.append(index);
    }
    if (indexes.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    QPixmap pixmap;
    QPoint hotSpot;
    doMakeDragIcon(pressPosition, indexes, pixmap, hotSpot);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    drag->exec(supportedActions);
}

void IconListView::doMakeDragIcon(const QPoint& position, const QList<QModelIndex>& indexes, QPixmap& pixmap,
                                  QPoint& hotSpot)
{
    QList<QModelIndex> kept;
    QRect area;
    for (const QModelIndex& index : indexes) {
        const QRect cell = visualRect(index);
        if (cell.intersects(viewport()->rect())) {
            kept.append(index);
            area = area.united(cell);
        }
    }
    const QColor clear(255, 255, 255, 0);
    pixmap = QPixmap(area.size());
    pixmap.fill(clear);
    {
        QPainter painter(&pixmap);
        for (const QModelIndex& index : kept) {
            const QRect cell = visualRect(index);
            QPixmap item(cell.size());
            item.fill(clear);
            doMakeDragItemIcon(index, item);
            painter.drawPixmap(cell.topLeft() - area.topLeft(), item);
        }
    }
    hotSpot = position - area.topLeft();
}

void IconListView::doMakeDragItemIcon(const QModelIndex& index, QPixmap& pixmap) const
{
    QAbstractItemDelegate* delegate = itemDelegate(index);
    if (!delegate)
        return;
    QStyleOptionViewItem option;
    option.state = QStyle::State_Selected;
    option.rect = QRect(0, 0, pixmap.width(), pixmap.height());
    QPainter painter(&pixmap);
    delegate->paint(&painter, option, index);
}

bool IconListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable) || !(editTriggers() & trigger))
        return false;
    if (iconDelegate && event) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove) {
            const QPoint point = static_cast<QMouseEvent*>(event)->pos();
            if (!iconDelegate->editHitTest(visualRect(index), point, index))
                return false;
        }
    }
    if (!doBeginEdit(index, trigger, event))
        return false;
    committed = false;
    editingIndex = index;
    return true;
}

bool IconListView::doBeginEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    return QAbstractItemView::edit(index, trigger, event);
}

void IconListView::doEndEdit(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QAbstractItemView::closeEditor(editor, hint);
}

void IconListView::commitData(QWidget* editor)
{
    if (currentChanging || validating)
        return;
    auto* label = dynamic_cast<ItemLabelTextEdit*>(editor);
    if (iconDelegate && !iconDelegate->getValidateCallBack().empty() && label) {
        validating = true;
        const Widgets::ValidateCallBackResult verdict = iconDelegate->getValidateCallBack()(editingIndex, label->text());
        validating = false;
        if (verdict == Widgets::ValidateRetry) {
            closePrevented = true;
            return;
        }
        if (verdict == Widgets::ValidateCancel) {
            closePrevented = false;
            return;
        }
    }
    closePrevented = false;
    committed = true;
    doCommitData(editor);
}

void IconListView::doCommitData(QWidget* editor) { QAbstractItemView::commitData(editor); }

void IconListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool prevented = closePrevented;
    closePrevented = false;
    if (prevented && !refocusPending) {
        // The editor gets its focus back once the event that wanted to close it is done.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        QPointer<QWidget> guarded(editor);
        sigfwd::connect_to_function<void()>(timer, "2timeout()",
                                            [this, timer, guarded] { onCloseEditorPrevented(timer, guarded); });
        refocusPending = true;
        timer->start(0);
    }
    if (refocusPending || validating || prevented)
        return;
    doEndEdit(editor, hint);
    if (!committed && iconDelegate)
        iconDelegate->editCancelledSignal(editingIndex);
}

void IconListView::onCloseEditorPrevented(QTimer* timer, QPointer<QWidget> editor)
{
    timer->deleteLater();
    if (editor) {
        if (selectionModel())
            selectionModel()->select(editingIndex, QItemSelectionModel::ClearAndSelect);
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* label = dynamic_cast<ItemLabelTextEdit*>(editor.data()))
            label->selectAll();
    }
    refocusPending = false;
}

void IconListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    currentChanging = true;
    closePrevented = false;
    QListView::currentChanged(current, previous);
    currentChanging = false;
}

void IconListView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    selectionChangedSignal(selected, deselected);
}
