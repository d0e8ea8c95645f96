// Group registration in key order and the cached group icons.
#include "Lembrac/ItemGrouper.h"

#include <utility>

ItemGrouper::ItemGrouper() = default;
ItemGrouper::~ItemGrouper() = default;

GroupId ItemGrouper::addItem(const ItemModel& item)
{
    GroupId id = doAssignGroup(item);
    const auto inserted = table.emplace(id.id, Group());
    if (inserted.second) {
        inserted.first->second.title = id.name;
        groups.clear();
        groups.reserve(table.size());
        for (const auto& entry : table)
            groups.push_back(entry.first);
    }
    return id;
}

GroupId ItemGrouper::assignGroup(const ItemModel& item) const { return doAssignGroup(item); }

bool ItemGrouper::isPlaceHolderForEmptyGroup(const ItemModel& item) const
{
    return doIsPlaceHolderForEmptyGroup(item);
}

QPixmap ItemGrouper::getGroupIcon(const std::string& key) const
{
    const auto found = table.find(key);
    if (found == table.end())
        return defaultGroupIcon;
    QPixmap& cached = found->second.icon;
    if (cached.isNull()) {
        cached = doGetGroupIcon(key);
        if (cached.isNull())
            cached = defaultGroupIcon;
    }
    return cached;
}

void ItemGrouper::setDefaultGroupIcon(QPixmap icon) { defaultGroupIcon = std::move(icon); }

void ItemGrouper::clearGroups()
{
    table.clear();
    groups.clear();
}

QPixmap ItemGrouper::doGetGroupIcon(const std::string&) const { return defaultGroupIcon; }

bool ItemGrouper::doIsPlaceHolderForEmptyGroup(const ItemModel&) const { return false; }
