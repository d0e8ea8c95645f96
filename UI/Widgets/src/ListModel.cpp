// The list operations over their primitives, with the position limits, and the vector list.
#include "Lembrac/ListModel.h"

#include <stdexcept>
#include <utility>

AbstractListModel::AbstractListModel() = default;
AbstractListModel::~AbstractListModel() = default;

int AbstractListModel::getItemCount() const { return doItemCount(); }

void AbstractListModel::clearItems()
{
    const int count = getItemCount();
    if (count > 0)
        doEraseItems(0, count);
}

bool AbstractListModel::addItems(const Items& items) { return doInsertItems(getItemCount(), items); }

bool AbstractListModel::addItem(std::shared_ptr<ItemModel> item)
{
    return insertItemAt(getItemCount(), std::move(item));
}

bool AbstractListModel::insertItemsAt(int position, const Items& items)
{
    if (position < 0 || position > getItemCount())
        return false;
    return doInsertItems(position, items);
}

bool AbstractListModel::insertItemAt(int position, std::shared_ptr<ItemModel> item)
{
    return insertItemsAt(position, Items{std::move(item)});
}

bool AbstractListModel::eraseItemsAt(int position, int count)
{
    if (position < 0 || count < 0 || position > getItemCount() - count)
        return false;
    return doEraseItems(position, count);
}

bool AbstractListModel::eraseItemAt(int position) { return eraseItemsAt(position, 1); }

void AbstractListModel::swapItemAt(int first, int second) { doSwapItem(first, second); }

std::shared_ptr<ItemModel> AbstractListModel::getItemAt(int position) const
{
    if (position < 0 || position >= getItemCount())
        return std::shared_ptr<ItemModel>();
    return doGetItem(position);
}

ItemModel& AbstractListModel::getItemRefAt(int position) const
{
    ItemModel* item = getItemAt(position).get();
    if (!item)
        throw std::out_of_range("no item at this list position");
    // The list still holds the item after the temporary pointer is gone.
    return *item;
}

ListModel::ListModel() = default;
ListModel::~ListModel() = default;

int ListModel::doItemCount() const { return static_cast<int>(items.size()); }

bool ListModel::doInsertItems(int position, const Items& newItems)
{
    if (newItems.empty())
        return true;
    const int count = static_cast<int>(newItems.size());
    beginInsertItems(position, count);
    items.insert(items.begin() + position, newItems.begin(), newItems.end());
    endInsertItems(position, count);
    return true;
}

bool ListModel::doEraseItems(int position, int count)
{
    beginEraseItems(position, count);
    items.erase(items.begin() + position, items.begin() + position + count);
    endEraseItems(position, count);
    return true;
}

void ListModel::doSwapItem(int first, int second)
{
    const int count = doItemCount();
    if (first < 0 || first >= count || second < 0 || second >= count)
        return;
    std::swap(items[static_cast<std::size_t>(first)], items[static_cast<std::size_t>(second)]);
    itemsUpdated(first, 1);
    itemsUpdated(second, 1);
}

std::shared_ptr<ItemModel> ListModel::doGetItem(int position) const { return items[static_cast<std::size_t>(position)]; }
