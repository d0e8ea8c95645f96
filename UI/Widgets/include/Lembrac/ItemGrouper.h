// The grouping policy of a grouped list: assigns every item its group, keeps the groups met so far
// in key order and supplies the icon that stands for a group. Programs implement doAssignGroup.
#pragma once

#include <Lembrac/GroupId.h>
#include <Lembrac/ItemModel.h>
#include <Lembrac/Lembrac_export.h>

#include <QPixmap>
#include <QString>

#include <map>
#include <string>
#include <vector>

class LEMBRAC_EXPORT ItemGrouper {
public:
    ItemGrouper();
    ItemGrouper(const ItemGrouper&) = default;
    ItemGrouper& operator=(const ItemGrouper&) = default;
    virtual ~ItemGrouper();

    // Assigns the item's group and registers it; a key keeps the title it first came with.
    GroupId addItem(const ItemModel& item);
    // Assigns without registering.
    GroupId assignGroup(const ItemModel& item) const;
    bool isPlaceHolderForEmptyGroup(const ItemModel& item) const;
    // The keys registered so far, in ascending byte order.
    const std::vector<std::string>& getGroups() const { return groups; }
    // The group's icon, asked for once and then cached; the default icon stands in for an unknown
    // key (not cached) and for a group without an icon of its own (cached).
    QPixmap getGroupIcon(const std::string& key) const;
    // Icons already cached keep their value.
    void setDefaultGroupIcon(QPixmap icon);
    QPixmap getDefaultGroupIcon() const { return defaultGroupIcon; }
    void clearGroups();

protected:
    virtual GroupId doAssignGroup(const ItemModel& item) const = 0;
    // Default: the default group icon.
    virtual QPixmap doGetGroupIcon(const std::string& key) const;
    // Default: false.
    virtual bool doIsPlaceHolderForEmptyGroup(const ItemModel& item) const;

private:
    struct Group {
        QString title;
        QPixmap icon;  // null until first asked for
    };

    mutable std::map<std::string, Group> table;
    std::vector<std::string> groups;
    QPixmap defaultGroupIcon;
};
