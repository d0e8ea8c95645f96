// An ordered list of items held by shared pointers, edited through a few public operations over
// protected primitives, announcing each change through signals of (first position, count).
#pragma once

#include <Lembrac/ItemModel.h>
#include <Lembrac/Lembrac_export.h>

#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

class LEMBRAC_EXPORT AbstractListModel {
public:
    using Items = std::vector<std::shared_ptr<ItemModel>>;
    using RangeSignal = boost::signals2::signal<void(int, int)>;

    RangeSignal beginInsertItems;
    RangeSignal endInsertItems;
    RangeSignal beginEraseItems;
    RangeSignal endEraseItems;
    RangeSignal itemsUpdated;  // items at existing positions changed (swap, content)

    virtual ~AbstractListModel();
    AbstractListModel(const AbstractListModel&) = delete;
    AbstractListModel& operator=(const AbstractListModel&) = delete;

    int getItemCount() const;
    // Erases everything; an empty list emits nothing.
    void clearItems();
    bool addItems(const Items& items);
    bool addItem(std::shared_ptr<ItemModel> item);
    // Positions run from 0 to the count; outside that nothing happens and false is answered.
    bool insertItemsAt(int position, const Items& items);
    bool insertItemAt(int position, std::shared_ptr<ItemModel> item);
    // The range must lie inside the list; otherwise nothing happens and false is answered.
    bool eraseItemsAt(int position, int count);
    bool eraseItemAt(int position);
    // Swaps two items; a position outside the list changes nothing.
    void swapItemAt(int first, int second);
    // The item at the position, empty outside the list.
    std::shared_ptr<ItemModel> getItemAt(int position) const;
    // The item at the position; throws std::out_of_range outside the list or for an empty entry.
    ItemModel& getItemRefAt(int position) const;

protected:
    AbstractListModel();

    virtual int doItemCount() const = 0;
    virtual bool doInsertItems(int position, const Items& items) = 0;
    virtual bool doEraseItems(int position, int count) = 0;
    virtual void doSwapItem(int first, int second) = 0;
    virtual std::shared_ptr<ItemModel> doGetItem(int position) const = 0;
};
