// The list's Qt table model: row notifications from the list signals, cells from the column
// delegates, and the group roles of a grouped list.
#include "Lembrac/ListQtModel.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace {
const GroupId& emptyGroup()
{
    static const GroupId group;
    return group;
}
}  // namespace

ListQtModel::ListQtModel(Mode mode) : grouped(mode == GroupedMode)
{
    beginInsertItems.connect([this](int first, int count) {
        if (count > 0)
            beginInsertRows(QModelIndex(), first, first + count - 1);
    });
    endInsertItems.connect([this](int, int count) {
        if (count > 0)
            endInsertRows();
    });
    beginEraseItems.connect([this](int first, int count) {
        if (count > 0)
            beginRemoveRows(QModelIndex(), first, first + count - 1);
    });
    endEraseItems.connect([this](int, int count) {
        if (count > 0)
            endRemoveRows();
    });
    itemsUpdated.connect([this](int first, int count) {
        const int columns = columnCount();
        if (count > 0 && columns > 0)
            emit dataChanged(index(first, 0), index(first + count - 1, columns - 1), {});
    });
}

ListQtModel::~ListQtModel()
{
    // The delegates must not keep a pointer to a model that has gone.
    for (const auto& delegate : columnDelegates)
        delegate->removedFromParentModel(this);
}

void ListQtModel::setColumnDelegates(const ColumnDelegates& delegates)
{
    if (std::any_of(delegates.begin(), delegates.end(), [](const auto& delegate) { return !delegate; }))
        return;
    // A copy: the caller may pass the vector that is replaced here.
    const ColumnDelegates incoming = delegates;
    columnDelegatesChanging(columnDelegates);
    for (const auto& delegate : columnDelegates)
        delegate->removedFromParentModel(this);
    if (!columnDelegates.empty()) {
        beginRemoveColumns(QModelIndex(), 0, static_cast<int>(columnDelegates.size()) - 1);
        columnDelegates.clear();
        endRemoveColumns();
    }
    groupColumnDelegate.reset();
    for (const auto& delegate : incoming) {
        if (delegate->isGroup()) {
            groupColumnDelegate = std::dynamic_pointer_cast<GroupColumnDelegate>(delegate);
            break;
        }
    }
    if (!incoming.empty()) {
        beginInsertColumns(QModelIndex(), 0, static_cast<int>(incoming.size()) - 1);
        columnDelegates = incoming;
        endInsertColumns();
    }
    for (const auto& delegate : columnDelegates)
        delegate->addedToParentModel(this);
    columnDelegatesChanged(columnDelegates);
}

void ListQtModel::setItemGrouper(std::shared_ptr<ItemGrouper> grouper)
{
    if (!grouped)
        return;
    itemGrouper = std::move(grouper);
    itemGrouperChanged(itemGrouper);
}

int ListQtModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : itemHolderCount(); }

int ListQtModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnDelegates.size());
}

bool ListQtModel::isCellIndex(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < itemHolderCount() &&
           index.column() < static_cast<int>(columnDelegates.size());
}

QVariant ListQtModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && getReturnEmptyDisplayData())
        return QString("");
    if (role == Qt::DecorationRole && getReturnEmptyDecorationData())
        return QVariant();
    if (!isCellIndex(index))
        return QVariant();
    const ColumnDelegate& delegate = *columnDelegates[static_cast<std::size_t>(index.column())];
    if (grouped && (role == Qt::DisplayRole || role == Qt::DecorationRole) && !delegate.isGroup() &&
        (getGroupItemFlagsForIndex(index) & Widgets::GroupCollapsedRow))
        return QVariant();

    QVariant value;
    if (role == Widgets::ItemModelRole) {
        value = QVariant::fromValue(getItemHolderRef(index.row()).item);
    } else if (grouped) {
        switch (role) {
        case Widgets::GroupKeyRole: {
            const std::string& key = getItemGroupForIndex(index).id;
            value = QString::fromUtf8(key.data(), static_cast<int>(key.size()));
            break;
        }
        case Widgets::GroupTitleRole: value = getItemGroupForIndex(index).name; break;
        case Widgets::GroupIconRole:
            if (itemGrouper)
                value = itemGrouper->getGroupIcon(getItemGroupForIndex(index).id);
            break;
        case Widgets::GroupItemFlagsRole: value = getGroupItemFlagsForIndex(index); break;
        case Widgets::GroupIconSectionRole: value = getGroupIconSectionForIndex(index); break;
        case Widgets::CellDecorationFlagsRole: value = getCellDecorationFlagsForIndex(index); break;
        default: break;
        }
    }
    if (!value.isValid())
        value = delegate.getData(index, role);
    // Selected rows show the picture unchanged rather than tinted.
    if (role == Qt::DecorationRole && value.userType() != QMetaType::QIcon && value.canConvert<QPixmap>()) {
        const QPixmap pixmap = value.value<QPixmap>();
        QIcon icon(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected, QIcon::Off);
        value = icon;
    }
    return value;
}

QVariant ListQtModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && returnEmptyHeaderData)
        return QString("");
    if (orientation == Qt::Horizontal && section >= 0 && section < static_cast<int>(columnDelegates.size())) {
        const QVariant value = columnDelegates[static_cast<std::size_t>(section)]->headerData(role);
        if (value.isValid())
            return value;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ListQtModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (isCellIndex(index) &&
        columnDelegates[static_cast<std::size_t>(index.column())]->setData(this, index, value, role)) {
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1), {});
        return true;
    }
    return QAbstractTableModel::setData(index, value, role);
}

Qt::ItemFlags ListQtModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!isCellIndex(index))
        return result;
    columnDelegates[static_cast<std::size_t>(index.column())]->flags(index, result);
    if (grouped && (getGroupItemFlagsForIndex(index) & Widgets::GroupCollapsedRow))
        result &= ~(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    return result;
}

GroupedListItemHolder& ListQtModel::getGroupedListItemHolder(int row)
{
    return static_cast<GroupedListItemHolder&>(getItemHolderRef(row));
}

const GroupedListItemHolder& ListQtModel::getGroupedListItemHolder(int row) const
{
    return static_cast<const GroupedListItemHolder&>(getItemHolderRef(row));
}

std::shared_ptr<ItemHolder> ListQtModel::makeItemHolder() const
{
    if (grouped)
        return std::make_shared<GroupedListItemHolder>();
    return std::make_shared<ItemHolder>();
}

void ListQtModel::initializeItemHolder(ItemHolder& holder)
{
    ListQtModelBase::initializeItemHolder(holder);
    if (!grouped || !itemGrouper || !holder.item)
        return;
    const GroupId id = itemGrouper->addItem(*holder.item);
    // A key keeps, in this model, the title it had when the model first met it.
    auto cached = groupCache.find(id.id);
    if (cached == groupCache.end())
        cached = groupCache.emplace(id.id, std::make_shared<GroupId>(id)).first;
    static_cast<GroupedListItemHolder&>(holder).group = cached->second.get();
}

void ListQtModel::forceUpdateColumn(ColumnDelegate* delegate)
{
    const int rows = itemHolderCount();
    if (rows == 0)
        return;
    for (std::size_t column = 0; column < columnDelegates.size(); ++column) {
        if (columnDelegates[column].get() == delegate) {
            const int c = static_cast<int>(column);
            emit dataChanged(index(0, c), index(rows - 1, c), {});
            return;
        }
    }
}

const GroupId& ListQtModel::getItemGroupForIndex(const QModelIndex& index) const
{
    const GroupId* group = getGroupedListItemHolder(index.row()).group;
    return group ? *group : emptyGroup();
}

int ListQtModel::getGroupItemFlagsForIndex(const QModelIndex& index) const
{
    return getGroupedListItemHolder(index.row()).groupItemFlags;
}

int ListQtModel::getGroupIconSectionForIndex(const QModelIndex& index) const
{
    return getGroupedListItemHolder(index.row()).groupIconSection;
}

int ListQtModel::getCellDecorationFlagsForIndex(const QModelIndex& index) const
{
    if (grouped && (getGroupItemFlagsForIndex(index) & Widgets::GroupLastRow))
        return Widgets::CellLineBottom;
    return 0;
}
