// Column 1 of the source list's table: the standard cell with the row's badge at its right end.
// Internal to the library; inline so that the library's tests can look at its sections.
#pragma once

#include <Lembrac/ColumnItemDelegate.h>
#include <Lembrac/ItemOptions.h>
#include <Lembrac/SourceListModel.h>

#include <QPainter>
#include <QSortFilterProxyModel>

// Paints the row's badge at the right end of column 1.
class SourceListItemDelegate : public ColumnItemDelegate {
public:
    explicit SourceListItemDelegate(QAbstractItemView* view) : ColumnItemDelegate(view) {}

protected:
    int getRightSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool fromSourceList = false;
        const QPixmap badge = badgeFor(option, index, &fromSourceList);
        return fromSourceList ? badge.width() + 4 : 0;
    }

    void paintRightSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                           const QRect& rect) const override
    {
        const QPixmap badge = badgeFor(option, index);
        if (!badge.isNull())
            painter->drawPixmap(rect.left(), rect.top() + rect.height() / 2 - badge.height() / 2, badge);
    }

private:
    // The badge of the source row behind the index; none for another kind of model.
    QPixmap badgeFor(const QStyleOptionViewItem& option, const QModelIndex& index,
                     bool* fromSourceList = nullptr) const
    {
        const QAbstractItemModel* model = index.model();
        QModelIndex source = index;
        if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model)) {
            source = proxy->mapToSource(index);
            model = proxy->sourceModel();
        }
        const auto* sourceList = dynamic_cast<const SourceListModel*>(model);
        if (fromSourceList)
            *fromSourceList = sourceList != nullptr;
        if (!sourceList)
            return QPixmap();
        return sourceList->getBadge(source.row(), Widgets::ItemOptions(option.state, getItemView()));
    }
};

