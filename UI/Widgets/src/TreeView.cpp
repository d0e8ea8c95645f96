#include "SortFilterProxyQtModel.h"

#include <Lembrac/ExtendedHeaderView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/StyledItemDelegate.h>
#include <Lembrac/TreeView.h>
#include <Lembrac/WidgetStyle.h>

#include <QScrollBar>

namespace {

const char* const kStyleSheet =
    "QTreeView::item:selected, QTreeView::branch:selected { background-color:palette(highlight); "
    "color:palette(highlighted-text); }"
    "QTreeView::item:!selected, QTreeView::branch:!selected { background-color:transparent; "
    "color:palette(text); }"
    "QTreeView::branch:has-children:open:!selected { image: url(:/DisclosureTriangleOpenIcon_dark.png); }"
    "QTreeView::branch:has-children:closed:!selected { image: url(:/DisclosureTriangleClosedIcon_dark.png); }"
    "QTreeView::branch:has-children:open:selected { image: url(:/DisclosureTriangleOpenIcon_white.png); }"
    "QTreeView::branch:has-children:closed:selected { image: url(:/DisclosureTriangleClosedIcon_white.png); }";

}  // namespace

TreeView::TreeView(QWidget* parent) : QTreeView(parent)
{
    setHeader(new ExtendedHeaderView(this));
    setUniformRowHeights(true);
    setItemDelegate(new StyledItemDelegate(this));
    setFrameStyle(0);

    Widgets::setItemViewPalette(this);

    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft);
    header()->setHighlightSections(false);
    Widgets::setSmallFontSize(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(kStyleSheet);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAnimated(true);
    setSortingEnabled(true);
    header()->setSortIndicatorShown(false);
    proxy = new SortFilterProxyQtModel(this);
    headerConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void(int)>(
        header(), "2sectionClicked(int)", [this](int section) { onHeaderSectionClicked(section); }));
}

TreeView::~TreeView()
{
    selectionConnection.reset();
    changingConnection.reset();
    changedConnection.reset();
    filterConnection.reset();
    // The proxy goes before the model it shows.
    setModel(nullptr);
    delete proxy;
}

void TreeView::setTreeQtModel(std::shared_ptr<TreeQtModel> model)
{
    selectionConnection.reset();
    changingConnection.reset();
    changedConnection.reset();
    treeModel = std::move(model);
    if (!treeModel) {
        setModel(nullptr);
        return;
    }
    auto* fresh = new SortFilterProxyQtModel(this);
    fresh->setSourceModel(treeModel.get());
    // Source order until the user sorts by a column.
    fresh->setRowOrderFunction(false);
    setModel(fresh);
    fresh->setRowOrderFunction(true);
    delete proxy;
    proxy = fresh;

    // setModel made a selection model of its own; ours replaces it and the previous one.
    QItemSelectionModel* automatic = selectionModel();
    QItemSelectionModel* previous = itemSelection;
    itemSelection = new QItemSelectionModel(proxy, this);
    setSelectionModel(itemSelection);
    delete automatic;
    delete previous;
    selectionConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void(const QItemSelection&, const QItemSelection&)>(
            itemSelection, "2selectionChanged(const QItemSelection &, const QItemSelection &)",
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onSelectionChanged(selected, deselected);
            }));
    changingConnection = ScopedConnection::createShared(treeModel->columnDelegatesChanging.connect(
        [this](const TreeQtModel::ColumnDelegates& old) { onColumnDelegatesChanging(old); }));
    changedConnection = ScopedConnection::createShared(treeModel->columnDelegatesChanged.connect(
        [this](const TreeQtModel::ColumnDelegates& delegates) { onColumnDelegatesChanged(delegates); }));
    onColumnDelegatesChanged(treeModel->getColumnDelegates());
}

void TreeView::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    itemSelectionChanged(selected, deselected);
}

void TreeView::onColumnDelegatesChanging(const TreeQtModel::ColumnDelegates& delegates)
{
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        QAbstractItemDelegate* made = itemDelegateForColumn(column);
        setItemDelegateForColumn(column, nullptr);
        delete made;
    }
}

void TreeView::onColumnDelegatesChanged(const TreeQtModel::ColumnDelegates& delegates)
{
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        const auto& delegate = delegates[column];
        QAbstractItemDelegate* made = delegate->makeItemDelegate(this);
        if (made && !made->parent())
            made->setParent(this);
        setItemDelegateForColumn(column, made);
        setColumnWidth(column, delegate->getWidthHint());
        header()->setSectionResizeMode(column, delegate->getResizeMode());
    }
    if (auto* extended = dynamic_cast<ExtendedHeaderView*>(header())) {
        for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
            const auto& delegate = delegates[column];
            const auto control = extended->getSectionControl(column);
            if (control == ExtendedHeaderView::NoControl || control == ExtendedHeaderView::IconControl)
                extended->setSectionIcon(column, delegate->getTitleIcon(), delegate->getTitleIconOffset(),
                                         delegate->getTitleIconEnd());
            extended->setSectionToolTip(column, delegate->getTitleToolTip());
        }
    }
    proxy->setColumnDelegates(delegates);
}

void TreeView::setFilterDelegate(std::shared_ptr<FilterDelegate> filter)
{
    filterConnection.reset();
    if (filter)
        filterConnection = ScopedConnection::createShared(filter->filterChanged.connect([this] { onFilterChanged(); }));
    proxy->setFilterDelegate(std::move(filter));
}

std::shared_ptr<FilterDelegate> TreeView::getFilterDelegate() const { return proxy->getFilterDelegate(); }

void TreeView::onFilterChanged()
{
    setUpdatesEnabled(false);
    proxy->reapplyFilter();
    setUpdatesEnabled(true);
}

void TreeView::onHeaderSectionClicked(int) { header()->setSortIndicatorShown(true); }

void TreeView::setDefaultSortFunction(SortFunction function, Widgets::Apply apply)
{
    proxy->setSortFunction(std::move(function));
    if (apply == Widgets::ApplyNow)
        applyDefaultSortFunction();
}

void TreeView::applyDefaultSortFunction()
{
    header()->setSortIndicatorShown(false);
    proxy->applySortFunction();
}

void TreeView::showAllColumns(Widgets::SetSizeMode mode)
{
    if (!treeModel)
        return;
    const auto delegates = treeModel->getColumnDelegates();
    int width = 0;
    for (int column = 0; column < static_cast<int>(delegates.size()); ++column) {
        if (delegates[column]->getResizeMode() == QHeaderView::ResizeToContents) {
            resizeColumnToContents(column);
            width += columnWidth(column);
        } else {
            width += delegates[column]->getWidthHint();
        }
    }
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->width();
    setWidth(width + 2 * frameWidth(), mode);
}

void TreeView::setWidth(int width, Widgets::SetSizeMode mode)
{
    if (mode == Widgets::SizeHint) {
        widthHint = width;
        updateGeometry();
    } else if (mode == Widgets::MinimumSize) {
        setMinimumWidth(width);
    } else {
        setFixedWidth(width);
    }
}

QSize TreeView::sizeHint() const
{
    QSize size = QAbstractScrollArea::sizeHint();
    if (widthHint >= 0)
        size.setWidth(widthHint);
    if (heightHint >= 0)
        size.setHeight(heightHint);
    return size;
}

bool TreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (treeModel && index.isValid()) {
        const auto delegates = treeModel->getColumnDelegates();
        if (index.column() >= 0 && index.column() < static_cast<int>(delegates.size())) {
            const auto& delegate = delegates[index.column()];
            if (!(delegate->getEditTriggers() & trigger) && !delegate->getIsUserCheckable())
                return false;
            setEditTriggers(editTriggers() | trigger);
            proxy->setUserEditInProgress(true);
            const bool result = QAbstractItemView::edit(index, trigger, event);
            proxy->setUserEditInProgress(false);
            return result;
        }
    }
    return QTreeView::edit(index, trigger, event);
}
