// Row notifications, cell data and label edits of the icon grid's model.
#include "Lembrac/IconListQtModel.h"

#include <Lembrac/IconItemDelegate.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/WidgetStyle.h>

IconListQtModel::IconListQtModel() : QAbstractListModel(nullptr)
{
    listConnections.emplace_back(beginEraseItems.connect([this](int first, int count) { onBeginEraseItems(first, count); }));
    listConnections.emplace_back(endEraseItems.connect([this](int first, int count) { onEndEraseItems(first, count); }));
    listConnections.emplace_back(
        beginInsertItems.connect([this](int first, int count) { onBeginInsertItems(first, count); }));
    listConnections.emplace_back(endInsertItems.connect([this](int first, int count) { onEndInsertItems(first, count); }));
    listConnections.emplace_back(itemsUpdated.connect([this](int first, int count) { onItemsUpdated(first, count); }));
}

IconListQtModel::~IconListQtModel() { listConnections.clear(); }

int IconListQtModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : itemHolderCount(); }

QVariant IconListQtModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole)
        return getBackgroundColor();
    if (role == Widgets::ItemModelRole) {
        const std::shared_ptr<ItemHolder> holder = getItemHolder(index.row());
        return QVariant::fromValue<ItemModelPtr>(holder ? holder->item : ItemModelPtr());
    }
    return QVariant();
}

bool IconListQtModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && role == Qt::EditRole && iconDelegate && !iconDelegate->getEditCallBack().empty())
        return iconDelegate->getEditCallBack()(index, value);
    return QAbstractListModel::setData(index, value, role);
}

Qt::ItemFlags IconListQtModel::flags(const QModelIndex& index) const
{
    // The invalid index (the root) stays without flags, as Qt's views expect.
    if (!index.isValid())
        return QAbstractListModel::flags(index);
    return QAbstractListModel::flags(index) | Qt::ItemIsSelectable;
}

QColor IconListQtModel::getBackgroundColor() const { return Widgets::getIconListViewBackgroundColor(); }

void IconListQtModel::onBeginEraseItems(int first, int count)
{
    if (count > 0)
        beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void IconListQtModel::onEndEraseItems(int, int count)
{
    if (count > 0)
        endRemoveRows();
}

void IconListQtModel::onBeginInsertItems(int first, int count)
{
    if (count > 0)
        beginInsertRows(QModelIndex(), first, first + count - 1);
}

void IconListQtModel::onEndInsertItems(int, int count)
{
    if (count > 0)
        endInsertRows();
}

void IconListQtModel::onItemsUpdated(int first, int count)
{
    if (count > 0)
        emit dataChanged(index(first, 0), index(first + count - 1, 0), {});
}

void IconListQtModel::forceUpdateItems()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {});
}
