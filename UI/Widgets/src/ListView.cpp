#include "SortFilterProxyQtModel.h"

#include <Lembrac/ExtendedHeaderView.h>
#include <Lembrac/ListView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/StyledItemDelegate.h>
#include <Lembrac/WidgetStyle.h>

#include <QCursor>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

ListView::ListView(QWidget* parent) : QTableView(parent), proxy(nullptr)
{
    fillDelegate = std::make_shared<FillDelegate>(this);
    setHorizontalHeader(new ExtendedHeaderView(Qt::Horizontal, this));
    setDragEnabled(true);
    proxy = new SortFilterProxyQtModel(this, true);
    setItemDelegate(new BaseItemDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(0);

    Widgets::setItemViewPalette(this);

    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(Widgets::getDefaultListViewRowHeight());
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    horizontalHeader()->setHighlightSections(false);
    Widgets::setSmallFontSize(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(false);
    modelConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(const QModelIndex&)>(
        this, "2clicked(const QModelIndex &)", [this](const QModelIndex& index) { onItemClicked(index); })));

    // A click on a section shows the indicator; the table then sorts by that section.
    modelConnections.push_back(ScopedConnection::createShared(sigfwd::connect_to_function<void(int)>(
        horizontalHeader(), "2sectionClicked(int)", [this](int) { horizontalHeader()->setSortIndicatorShown(true); })));
}

ListView::~ListView()
{
    // The proxy goes before the model it shows.
    setModel(nullptr);
    delete proxy;
    modelConnections.clear();
    widthHintConnections.clear();
    filterConnection.disconnect();
}

void ListView::setListQtModel(std::shared_ptr<ListQtModel> model)
{
    if (listModel || !model)
        return;
    listModel = std::move(model);
    proxy->setSourceModel(listModel.get());
    setModel(proxy);
    // setModel made a selection model of its own; ours replaces it.
    QItemSelectionModel* automatic = selectionModel();
    itemSelection = new QItemSelectionModel(proxy, this);
    setSelectionModel(itemSelection);
    delete automatic;
    modelConnections.push_back(ScopedConnection::createShared(
        sigfwd::connect_to_function<void(const QItemSelection&, const QItemSelection&)>(
            itemSelection, "2selectionChanged(const QItemSelection &, const QItemSelection &)",
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                itemSelectionChanged(selected, deselected);
            })));
    modelConnections.push_back(ScopedConnection::createShared(listModel->columnDelegatesChanging.connect(
        [this](const ListQtModel::ColumnDelegates& old) { onColumnDelegatesChanging(old); })));
    modelConnections.push_back(ScopedConnection::createShared(listModel->columnDelegatesChanged.connect(
        [this](const ListQtModel::ColumnDelegates& delegates) { onColumnDelegatesChanged(delegates); })));
    modelConnections.push_back(ScopedConnection::createShared(listModel->itemGrouperChanged.connect(
        [this](const std::shared_ptr<ItemGrouper>& grouper) { proxy->setItemGrouper(grouper); })));
    modelConnections.push_back(
        ScopedConnection::createShared(listModel->endInsertItems.connect([this](int, int) { onItemsInserted(); })));
    modelConnections.push_back(
        ScopedConnection::createShared(listModel->endEraseItems.connect([this](int, int) { onItemsErased(); })));
    onColumnDelegatesChanged(listModel->getColumnDelegates());
    proxy->setItemGrouper(listModel->getItemGrouper());
}

void ListView::onColumnDelegatesChanging(const ListQtModel::ColumnDelegates& delegates)
{
    hadGroupColumn = false;
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        if (delegates[column] && delegates[column]->isGroup())
            hadGroupColumn = true;
        QAbstractItemDelegate* made = itemDelegateForColumn(column);
        setItemDelegateForColumn(column, nullptr);
        delete made;
    }
}

void ListView::onColumnDelegatesChanged(const ListQtModel::ColumnDelegates& delegates)
{
    widthHintConnections.clear();
    widthHintConnections.resize(delegates.size());
    bool hasGroupColumn = false;
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        const auto& delegate = delegates[column];
        hasGroupColumn = hasGroupColumn || delegate->isGroup();
        QAbstractItemDelegate* made = delegate->makeItemDelegate(this);
        if (made && !made->parent())
            made->setParent(this);
        setItemDelegateForColumn(column, made);
        setColumnWidth(column, delegate->getWidthHint());
        horizontalHeader()->setSectionResizeMode(column, delegate->getResizeMode());
        // The column may have moved by the time the width changes: look it up then.
        const ColumnDelegate* raw = delegate.get();
        const auto resize = [this, raw](int width) {
            if (!listModel)
                return;
            const auto& current = listModel->getColumnDelegates();
            for (int i = 0; i < static_cast<int>(current.size()); ++i) {
                if (current[i].get() == raw)
                    setColumnWidth(i, width);
            }
        };
        widthHintConnections[column] = ScopedConnection::createShared(delegate->widthHintChanged.connect(resize));
    }
    if (auto* header = dynamic_cast<ExtendedHeaderView*>(horizontalHeader())) {
        for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
            const auto& delegate = delegates[column];
            const auto control = header->getSectionControl(column);
            if (control == ExtendedHeaderView::NoControl || control == ExtendedHeaderView::IconControl)
                header->setSectionIcon(column, delegate->getTitleIcon(), delegate->getTitleIconOffset(),
                                       delegate->getTitleIconEnd());
            header->setSectionToolTip(column, delegate->getTitleToolTip());
        }
    }
    columnFillDelegates.clear();
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        if (delegates[column]->isGroup())
            columnFillDelegates[column] = std::make_shared<GroupFillDelegate>(this);
    }
    proxy->setColumnDelegates(delegates);
    if (hasGroupColumn != hadGroupColumn) {
        if (isVisible())
            refilter();
        else
            refilterPending = true;
    }
}

void ListView::refilter()
{
    setUpdatesEnabled(false);
    proxy->reapplyFilter();
    setUpdatesEnabled(true);
    refilterPending = false;
}

void ListView::onItemsInserted()
{
    if (isGrouped()) {
        proxy->setHideCollapsedRows(false);
        proxy->reapplySort();
        proxy->setHideCollapsedRows(true);
        proxy->updateGroups();
    }
    if (isVisible())
        applySortMode(true);
}

void ListView::onItemsErased()
{
    if (isGrouped()) {
        proxy->setHideCollapsedRows(false);
        proxy->updateGroups();
        proxy->setHideCollapsedRows(true);
        proxy->updateGroups();
    }
    if (isVisible())
        refilter();
}

void ListView::setFilterDelegate(std::shared_ptr<FilterDelegate> filter)
{
    proxy->setFilterDelegate(filter);
    if (filter)
        filterConnection = filter->filterChanged.connect([this] { onFilterChanged(); });
    else
        filterConnection.disconnect();
}

void ListView::onFilterChanged()
{
    if (isVisible())
        refilter();
    else
        refilterPending = true;
}

void ListView::showEvent(QShowEvent* event)
{
    if (refilterPending)
        refilter();
    applySortMode(false);
    if (!filtersInstalled) {
        // Moving from a cell onto a header or a scroll bar clears the hover. A header gets its
        // mouse moves through its viewport.
        filtersInstalled = true;
        for (QObject* part : std::initializer_list<QObject*>{
                 horizontalHeader(), horizontalHeader()->viewport(), verticalHeader(), verticalHeader()->viewport(),
                 horizontalScrollBar(), verticalScrollBar()})
            part->installEventFilter(this);
    }
    QTableView::showEvent(event);
}

void ListView::clearSelectionAndScrollToTop()
{
    clearSelection();
    scrollToTop();
    doClearSelectionAndScrollToTop();
}

void ListView::doClearSelectionAndScrollToTop() {}

void ListView::setAllowToggleGroups(bool allow)
{
    allowToggleGroups = allow;
    proxy->setAllowToggleGroups(allow);
}

int ListView::firstDataColumn() const { return isGrouped() ? 1 : 0; }

void ListView::setSortMode(SortMode mode)
{
    sortMode = mode;
    if (isVisible())
        applySortMode(false);
}

void ListView::applySortMode(bool keepCurrentSort)
{
    QHeaderView* header = horizontalHeader();
    const bool indicatorShown = header->isVisible() && header->isSortIndicatorShown();
    if (!keepCurrentSort || !indicatorShown) {
        switch (sortMode) {
        case SortByFunction:
            header->setSortIndicatorShown(false);
            proxy->applySortFunction();
            return;
        case SortByFirstColumnUnlessChosen:
            if (!indicatorShown) {
                sortByColumn(firstDataColumn(), Qt::AscendingOrder);
                return;
            }
            break;
        case SortByFirstColumn:
            sortByColumn(firstDataColumn(), Qt::AscendingOrder);
            return;
        default:
            return;
        }
    }
    // Re-sort as the user last chose.
    sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void ListView::sortByColumn(int column, Qt::SortOrder order)
{
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorShown(true);
    const int previousColumn = header->sortIndicatorSection();
    const Qt::SortOrder previousOrder = header->sortIndicatorOrder();
    // A changed indicator makes the table sort; an unchanged one does not.
    header->setSortIndicator(column, order);
    if (column == previousColumn && order == previousOrder)
        proxy->sort(column, order);
}

void ListView::applyDefaultSortFunction()
{
    horizontalHeader()->setSortIndicatorShown(false);
    proxy->applySortFunction();
}

void ListView::setDefaultSortFunction(SortFunction function, Widgets::Apply apply)
{
    proxy->setSortFunction(std::move(function));
    if (apply == Widgets::ApplyNow)
        applyDefaultSortFunction();
}

void ListView::reapplySort() { refilter(); }

void ListView::updateGroups() { proxy->updateGroups(); }

void ListView::setFillDelegatesEnabled(bool enabled)
{
    if (enabled == fillDelegatesEnabled)
        return;
    fillDelegatesEnabled = enabled;
    viewport()->update();
}

void ListView::setFillDelegate(std::shared_ptr<FillDelegate> delegate)
{
    fillDelegate = std::move(delegate);
    viewport()->update();
}

void ListView::setColumnFillDelegate(int column, std::shared_ptr<FillDelegate> delegate)
{
    columnFillDelegates[column] = std::move(delegate);
    viewport()->update();
}

void ListView::showColumnDividers(bool show)
{
    dividerMode = show ? 0 : 1;
    viewport()->update();
}

void ListView::showColumnDivider(int column, bool show)
{
    dividerMode = 2;
    if (show)
        dividerColumns.insert(column);
    else
        dividerColumns.erase(column);
    viewport()->update();
}

void ListView::setWidth(int width, Widgets::SetSizeMode mode)
{
    if (mode == Widgets::SizeHint)
        widthHint = width;
    else if (mode == Widgets::MinimumSize)
        setMinimumWidth(width);
    else
        setFixedWidth(width);
}

void ListView::setHeight(int height, Widgets::SetSizeMode mode)
{
    if (mode == Widgets::SizeHint)
        heightHint = height;
    else if (mode == Widgets::MinimumSize)
        setMinimumHeight(height);
    else
        setFixedHeight(height);
}

void ListView::showAllColumns(Widgets::SetSizeMode mode)
{
    if (!listModel)
        return;
    const auto& delegates = listModel->getColumnDelegates();
    int width = 0;
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        if (delegates[column]->getResizeMode() == QHeaderView::ResizeToContents) {
            resizeColumnToContents(column);
            width += columnWidth(column);
        } else {
            width += delegates[column]->getWidthHint();
        }
    }
    if (verticalScrollBar()->isVisible() || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += verticalScrollBar()->sizeHint().width();
    setWidth(width + 2 * frameWidth(), mode);
    updateGeometry();
}

void ListView::showAllRows(Widgets::SetSizeMode mode)
{
    if (!listModel)
        return;
    // Every row of the list counts, also those a filter or a collapsed group hides.
    const int height = listModel->rowCount() * verticalHeader()->defaultSectionSize() +
                       horizontalHeader()->height() + 2 * frameWidth();
    setHeight(height, mode);
    updateGeometry();
}

void ListView::showAll(Widgets::SetSizeMode mode)
{
    showAllRows(mode);
    showAllColumns(mode);
}

void ListView::setHeightForRows(int rows, Widgets::SetSizeMode mode)
{
    setHeight(rows * verticalHeader()->defaultSectionSize() + horizontalHeader()->height() + 2 * frameWidth(), mode);
}

QSize ListView::sizeHint() const
{
    QSize size = QAbstractScrollArea::sizeHint();
    if (widthHint >= 0)
        size.setWidth(widthHint);
    if (heightHint >= 0)
        size.setHeight(heightHint);
    return size;
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    update(index);
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && index.isValid())
        QTableView::scrollTo(index.sibling(index.row(), 0), hint);
    else
        QTableView::scrollTo(index, hint);
}

void ListView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (qAbs(delta.x()) > qAbs(delta.y())) {
        event->ignore();
        return;
    }
    QTableView::wheelEvent(event);
}

void ListView::setUseInactiveHighlightWhenNotFocused(bool on)
{
    useInactiveHighlight = on;
    if (!on && inactivePaletteApplied) {
        inactivePaletteApplied = false;
        setPalette(savedPalette);
    }
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (!useInactiveHighlight)
        return;
    // The selection looks inactive while another widget of the active window has the focus.
    if (!inactivePaletteApplied)
        savedPalette = palette();
    inactivePaletteApplied = true;
    QPalette inactive = savedPalette;
    inactive.setBrush(QPalette::Active, QPalette::Highlight,
                      QBrush(savedPalette.color(QPalette::Inactive, QPalette::Highlight)));
    inactive.setBrush(QPalette::Active, QPalette::HighlightedText,
                      QBrush(savedPalette.color(QPalette::Inactive, QPalette::HighlightedText)));
    setPalette(inactive);
}

void ListView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    const QPoint under = viewport()->mapFromGlobal(QCursor::pos());
    hoverIndex = indexAt(under);
    updateHotSpots(QModelIndex(), hoverIndex, under);
    if (useInactiveHighlight && inactivePaletteApplied) {
        setPalette(savedPalette);
        inactivePaletteApplied = false;
    }
}

void ListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!fillDelegatesEnabled && dividerMode == 1)
        return;
    QPainter painter(viewport());
    if (fillDelegatesEnabled)
        paintFillRows(painter);
    if (dividerMode != 1)
        paintColumnDividers(painter);
}

void ListView::paintFillRows(QPainter& painter)
{
    const QRect area = viewport()->rect();
    int lastRow = -1;
    int y = 0;
    if (model() && model()->rowCount() > 0) {
        const QModelIndex last = model()->index(model()->rowCount() - 1, 0);
        if (last.isValid()) {
            lastRow = last.row();
            y = visualRect(last).bottom() + 1;
        }
    }
    int rowHeight = verticalHeader()->defaultSectionSize();
    if (rowHeight < 1)
        rowHeight = Widgets::getDefaultListViewRowHeight();
    const QHeaderView* header = horizontalHeader();
    for (int row = lastRow + 1; y <= area.bottom(); ++row, y += rowHeight) {
        int x = header->sectionViewportPosition(0);
        for (int section = 0; section < header->count() && x <= area.right(); ++section) {
            const int width = header->sectionSize(section);
            const auto own = columnFillDelegates.find(section);
            const std::shared_ptr<FillDelegate>& delegate =
                own != columnFillDelegates.end() ? own->second : fillDelegate;
            if (delegate)
                delegate->paint(&painter, QRect(x, y, width, rowHeight), row, section);
            x += width;
        }
    }
}

void ListView::paintColumnDividers(QPainter& painter)
{
    // Placed by section sizes from the left edge: the view never scrolls sideways.
    const QRect area = viewport()->rect();
    painter.save();
    painter.setPen(Widgets::getDefaultVeryLightLineColor());
    const QHeaderView* header = horizontalHeader();
    int x = 0;
    for (int section = 0; section < header->count(); ++section) {
        x += header->sectionSize(section);
        if (x - 1 > area.right())
            break;
        if (dividerMode == 2 && dividerColumns.count(section) == 0)
            continue;
        painter.drawLine(x - 1, area.top(), x - 1, area.bottom());
    }
    painter.restore();
}
