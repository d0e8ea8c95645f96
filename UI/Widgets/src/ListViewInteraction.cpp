// The list view's mouse and keyboard handling: hover and hot spots, events passed to smart item
// delegates, group captions that toggle and drag their group, and a click on a selected cell
// held back for the double-click interval so that a double click starts no editor.
#include "DelayedMouseEvent.h"
#include "SortFilterProxyQtModel.h"

#include <Lembrac/ListView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/SmartItemDelegate.h>

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {

SmartItemDelegate* smartDelegate(const QAbstractItemView* view, const QModelIndex& index)
{
    return dynamic_cast<SmartItemDelegate*>(view->itemDelegate(index));
}

}  // namespace

std::shared_ptr<ColumnDelegate> ListView::columnDelegate(int column) const
{
    if (!listModel || column < 0)
        return nullptr;
    const auto& delegates = listModel->getColumnDelegates();
    return column < static_cast<int>(delegates.size()) ? delegates[column] : nullptr;
}

int ListView::columnCount() const { return listModel ? static_cast<int>(listModel->getColumnDelegates().size()) : 0; }

void ListView::setHotSpotsEnabled(bool enabled)
{
    if (enabled == hotSpotsEnabled)
        return;
    hotSpotsEnabled = enabled;
    if (enabled)
        setAttribute(Qt::WA_MouseTracking);
    else
        setCursor(Qt::ArrowCursor);
}

QModelIndex ListView::getCurrentHotSpotIndex() const { return currentHotSpotId >= 0 ? QModelIndex(hoverIndex) : QModelIndex(); }

int ListView::getGroupColumn() const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (columnDelegate(column)->isGroup())
            return column;
    }
    return -1;
}

bool ListView::isGroupColumn(const QModelIndex& index) const
{
    if (!index.isValid() || !listModel || index.column() >= columnCount())
        return false;
    const auto delegate = columnDelegate(index.column());
    return delegate && delegate->isGroup();
}

void ListView::updateHotSpots(const QModelIndex& previous, const QModelIndex& current, const QPoint& position)
{
    Q_UNUSED(current);
    const QModelIndex at = indexAt(position);
    const QModelIndex previousHotSpotIndex = currentHotSpotId >= 0 ? previous : QModelIndex();
    const int previousId = currentHotSpotId;
    currentHotSpotId = -1;
    currentHotSpot = HotSpotInfo();
    bool hand = false;
    if (at.isValid() && listModel && at.column() < columnCount()) {
        const std::vector<HotSpotInfo> spots = columnDelegate(at.column())->getItemHotSpots(at);
        const QRect cell = visualRect(at);
        if (!spots.empty() && !cell.isNull()) {
            const QPoint relative = position - cell.topLeft();
            for (const HotSpotInfo& spot : spots) {
                if (spot.rect.isNull() || spot.rect.contains(relative)) {
                    currentHotSpot = spot;
                    currentHotSpotId = spot.id;
                    hand = spot.type == HotSpotLink;
                    break;
                }
            }
        }
    }
    setCursor(hand && hotSpotsEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hotSpotsEnabled && previousId != currentHotSpotId) {
        if (previousHotSpotIndex.isValid())
            update(previousHotSpotIndex);
        if (currentHotSpotId >= 0)
            update(hoverIndex);
    }
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    const QModelIndex old = hoverIndex;
    hoverIndex = at;
    if (groupPress && (event->pos() - pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        const QModelIndex pressed = indexAt(pressPosition);
        if (pressed.isValid())
            doStartGroupColumnDrag(pressed);
    }
    updateHotSpots(old, hoverIndex, event->pos());
    if (at.isValid()) {
        if (SmartItemDelegate* delegate = smartDelegate(this, at))
            delegate->mouseMoveEvent(at, event);
    }
    QTableView::mouseMoveEvent(event);
    if (hoverIndex.isValid() && QModelIndex(hoverIndex) != old)
        itemEntered(hoverIndex, event);
}

void ListView::clearHover(QEvent* event)
{
    const QModelIndex old = hoverIndex;
    hoverIndex = QModelIndex();
    updateHotSpots(old, QModelIndex(), viewport()->mapFromGlobal(QCursor::pos()));
    Q_UNUSED(event);
}

void ListView::leaveEvent(QEvent* event)
{
    const QModelIndex old = hoverIndex;
    if (old.isValid()) {
        if (SmartItemDelegate* delegate = smartDelegate(this, old))
            delegate->leaveEvent(old, event);
    }
    clearHover(event);
    QTableView::leaveEvent(event);
    if (old.isValid())
        itemLeft(old);
}

bool ListView::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::MouseMove &&
        (object == horizontalHeader() || object == horizontalHeader()->viewport() || object == verticalHeader() ||
         object == verticalHeader()->viewport() || object == horizontalScrollBar() ||
         object == verticalScrollBar())) {
        auto* move = static_cast<QMouseEvent*>(event);
        const QPoint inView = static_cast<QWidget*>(object)->mapTo(this, move->pos());
        const QPoint inViewport = viewport()->mapFrom(this, inView);
        if (!indexAt(inViewport).isValid() && hoverIndex.isValid()) {
            for (int column = 0; column < columnCount(); ++column) {
                if (auto* delegate = dynamic_cast<SmartItemDelegate*>(itemDelegateForColumn(column)))
                    delegate->leaveEvent(hoverIndex, event);
            }
            clearHover(event);
        }
    }
    return QTableView::eventFilter(object, event);
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid()) {
        if (SmartItemDelegate* delegate = smartDelegate(this, at))
            delegate->mousePressEvent(at, event);
    }
    if (pendingRelease)
        pendingPress = std::make_shared<DelayedMouseEvent>(event);
    else
        processMousePressEvent(event);
}

void ListView::processMousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid() && isGroupColumn(at)) {
        // A caption press selects nothing and starts no standard drag.
        groupPress = true;
        pressPosition = event->pos();
    } else {
        QTableView::mousePressEvent(event);
    }
    if (at.isValid())
        itemPressed(at, event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid()) {
        if (SmartItemDelegate* delegate = smartDelegate(this, at))
            delegate->mouseReleaseEvent(at, event);
    }
    if (pendingRelease) {
        processDelayedMouseEvents();
    } else if (listModel && !doubleClickSeen && event->button() == Qt::LeftButton && at.isValid() &&
               selectionModel() && selectionModel()->isSelected(at) && columnDelegate(at.column()) &&
               (columnDelegate(at.column())->getEditTriggers() & QAbstractItemView::SelectedClicked)) {
        // Held back: a second click within the interval makes this a double click.
        pendingRelease = std::make_shared<DelayedMouseEvent>(event);
        auto* timer = new QTimer(pendingRelease.get());
        timer->setSingleShot(true);
        timer->setInterval(QApplication::doubleClickInterval());
        const QPointer<ListView> self(this);
        delayTimerConnection = ScopedConnection::createShared(
            sigfwd::connect_to_function<void()>(timer, "2timeout()", [self] { afterMouseEvent(self); }));
        timer->start();
        return;
    }
    processMouseReleaseEvent(event);
    if (doubleClickSeen) {
        doubleClickSeen = false;
        suppressSelectedClickEditing = false;
    }
}

void ListView::afterMouseEvent(QPointer<ListView> view)
{
    if (view)
        view->processDelayedMouseEvents();
}

void ListView::processDelayedMouseEvents()
{
    // Taken before processing: the handlers may hold events back anew.
    if (pendingRelease) {
        deliveredRelease = std::move(pendingRelease);
        pendingRelease.reset();
        processMouseReleaseEvent(deliveredRelease.get());
    }
    if (const auto press = std::move(pendingPress)) {
        pendingPress.reset();
        processMousePressEvent(press.get());
    }
}

void ListView::processMouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    bool consumed = false;
    if (at.isValid() && event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ControlModifier) {
            consumed = true;
            if (isGroupColumn(at)) {
                const int flags = model()->data(at, Widgets::GroupItemFlagsRole).toInt();
                if (flags & Widgets::GroupCaptionRow) {
                    const std::string key = at.data(Widgets::GroupKeyRole).toString().toStdString();
                    groupControlClicked(key);
                    if (allowToggleGroups && !(flags & Widgets::GroupNotToggleable)) {
                        proxy->toggleAllGroupsCollapsed(key);
                        selectionModel()->clear();
                    }
                }
            }
        } else if (groupPress) {
            consumed = true;
            emit clicked(at);
        }
        if (currentHotSpotId >= 0 && hotSpotsEnabled && at.isValid())
            hotSpotClicked(at, currentHotSpot);
        groupPress = false;
        if (!consumed)
            QTableView::mouseReleaseEvent(event);
    } else {
        QTableView::mouseReleaseEvent(event);
    }
    if (at.isValid())
        itemReleased(at, event);
}

void ListView::onItemClicked(const QModelIndex& index)
{
    if (!isGroupColumn(index))
        return;
    const int flags = index.data(Widgets::GroupItemFlagsRole).toInt();
    if (!(flags & Widgets::GroupCaptionRow))
        return;
    const std::string key = index.data(Widgets::GroupKeyRole).toString().toStdString();
    groupClicked(key);
    if (allowToggleGroups && !(flags & Widgets::GroupNotToggleable)) {
        proxy->toggleGroupCollapsed(key);
        selectionModel()->clear();
    }
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid()) {
        if (SmartItemDelegate* delegate = smartDelegate(this, at))
            delegate->mouseDoubleClickEvent(at, event);
    }
    if (pendingRelease) {
        suppressSelectedClickEditing = true;
        processDelayedMouseEvents();
        doubleClickSeen = true;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (at.isValid())
        itemDoubleClicked(at, event);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState)
        returnPressed();
    QTableView::keyPressEvent(event);
}

void ListView::resizeEvent(QResizeEvent* event) { QTableView::resizeEvent(event); }

void ListView::getSourceModelIndicesForGroup(const QModelIndex& index, QModelIndexList& indexes) const
{
    const QModelIndex source = proxy->mapToSource(index);
    const QAbstractItemModel* sourceModel = source.model();
    if (!sourceModel)
        return;
    const QString title = source.data(Widgets::GroupTitleRole).toString();
    const auto titleAt = [&](int row) {
        return sourceModel->index(row, source.column(), source.parent()).data(Widgets::GroupTitleRole).toString();
    };
    int first = source.row();
    while (first > 0 && titleAt(first - 1) == title)
        --first;
    int last = source.row();
    const int rows = sourceModel->rowCount(source.parent());
    while (last + 1 < rows && titleAt(last + 1) == title)
        ++last;
    for (int row = first; row <= last; ++row)
        indexes << sourceModel->index(row, source.column(), source.parent());
}

void ListView::makeGroupDragPixmap(const QModelIndex& index, QPixmap& pixmap, QPoint& hotSpot) const
{
    const QString title = index.data(Widgets::GroupTitleRole).toString();
    int first = index.row();
    while (first > 0 && model()->index(first - 1, index.column()).data(Widgets::GroupTitleRole).toString() == title)
        --first;
    const QModelIndex caption = model()->index(first, index.column());
    const QRect rect = visualRect(caption);
    pixmap = QPixmap(rect.size());
    pixmap.fill(Qt::transparent);
    hotSpot = index.row() == first ? QPoint(pressPosition.x(), pressPosition.y() - rect.top())
                                   : QPoint(pressPosition.x(), rect.height() / 2);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, pixmap.width(), pixmap.height());
    option.state = QStyle::State_Selected;
    QPainter painter(&pixmap);
    itemDelegate(caption)->paint(&painter, option, caption);
}

void ListView::doStartGroupColumnDrag(const QModelIndex& index)
{
    QModelIndexList indexes;
    getSourceModelIndicesForGroup(index, indexes);
    if (indexes.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(listModel->mimeData(indexes));
    QPixmap pixmap;
    QPoint hotSpot;
    makeGroupDragPixmap(index, pixmap, hotSpot);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction);
    groupPress = false;
}
