#include <Lembrac/GroupItemDelegate.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/WidgetStyle.h>

#include <QPainter>
#include <QPixmap>

GroupItemDelegate::GroupItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

GroupItemDelegate::~GroupItemDelegate() = default;

namespace {

QBrush brushOf(const QVariant& value)
{
    if (value.canConvert<QBrush>())
        return value.value<QBrush>();
    return QBrush();
}

}  // namespace

void GroupItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, brushOf(index.data(Qt::BackgroundRole)));

    const int flags = index.data(Widgets::GroupItemFlagsRole).toInt();
    if (flags & Widgets::GroupCaptionRow) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QPixmap triangle(flags & Widgets::GroupCollapsedRow ? ":/DisclosureTriangleClosedIcon.png"
                                                                      : ":/DisclosureTriangleOpenIcon.png");
            const int y = static_cast<int>(r.top() + (r.height() - triangle.height()) * 0.6);
            if (!(flags & Widgets::GroupNotToggleable))
                painter->drawPixmap(r.left() + 4, y, triangle);
            painter->setPen(Qt::black);
            QFont font;
            font.setPointSize(Widgets::getSmallFontPointSize());
            font.setWeight(QFont::Bold);
            painter->setFont(font);
            painter->drawText(QRect(r.left() + 20, r.top(), r.width() - 20, r.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, text);
        }
    }

    const int section = index.data(Widgets::GroupIconSectionRole).toInt();
    if (section > 0) {
        const QVariant icon = index.data(Widgets::GroupIconRole);
        const QPixmap pixmap = icon.isValid() ? icon.value<QPixmap>() : QPixmap();
        if (!pixmap.isNull()) {
            const int h = Widgets::getDefaultListViewRowHeight();
            // Each row shows the next row-high slice; the first one starts 2 pixels above the top.
            const QRect slice(0, h * (section - 1) - 2, pixmap.width(), h);
            painter->drawPixmap(QPoint(r.left() + 18, r.top()), pixmap, slice);
        }
    }

    const int lines = index.data(Widgets::CellDecorationFlagsRole).toInt();
    painter->setPen(Widgets::getDefaultVeryLightLineColor());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->setPen(Widgets::getDefaultLightLineColor());
    if (lines & Widgets::CellLineTop)
        painter->drawLine(r.topLeft(), r.topRight());
    if (lines & Widgets::CellLineBottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->setClipping(false);
    painter->restore();
}

QSize GroupItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int lines = index.data(Widgets::CellDecorationFlagsRole).toInt();
    if (lines & Widgets::CellLineTop)
        size.rheight() += 1;
    if (lines & Widgets::CellLineBottom)
        size.rheight() += 1;
    size.rwidth() += 17;
    return size;
}
