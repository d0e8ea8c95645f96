// Row holders that mirror the inner list, and the list operations that edit it.
#include "Lembrac/ListQtModelBase.h"

#include <QSortFilterProxyModel>

#include <algorithm>
#include <set>
#include <stdexcept>

ListQtModelBase::ListQtModelBase() { setListModel(std::make_shared<ListModel>()); }

ListQtModelBase::~ListQtModelBase() = default;

void ListQtModelBase::setListModel(std::shared_ptr<ListModel> list)
{
    // A null list is ignored, and attaching the attached list again changes nothing.
    if (!list || list == innerList)
        return;
    const int count = itemHolderCount();
    if (count > 0) {
        beginEraseItems(0, count);
        holders.clear();
        endEraseItems(0, count);
    }
    innerList = std::move(list);
    insertConnection.reset();
    eraseConnection.reset();
    updateConnection.reset();
    onInnerInserted(0, innerList->getItemCount());
    insertConnection = std::make_shared<boost::signals2::scoped_connection>(
        innerList->endInsertItems.connect([this](int first, int n) { onInnerInserted(first, n); }));
    eraseConnection = std::make_shared<boost::signals2::scoped_connection>(
        innerList->endEraseItems.connect([this](int first, int n) { onInnerErased(first, n); }));
    updateConnection = std::make_shared<boost::signals2::scoped_connection>(
        innerList->itemsUpdated.connect([this](int first, int n) { onInnerUpdated(first, n); }));
}

void ListQtModelBase::onInnerInserted(int first, int count)
{
    if (count <= 0)
        return;
    std::vector<std::shared_ptr<ItemHolder>> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int position = first; position < first + count; ++position) {
        std::shared_ptr<ItemHolder> holder = makeItemHolder();
        holder->item = innerList->getItemAt(position);
        initializeItemHolder(*holder);
        made.push_back(std::move(holder));
    }
    beginInsertItems(first, count);
    holders.insert(holders.begin() + first, made.begin(), made.end());
    endInsertItems(first, count);
}

void ListQtModelBase::onInnerErased(int first, int count)
{
    beginEraseItems(first, count);
    holders.erase(holders.begin() + first, holders.begin() + first + count);
    endEraseItems(first, count);
}

void ListQtModelBase::onInnerUpdated(int first, int count)
{
    // An update may be half of a swap made on the inner list itself or through another model
    // sharing it: a row whose holder no longer holds the list's item takes the holder of the row
    // that does, so each row keeps its holder state with its item.
    const int rows = itemHolderCount();
    for (int row = std::max(first, 0); row < std::min(first + count, rows); ++row) {
        const std::shared_ptr<ItemModel> item = innerList->getItemAt(row);
        const auto at = [this](int r) -> ItemHolder& { return *holders[static_cast<std::size_t>(r)]; };
        if (at(row).item == item)
            continue;
        int from = -1;
        for (int other = 0; other < rows && from < 0; ++other)
            if (other != row && at(other).item == item && at(other).item != innerList->getItemAt(other))
                from = other;
        if (from >= 0) {
            std::swap(holders[static_cast<std::size_t>(row)], holders[static_cast<std::size_t>(from)]);
        } else {
            at(row).item = item;
            initializeItemHolder(at(row));
        }
    }
    itemsUpdated(first, count);
}

void ListQtModelBase::onItemChanged(const ItemModel* item)
{
    for (std::size_t row = 0; row < holders.size(); ++row) {
        if (holders[row]->item.get() == item) {
            itemsUpdated(static_cast<int>(row), 1);
            return;
        }
    }
}

int ListQtModelBase::sourceRow(const QModelIndex& index) const
{
    QModelIndex source = index;
    while (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(source.model()))
        source = proxy->mapToSource(source);
    if (!source.isValid() || dynamic_cast<const ListQtModelBase*>(source.model()) != this)
        return -1;
    const int row = source.row();
    return row < itemHolderCount() ? row : -1;
}

void ListQtModelBase::eraseRows(const QList<QModelIndex>& indexes)
{
    if (indexes.isEmpty())
        return;
    const QAbstractItemModel* model = indexes.first().model();
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.model() != model)
            continue;
        const int row = sourceRow(index);
        if (row >= 0)
            rows.insert(row);
    }
    // Highest run first, so that the rows of the runs still to come stay where they are.
    auto it = rows.rbegin();
    while (it != rows.rend()) {
        const int high = *it;
        int low = high;
        for (++it; it != rows.rend() && *it == low - 1; ++it)
            low = *it;
        eraseItemsAt(low, high - low + 1);
    }
}

void ListQtModelBase::eraseRows(const QItemSelection& selection) { eraseRows(selection.indexes()); }

void ListQtModelBase::updateItemHolder(const QModelIndex& index)
{
    const int row = sourceRow(index);
    if (row >= 0)
        initializeItemHolder(*holders[static_cast<std::size_t>(row)]);
}

std::shared_ptr<ItemHolder> ListQtModelBase::getItemHolder(int row) const
{
    if (row < 0 || row >= itemHolderCount())
        return std::shared_ptr<ItemHolder>();
    return holders[static_cast<std::size_t>(row)];
}

ItemHolder& ListQtModelBase::getItemHolderRef(int row) const
{
    if (row < 0 || row >= itemHolderCount())
        throw std::out_of_range("no list row at this position");
    return *holders[static_cast<std::size_t>(row)];
}

std::shared_ptr<ItemHolder> ListQtModelBase::makeItemHolder() const { return std::make_shared<ItemHolder>(); }

void ListQtModelBase::initializeItemHolder(ItemHolder& holder)
{
    boost::signals2::connection connection;
    if (holder.item)
        holder.item->connectChangedSignal([this](const ItemModel* item) { onItemChanged(item); }, connection);
    // Assigning to the scoped connection ends an earlier subscription of the row.
    holder.changeConnection = connection;
}

void ListQtModelBase::finalizeItemHolder(ItemHolder&) {}

int ListQtModelBase::doItemCount() const { return itemHolderCount(); }

bool ListQtModelBase::doInsertItems(int position, const Items& items) { return innerList->insertItemsAt(position, items); }

bool ListQtModelBase::doEraseItems(int position, int count) { return innerList->eraseItemsAt(position, count); }

void ListQtModelBase::doSwapItem(int first, int second)
{
    const int count = itemHolderCount();
    if (first < 0 || first >= count || second < 0 || second >= count)
        return;
    std::swap(holders[static_cast<std::size_t>(first)], holders[static_cast<std::size_t>(second)]);
    innerList->swapItemAt(first, second);
}

std::shared_ptr<ItemModel> ListQtModelBase::doGetItem(int position) const
{
    return holders[static_cast<std::size_t>(position)]->item;
}
