// The column delegate of the group column of a grouped list: shows the group caption on the first
// row of each group and orders rows by their groups' display names.
#pragma once

#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/Lembrac_export.h>

class LEMBRAC_EXPORT GroupColumnDelegate : public ColumnDelegate {
public:
    GroupColumnDelegate();
    ~GroupColumnDelegate() override;

    // A GroupItemDelegate without parent; the view takes it over.
    QAbstractItemDelegate* makeItemDelegate(QAbstractItemView* view) const override;
    bool isGroup() const override { return true; }
    // Both orders are ignored: the group order alone decides.
    LessThanResult lessThan(const QModelIndex& left, const QModelIndex& right, Qt::SortOrder sortOrder,
                            Qt::SortOrder groupSortOrder) const override;
    // The two rows' group names compared without regard to case: negative, 0 or positive.
    virtual int compareGroups(const QModelIndex& left, const QModelIndex& right) const;

protected:
    QVariant data(const QModelIndex& index, int role) const override;
};
