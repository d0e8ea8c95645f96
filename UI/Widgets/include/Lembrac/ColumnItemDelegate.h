// Item delegates that divide a cell into sections: ColumnItemDelegate paints a left, a middle and a
// right section of widths its subclasses choose per item; DoubleIconItemDelegate shows a column's
// icon on the left and its right icon on the right; AlignedIconItemDelegate paints one icon placed
// left, centred or right in the cell.
#pragma once

#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/StyledItemDelegate.h>

#include <QPixmap>

class ColumnDelegate;

class LEMBRAC_EXPORT ColumnItemDelegate : public BaseItemDelegate {
public:
    ~ColumnItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Keeps the editor inside the middle section.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    explicit ColumnItemDelegate(QAbstractItemView* view);

    // 0 by default.
    virtual int getLeftSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual int getRightSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The side sections paint nothing by default, the middle one the standard cell.
    virtual void paintLeftSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                  const QRect& rect) const;
    virtual void paintMiddleSection(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index, const QRect& rect) const;
    virtual void paintRightSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                   const QRect& rect) const;
};

class LEMBRAC_EXPORT DoubleIconItemDelegate : public ColumnItemDelegate {
public:
    // The column delegate supplies both icons; it may be null.
    DoubleIconItemDelegate(QAbstractItemView* view, const ColumnDelegate* columnDelegate);
    ~DoubleIconItemDelegate() override;

protected:
    int getLeftSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int getRightSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeftSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          const QRect& rect) const override;
    void paintMiddleSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                            const QRect& rect) const override;
    void paintRightSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                           const QRect& rect) const override;
    virtual QPixmap getLeftIcon(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual QPixmap getRightIcon(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    const ColumnDelegate* columnDelegate;
};

class LEMBRAC_EXPORT AlignedIconItemDelegate : public BaseItemDelegate {
public:
    ~AlignedIconItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    AlignedIconItemDelegate(QAbstractItemView* view, Widgets::HAlignment alignment);

    // A null picture paints none.
    virtual QPixmap getIcon(const QModelIndex& index) const = 0;

private:
    Widgets::HAlignment alignment;
};
