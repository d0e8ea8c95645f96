// The per-row records of the list models: the row's item with its change subscription, and in a
// grouped list the row's group and its place in the group as the group layout laid it out.
#pragma once

#include <Lembrac/GroupId.h>
#include <Lembrac/ItemModel.h>
#include <Lembrac/Lembrac_export.h>

#include <boost/signals2/connection.hpp>

#include <memory>

class LEMBRAC_EXPORT ItemHolder {
public:
    ItemHolder();
    virtual ~ItemHolder();
    ItemHolder(const ItemHolder&) = delete;
    ItemHolder& operator=(const ItemHolder&) = delete;

    std::shared_ptr<ItemModel> item;
    // Ends the subscription when the row goes, even while the item lives on.
    boost::signals2::scoped_connection changeConnection;
};

class LEMBRAC_EXPORT GroupedListItemHolder : public ItemHolder {
public:
    GroupedListItemHolder();
    ~GroupedListItemHolder() override;

    const GroupId* group = nullptr;  // owned by the model's group cache
    int groupItemFlags = 0;          // Widgets::GroupItemFlag bits
    int groupIconSection = 0;        // 0 no part of the group icon, k the k-th row-high slice
};
