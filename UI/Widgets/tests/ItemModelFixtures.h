// Small items, columns and a grouper for the item-model tests, and the tests' access to the
// models' private switches.
#pragma once

#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/ItemGrouper.h>
#include <Lembrac/ItemModel.h>
#include <Lembrac/ListQtModel.h>
#include <Lembrac/TreeQtModel.h>

#include <QPixmap>
#include <QString>

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

// An item with a name and a group that tells when it changes.
class NamedItem : public ItemModel {
public:
    explicit NamedItem(QString name, std::string group = std::string(), QString groupTitle = QString())
        : name(std::move(name)), group(std::move(group)), groupTitle(std::move(groupTitle))
    {
    }

    void connectChangedSignal(ChangedSlot slot, boost::signals2::connection& connection) override
    {
        connection = changed.connect(slot);
    }
    void rename(const QString& newName)
    {
        name = newName;
        changed(this);
    }

    QString name;
    std::string group;
    QString groupTitle;
    boost::signals2::signal<void(const ItemModel*)> changed;
};

inline std::shared_ptr<NamedItem> makeItem(const QString& name, const std::string& group = std::string(),
                                           const QString& groupTitle = QString())
{
    return std::make_shared<NamedItem>(name, group, groupTitle);
}

// Shows the item's name, prefixed, and an optional picture as decoration.
class NameColumn : public ColumnDelegate {
public:
    explicit NameColumn(QString prefix = QString()) : prefix(std::move(prefix)) {}

    QPixmap picture;
    using ColumnDelegate::forceUpdateParentModels;

protected:
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
        if (role == Qt::DisplayRole && item)
            return prefix + item->name;
        if (role == Qt::DecorationRole && !picture.isNull())
            return picture;
        return ColumnDelegate::data(index, role);
    }

private:
    QString prefix;
};

// Groups named items by their group key and title.
class KeyGrouper : public ItemGrouper {
public:
    QPixmap ownIcon;  // what doGetGroupIcon answers for every key
    mutable int iconRequests = 0;

protected:
    GroupId doAssignGroup(const ItemModel& item) const override
    {
        const auto& named = static_cast<const NamedItem&>(item);
        return GroupId(named.group, named.groupTitle);
    }
    QPixmap doGetGroupIcon(const std::string&) const override
    {
        ++iconRequests;
        return ownIcon;
    }
};

// The tests' way to the switches that item delegates and header views set while they paint.
class ItemModelTestAccess {
public:
    static void setEmptyDisplay(ItemQtModelBase& model, bool value) { model.setReturnEmptyDisplayData(value); }
    static void setEmptyDecoration(ItemQtModelBase& model, bool value) { model.setReturnEmptyDecorationData(value); }
    static bool emptyDisplay(const ItemQtModelBase& model) { return model.returnEmptyDisplayData; }
    static bool emptyDecoration(const ItemQtModelBase& model) { return model.returnEmptyDecorationData; }
    static void setEmptyHeader(ListQtModel& model, bool value) { model.setReturnEmptyHeaderData(value); }
    static void setEmptyHeader(TreeQtModel& model, bool value) { model.setReturnEmptyHeaderData(value); }
    static GroupedListItemHolder& groupHolder(ListQtModel& model, int row)
    {
        return model.getGroupedListItemHolder(row);
    }
};
