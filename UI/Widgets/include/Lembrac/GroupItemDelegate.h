// The item delegate of the group column: paints the group caption with its disclosure triangle on
// a group's first row, the group icon cut into row-high slices over the following rows, and the
// column's separator lines.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QStyledItemDelegate>

class LEMBRAC_EXPORT GroupItemDelegate : public QStyledItemDelegate {
public:
    explicit GroupItemDelegate(QObject* parent = nullptr);
    ~GroupItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The styled size, one pixel taller per top or bottom line, 17 pixels wider.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
