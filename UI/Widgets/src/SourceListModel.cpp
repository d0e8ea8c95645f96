// Source list entries and their table models.
#include "Lembrac/SourceListModel.h"

#include <Lembrac/ItemPainting.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/WidgetStyle.h>

#include <QBrush>
#include <QIcon>

SourceListItem::SourceListItem(const QString& title) : title(title) {}

SourceListItem::~SourceListItem() = default;

SourceListModel::SourceListModel() : backgroundColor(Widgets::getDefaultSourceListBackgroundColor()) {}

SourceListModel::~SourceListModel() = default;

int SourceListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SourceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 1 ? QVariant(getTitle(index.row())) : QVariant();
    case Qt::DecorationRole: {
        if (index.column() != 1)
            return QVariant();
        const QPixmap picture = getIcon(index.row());
        QIcon icon(picture);
        // A selected row shows the icon unchanged.
        icon.addPixmap(picture, QIcon::Selected, QIcon::Off);
        return icon;
    }
    case Qt::ToolTipRole:
        return getToolTip(index.row());
    case Qt::BackgroundRole:
        return backgroundColor.isValid() ? QVariant(QBrush(backgroundColor)) : QVariant();
    default:
        return QVariant();
    }
}

QPixmap SourceListModel::makeNumberBadge(unsigned int number, const Widgets::ItemOptions& options)
{
    const QColor light = Widgets::getDefaultSourceListLightHighlightColor();
    const int mean = (light.red() + light.green() + light.blue()) / 3;
    return Widgets::makeNumberBadge(number, options, light, QColor(mean, mean, mean), Widgets::NumberBadgeRegular,
                                    Widgets::BadgeFilled);
}

void SourceListModel::announceRowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, 1));
}

void SourceListModel::announceAllRowsChanged()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 1));
}

void SourceListModel::setBackgroundColor(const QColor& color)
{
    backgroundColor = color;
    announceAllRowsChanged();
}

DefaultSourceListModel::DefaultSourceListModel() = default;

DefaultSourceListModel::~DefaultSourceListModel() = default;

void DefaultSourceListModel::setDefaultItemIcon(const QPixmap& icon)
{
    defaultItemIcon = icon;
    announceAllRowsChanged();
}

void DefaultSourceListModel::clear()
{
    if (items.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(items.size()) - 1);
    items.clear();
    endRemoveRows();
}

void DefaultSourceListModel::addItem(std::shared_ptr<SourceListItem> item)
{
    const int position = static_cast<int>(items.size());
    beginInsertRows(QModelIndex(), position, position);
    items.push_back(std::move(item));
    endInsertRows();
}

void DefaultSourceListModel::addItem(const QString& title)
{
    addItem(std::make_shared<SourceListItem>(title));
}

bool DefaultSourceListModel::insertItemAt(int position, const QString& title)
{
    if (position < 0 || position > static_cast<int>(items.size()))
        return false;
    beginInsertRows(QModelIndex(), position, position);
    items.insert(items.begin() + position, std::make_shared<SourceListItem>(title));
    endInsertRows();
    return true;
}

bool DefaultSourceListModel::removeItemAt(int position)
{
    if (position < 0 || position >= static_cast<int>(items.size()))
        return false;
    beginRemoveRows(QModelIndex(), position, position);
    items.erase(items.begin() + position);
    endRemoveRows();
    return true;
}

std::shared_ptr<SourceListItem> DefaultSourceListModel::getItemAt(int position) const
{
    if (position < 0 || position >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(position)];
}

SourceListItem* DefaultSourceListModel::itemAt(int row) const { return getItemAt(row).get(); }

void DefaultSourceListModel::setItemIcon(int row, const QPixmap& icon)
{
    if (SourceListItem* item = itemAt(row)) {
        item->icon = icon;
        announceRowChanged(row);
    }
}

void DefaultSourceListModel::setItemTitle(int row, const QString& title)
{
    if (SourceListItem* item = itemAt(row)) {
        item->title = title;
        announceRowChanged(row);
    }
}

void DefaultSourceListModel::setItemToolTip(int row, const QString& toolTip)
{
    if (SourceListItem* item = itemAt(row)) {
        item->toolTip = toolTip;
        announceRowChanged(row);
    }
}

void DefaultSourceListModel::setItemBadge(int row, const QPixmap& badge)
{
    if (SourceListItem* item = itemAt(row)) {
        item->badge = badge;
        item->badgeNormal = badge;
        item->badgeInactiveWindow = badge;
        item->badgeSelected = badge;
        item->badgeSelectedInactiveWindow = badge;
        announceRowChanged(row);
    }
}

namespace {

QPixmap& stateBadge(SourceListItem& item, const Widgets::ItemOptions& options)
{
    if (options.selected)
        return options.active ? item.badgeSelected : item.badgeSelectedInactiveWindow;
    return options.active ? item.badgeNormal : item.badgeInactiveWindow;
}

}  // namespace

void DefaultSourceListModel::setItemBadge(int row, const Widgets::ItemOptions& options, const QPixmap& badge)
{
    if (SourceListItem* item = itemAt(row)) {
        stateBadge(*item, options) = badge;
        announceRowChanged(row);
    }
}

void DefaultSourceListModel::setItemNumberBadge(int row, unsigned int number)
{
    const Widgets::ItemOptions states[] = {{false, false, false}, {true, false, false}, {false, false, true},
                                           {true, false, true}};
    for (const Widgets::ItemOptions& options : states)
        setItemBadge(row, options, number != 0 ? makeNumberBadge(number, options) : QPixmap());
}

int DefaultSourceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(items.size());
}

QVariant DefaultSourceListModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && role == Widgets::ItemModelRole)
        return QVariant::fromValue<ItemModelPtr>(getItemAt(index.row()));
    return SourceListModel::data(index, role);
}

QPixmap DefaultSourceListModel::getIcon(int row) const
{
    const SourceListItem* item = itemAt(row);
    if (!item)
        return QPixmap();
    return item->icon.isNull() ? defaultItemIcon : item->icon;
}

QPixmap DefaultSourceListModel::getBadge(int row, const Widgets::ItemOptions& options) const
{
    SourceListItem* item = itemAt(row);
    if (!item)
        return QPixmap();
    const QPixmap& chosen = stateBadge(*item, options);
    return chosen.isNull() ? item->badge : chosen;
}

QString DefaultSourceListModel::getTitle(int row) const
{
    const SourceListItem* item = itemAt(row);
    return item ? item->title : QString();
}

QString DefaultSourceListModel::getToolTip(int row) const
{
    const SourceListItem* item = itemAt(row);
    return item ? item->toolTip : QString();
}
