#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/ColumnItemDelegate.h>
#include <Lembrac/ItemQtModelBase.h>
#include <Lembrac/WidgetText.h>

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace {

// Vertically centred in the rectangle, truncated like the rest of the cell geometry.
int centredTop(const QRect& rect, const QPixmap& pixmap)
{
    return static_cast<int>(rect.top() + rect.height() * 0.5 - pixmap.height() * 0.5);
}

}  // namespace

ColumnItemDelegate::ColumnItemDelegate(QAbstractItemView* view) : BaseItemDelegate(view) {}

ColumnItemDelegate::~ColumnItemDelegate() = default;

void ColumnItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& r = option.rect;
    const bool clipped = painter->hasClipping();
    if (clipped) {
        painter->save();
        painter->setClipRect(r, Qt::ReplaceClip);
    }
    paintBackground(painter, option, index);
    const int left = std::min(getLeftSectionWidth(option, index), r.width());
    if (left > 0)
        paintLeftSection(painter, option, index, QRect(r.left(), r.top(), left, r.height()));
    const int right = std::min(getRightSectionWidth(option, index), r.width() - left);
    const int middle = r.width() - left - right;
    if (right > 0)
        paintRightSection(painter, option, index, QRect(r.right() - right, r.top(), right, r.height()));
    if (middle > 0)
        paintMiddleSection(painter, option, index, QRect(r.left() + left, r.top(), middle, r.height()));
    paintLines(painter, option, index);
    if (clipped)
        painter->restore();
}

void ColumnItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    const int left = getLeftSectionWidth(option, index);
    const int right = getRightSectionWidth(option, index);
    if (left + right < editor->width())
        editor->setGeometry(editor->geometry().adjusted(left, 0, -right, 0));
    if (QAbstractItemView* view = getItemView())
        view->update(index);
}

int ColumnItemDelegate::getLeftSectionWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 0; }

int ColumnItemDelegate::getRightSectionWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 0; }

void ColumnItemDelegate::paintLeftSection(QPainter*, const QStyleOptionViewItem&, const QModelIndex&,
                                          const QRect&) const
{
}

void ColumnItemDelegate::paintMiddleSection(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index, const QRect& rect) const
{
    paintInRect(painter, option, index, rect);
}

void ColumnItemDelegate::paintRightSection(QPainter*, const QStyleOptionViewItem&, const QModelIndex&,
                                           const QRect&) const
{
}

DoubleIconItemDelegate::DoubleIconItemDelegate(QAbstractItemView* view, const ColumnDelegate* columnDelegate)
    : ColumnItemDelegate(view), columnDelegate(columnDelegate)
{
}

DoubleIconItemDelegate::~DoubleIconItemDelegate() = default;

QPixmap DoubleIconItemDelegate::getLeftIcon(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return columnDelegate ? columnDelegate->getData(index, Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

QPixmap DoubleIconItemDelegate::getRightIcon(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return columnDelegate ? columnDelegate->getData(index, Widgets::RightIconRole).value<QPixmap>() : QPixmap();
}

int DoubleIconItemDelegate::getLeftSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPixmap icon = getLeftIcon(option, index);
    return icon.isNull() ? 0 : icon.width() + 8;
}

int DoubleIconItemDelegate::getRightSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPixmap icon = getRightIcon(option, index);
    return icon.isNull() ? 0 : icon.width() + 8;
}

void DoubleIconItemDelegate::paintLeftSection(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index, const QRect& rect) const
{
    const QPixmap icon = getLeftIcon(option, index);
    painter->drawPixmap(rect.left() + 4, centredTop(rect, icon), icon);
}

void DoubleIconItemDelegate::paintRightSection(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index, const QRect& rect) const
{
    const QPixmap icon = getRightIcon(option, index);
    painter->drawPixmap(rect.right() - icon.width() - 4, centredTop(rect, icon), icon);
}

void DoubleIconItemDelegate::paintMiddleSection(QPainter* painter, const QStyleOptionViewItem& option,
                                                const QModelIndex& index, const QRect& rect) const
{
    // The left section already shows the decoration.
    const auto* model = dynamic_cast<const ItemQtModelBase*>(Widgets::mapToSource(index).model());
    setReturnEmptyDecorationData(model, true);
    paintInRect(painter, option, index, rect);
    setReturnEmptyDecorationData(model, false);
}

AlignedIconItemDelegate::AlignedIconItemDelegate(QAbstractItemView* view, Widgets::HAlignment alignment)
    : BaseItemDelegate(view), alignment(alignment)
{
}

AlignedIconItemDelegate::~AlignedIconItemDelegate() = default;

void AlignedIconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    BaseItemDelegate::paint(painter, option, index);
    const QPixmap pixmap = getIcon(index);
    if (pixmap.isNull())
        return;
    const QRect& r = option.rect;
    painter->save();
    painter->setClipRect(r, Qt::ReplaceClip);
    int x = r.left() + 4;
    if (alignment == Widgets::HCenter)
        x = static_cast<int>(r.left() + r.width() * 0.5 - pixmap.width() * 0.5);
    else if (alignment == Widgets::HRight)
        x = r.right() - pixmap.width() - 4;
    painter->drawPixmap(x, centredTop(r, pixmap), pixmap);
    painter->restore();  // clipping off again
    paintLines(painter, option, index);
}
