// Index widgets for the rows in sight of the icon grid.
#include "SortFilterProxyQtModel.h"

#include <Lembrac/IconIndexWidget.h>
#include <Lembrac/IconListQtModel.h>
#include <Lembrac/IconListWidgetView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

#include <QEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <vector>

namespace {

template <typename T> struct Signature {
    using type = T;
};

}  // namespace

IconListWidgetView::IconListWidgetView(QWidget* parent) : IconListView(parent)
{
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        widgetConnections.push_back(ScopedConnection::createShared(
            sigfwd::connect_to_function<void(int)>(bar, "2valueChanged(int)", [this](int value) { onScroll(value); })));
}

IconListWidgetView::~IconListWidgetView()
{
    widgetConnections.clear();
    if (indexWidgetDelegate)
        indexWidgetDelegate->deleteEditor();
}

void IconListWidgetView::setIconListQtModel(std::shared_ptr<IconListQtModel> model)
{
    if (!model || getIconListQtModel())
        return;
    // Watched before the proxy and the view connect, so that the measured cell size is forgotten
    // before either of them asks for it again.
    watchFirstRow(model.get());
    watchFirstRow(getProxy());
    IconListView::setIconListQtModel(std::move(model));
    using RowsSignature = void(const QModelIndex&, int, int);
    widgetConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<RowsSignature>(
        this->model(), "2rowsInserted(const QModelIndex &, int, int)",
        [this](const QModelIndex& parent, int first, int last) { onRowsInserted(parent, first, last); })));
    widgetConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<RowsSignature>(
        this->model(), "2rowsRemoved(const QModelIndex &, int, int)",
        [this](const QModelIndex& parent, int first, int last) { onRowsRemoved(parent, first, last); })));
    // After the view's own reset, which has released every index widget.
    widgetConnections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(this->model(), "2modelReset()", [this] { onModelReset(); })));
    widgetConnections.push_back(
        ScopedConnection::createShared(sigfwd::connect_to_function<void(const QModelIndex&, const QModelIndex&)>(
            this->model(), "2dataChanged(const QModelIndex &, const QModelIndex &)",
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) { onDataChanged(topLeft, bottomRight); })));
    widgetConnections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void(const QItemSelection&, const QItemSelection&)>(
            selectionModel(), "2selectionChanged(const QItemSelection &, const QItemSelection &)",
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onSelectionChanged(selected, deselected);
            })));
}

void IconListWidgetView::watchFirstRow(QAbstractItemModel* watched)
{
    if (!watched)
        return;
    const auto changed = [this](auto&&...) { ++cellSizeGeneration; };
    const auto watch = [&](auto signature, const char* signal) {
        using Sig = typename decltype(signature)::type;
        widgetConnections.push_back(
            ScopedConnection::createShared(sigfwd::connect_to_function<Sig>(watched, signal, changed)));
    };
    using Rows = Signature<void(const QModelIndex&, int, int)>;
    using Move = Signature<void(const QModelIndex&, int, int, const QModelIndex&, int)>;
    using Plain = Signature<void()>;
    watch(Rows(), "2rowsAboutToBeInserted(const QModelIndex &, int, int)");
    watch(Rows(), "2rowsInserted(const QModelIndex &, int, int)");
    watch(Rows(), "2rowsAboutToBeRemoved(const QModelIndex &, int, int)");
    watch(Rows(), "2rowsRemoved(const QModelIndex &, int, int)");
    watch(Move(), "2rowsAboutToBeMoved(const QModelIndex &, int, int, const QModelIndex &, int)");
    watch(Move(), "2rowsMoved(const QModelIndex &, int, int, const QModelIndex &, int)");
    watch(Plain(), "2modelAboutToBeReset()");
    watch(Plain(), "2modelReset()");
    watch(Plain(), "2layoutAboutToBeChanged()");
    watch(Plain(), "2layoutChanged()");
    widgetConnections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void(const QModelIndex&, const QModelIndex&, const QVector<int>&)>(
            watched, "2dataChanged(const QModelIndex &, const QModelIndex &, const QVector<int> &)",
            [this, watched](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QVector<int>& roles) { onFirstRowDataChanged(watched, topLeft, bottomRight, roles); })));
}

void IconListWidgetView::onFirstRowDataChanged(const QAbstractItemModel* changedModel,
                                               const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                               const QVector<int>& roles)
{
    // Roles that only colour a cell or explain it leave its size alone.
    static const QVector<int> cosmetic = {Qt::BackgroundRole, Qt::ForegroundRole, Qt::ToolTipRole,
                                          Qt::StatusTipRole, Qt::WhatsThisRole};
    if (!roles.isEmpty()
        && std::all_of(roles.begin(), roles.end(), [](int role) { return cosmetic.contains(role); }))
        return;
    const SortFilterProxyQtModel* proxy = getProxy();
    if (!proxy || proxy->rowCount() == 0)
        return;
    // The first row of the view, in the model that changed.
    QModelIndex first = proxy->index(0, 0);
    if (changedModel != proxy)
        first = proxy->mapToSource(first);
    const bool covered = topLeft.row() <= first.row() && first.row() <= bottomRight.row();
    if (covered && first.parent() == topLeft.parent())
        ++cellSizeGeneration;
}

void IconListWidgetView::setIconIndexWidgetDelegate(std::shared_ptr<IconIndexWidgetDelegate> delegate)
{
    ++cellSizeGeneration;
    if (delegate)
        setIconItemDelegate(delegate.get());
    deleteNonVisibleWidgets();
    deleteVisibleWidgets();
    if (indexWidgetDelegate && indexWidgetDelegate != delegate)
        indexWidgetDelegate->deleteEditor();
    indexWidgetDelegate = std::move(delegate);
    ensureVisibleIndexWidgets();
}

void IconListWidgetView::ensureVisibleIndexWidgets()
{
    if (!indexWidgetDelegate || !model())
        return;
    WidgetMap current;
    const QModelIndex first = QListView::indexAt(QPoint(0, 0));
    if (first.isValid()) {
        QStyleOptionViewItem option;
        option.initFrom(viewport());
        option.rect = visualRect(first);
        const QSize cell = indexWidgetDelegate->sizeHint(option, first);
        // An empty cell gives no estimate of the rows in sight: no widgets then.
        if (cell.width() > 0 && cell.height() > 0) {
            const int columns = width() / cell.width();
            const int rows = height() / cell.height();
            const int lastRow = std::min(first.row() + (columns + 2) * (rows + 2), model()->rowCount() - 1);
            // Every new index widget asks the view to lay all cells out again. That layout places
            // the cells anew only when the widget changed a cell's size: its own, or that of every
            // cell when the widgets' largest size hint grew. Only then is it run at once, as each
            // placed widget would run it; otherwise the cells stay where they are and the widgets
            // are all placed after one layout at the end.
            const QStyleOptionViewItem viewOption = viewOptions();
            QAbstractItemDelegate* cellDelegate = itemDelegate();
            std::vector<QRect> cells;
            const auto measureCells = [&] {
                cells.clear();
                for (int row = first.row(); row <= lastRow; ++row)
                    cells.push_back(visualRect(model()->index(row, 0)));
            };
            measureCells();
            for (int row = first.row(); row <= lastRow; ++row) {
                const QModelIndex index = model()->index(row, 0);
                const QRect cellRect = cells[static_cast<std::size_t>(row - first.row())];
                auto* widget = dynamic_cast<IconIndexWidget*>(indexWidget(index));
                if (!widget) {
                    const QSize emptyCell = cellDelegate->sizeHint(viewOption, QModelIndex());
                    widget = makeIndexWidget(this, index, cellRect);
                    if (widget) {
                        setIndexWidget(index, widget);
                        if (cellDelegate->sizeHint(viewOption, index) != cellRect.size()
                            || cellDelegate->sizeHint(viewOption, QModelIndex()) != emptyCell) {
                            visualRect(index);
                            measureCells();
                        }
                    }
                }
                if (!widget)
                    continue;
                current[row] = widget;
                hiddenWidgets.erase(row);
            }
            for (const auto& entry : current) {
                if (entry.second)
                    entry.second->setGeometry(visualRect(model()->index(entry.first, 0)));
            }
        }
    }
    for (const auto& entry : visibleWidgets) {
        if (current.count(entry.first) == 0)
            hiddenWidgets[entry.first] = entry.second;
    }
    visibleWidgets = std::move(current);
}

void IconListWidgetView::deleteWidgets(WidgetMap& widgets)
{
    if (model()) {
        for (const auto& entry : widgets) {
            const QModelIndex index = model()->index(entry.first, 0);
            if (index.isValid() && indexWidget(index))
                setIndexWidget(index, nullptr);
        }
    }
    widgets.clear();
}

void IconListWidgetView::deleteVisibleWidgets() { deleteWidgets(visibleWidgets); }

void IconListWidgetView::deleteNonVisibleWidgets() { deleteWidgets(hiddenWidgets); }

QModelIndex IconListWidgetView::toSource(const QModelIndex& index) const
{
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model()))
        return proxy->mapToSource(index);
    return index;
}

IconIndexWidget* IconListWidgetView::makeIndexWidget(QAbstractItemView* view, const QModelIndex& index)
{
    return makeIndexWidget(view, index, visualRect(index));
}

IconIndexWidget* IconListWidgetView::makeIndexWidget(QAbstractItemView* view, const QModelIndex& index,
                                                     const QRect& geometry)
{
    if (!indexWidgetDelegate)
        return nullptr;
    IconIndexWidget* widget = indexWidgetDelegate->makeIndexWidget(view, toSource(index));
    if (!widget)
        return nullptr;
    widget->setGeometry(geometry);
    updateIndexWidget(widget, index);
    return widget;
}

void IconListWidgetView::updateIndexWidget(IconIndexWidget* widget, const QModelIndex& index)
{
    if (!widget)
        return;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    widget->setUpdatesEnabled(false);
    widget->updateFromModel(toSource(index), selected);
    widget->setUpdatesEnabled(true);
    widget->repaint();
}

void IconListWidgetView::updateVisibleWidgets()
{
    if (!model())
        return;
    for (const auto& entry : visibleWidgets)
        updateIndexWidget(entry.second, model()->index(entry.first, 0));
}

bool IconListWidgetView::event(QEvent* event)
{
    // The widgets made to measure cells take the application's default point size.
    if (event->type() == QEvent::ApplicationFontChange)
        ++cellSizeGeneration;
    return IconListView::event(event);
}

void IconListWidgetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ++cellSizeGeneration;
    IconListView::changeEvent(event);
}

void IconListWidgetView::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    updateVisibleWidgets();
}

void IconListWidgetView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    updateVisibleWidgets();
}

void IconListWidgetView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const auto found = visibleWidgets.find(row);
        if (found != visibleWidgets.end())
            updateIndexWidget(found->second, model()->index(row, 0));
    }
}

void IconListWidgetView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (const QItemSelection* selection : {&selected, &deselected}) {
        for (const QModelIndex& index : selection->indexes()) {
            const auto found = visibleWidgets.find(index.row());
            if (found != visibleWidgets.end())
                updateIndexWidget(found->second, index);
        }
    }
}

void IconListWidgetView::onRowsInserted(const QModelIndex&, int, int) { ensureVisibleIndexWidgets(); }

void IconListWidgetView::onRowsRemoved(const QModelIndex&, int, int) { ensureVisibleIndexWidgets(); }

void IconListWidgetView::onModelReset()
{
    visibleWidgets.clear();
    hiddenWidgets.clear();
    // The cells are laid out again first, so the rows in sight are known.
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
    ensureVisibleIndexWidgets();
}

void IconListWidgetView::showEvent(QShowEvent* event)
{
    IconListView::showEvent(event);
    ensureVisibleIndexWidgets();
}

void IconListWidgetView::resizeEvent(QResizeEvent* event)
{
    ++cellSizeGeneration;
    IconListView::resizeEvent(event);
    ensureVisibleIndexWidgets();
}

void IconListWidgetView::onScroll(int)
{
    ensureVisibleIndexWidgets();
    deleteNonVisibleWidgets();
}

void IconListWidgetView::doOnZoomValueChanged(double)
{
    ++cellSizeGeneration;
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
    ensureVisibleIndexWidgets();
}

bool IconListWidgetView::doBeginEdit(const QModelIndex& index, EditTrigger, QEvent*)
{
    if (indexWidgetDelegate)
        indexWidgetDelegate->beginEdit(index);
    return true;
}

void IconListWidgetView::doEndEdit(QWidget*, QAbstractItemDelegate::EndEditHint)
{
    if (indexWidgetDelegate) {
        indexWidgetDelegate->deleteEditor();
        setFocus(Qt::OtherFocusReason);
    }
}

void IconListWidgetView::doCommitData(QWidget* editor)
{
    // The delegate opened this editor itself, so the standard machinery does not know its index.
    const QModelIndex index = indexWidgetDelegate ? indexWidgetDelegate->getEditingIndex() : QModelIndex();
    if (indexWidgetDelegate && editor == indexWidgetDelegate->getEditor() && index.isValid()) {
        indexWidgetDelegate->setModelData(editor, model(), index);
        return;
    }
    IconListView::doCommitData(editor);
}

void IconListWidgetView::doMakeDragItemIcon(const QModelIndex& index, QPixmap& pixmap) const
{
    if (QWidget* widget = indexWidget(index))
        widget->render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}
