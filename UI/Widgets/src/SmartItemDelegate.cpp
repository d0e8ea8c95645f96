// The mouse-aware item delegates: the hooks the list view calls, the selector link and remove
// button, the drop-down arrow.
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/SmartItemDelegate.h>
#include <Lembrac/WidgetText.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

SmartItemDelegate::SmartItemDelegate(QAbstractItemView* view) : ColumnItemDelegate(view) {}
SmartItemDelegate::~SmartItemDelegate() = default;
void SmartItemDelegate::mouseMoveEvent(const QModelIndex&, QMouseEvent*) {}
void SmartItemDelegate::mouseReleaseEvent(const QModelIndex&, QMouseEvent*) {}
void SmartItemDelegate::mousePressEvent(const QModelIndex&, QMouseEvent*) {}
void SmartItemDelegate::mouseDoubleClickEvent(const QModelIndex&, QMouseEvent*) {}
void SmartItemDelegate::leaveEvent(const QModelIndex&, QEvent*) {}

namespace {

bool viewAllows(const QAbstractItemView* view, const QModelIndex& index)
{
    return view && view->isEnabled() && index.isValid() && index.model() &&
           (index.model()->flags(index) & Qt::ItemIsEnabled);
}

QPoint cursorInViewport(const QAbstractItemView* view)
{
    return view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
}

}  // namespace

SelectorItemDelegate::SelectorItemDelegate(QAbstractItemView* view)
    : SmartItemDelegate(view),
      selectLinkWidth(QFontMetrics(view ? view->font() : QFont()).horizontalAdvance(Widgets::localize("SELECT")) + 4),
      removeButtonWidth(QPixmap(":SmallRemoveIcon_light.png").width()),
      hoverRemoveImage(":SmallRemoveIcon_dark.png"),
      selectAction(new QAction(Widgets::localize("SELECT"), this))
{
}

SelectorItemDelegate::~SelectorItemDelegate() = default;

void SelectorItemDelegate::setSelectActionText(const QString& text) { selectAction->setText(text); }

int SelectorItemDelegate::getRightSectionWidth(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return selectLinkWidth + removeButtonWidth + 8;
}

bool SelectorItemDelegate::allowSelect(const QModelIndex& index) const { return viewAllows(getItemView(), index); }

bool SelectorItemDelegate::overSelectLink(const QModelIndex& index, const QPoint& point) const
{
    const QRect v = getItemView()->visualRect(index);
    return v.top() <= point.y() && point.y() <= v.bottom() &&
           v.right() - selectLinkWidth - removeButtonWidth - 8 < point.x() &&
           point.x() < v.right() - removeButtonWidth - 8;
}

bool SelectorItemDelegate::overClearButton(const QModelIndex& index, const QPoint& point) const
{
    const QRect v = getItemView()->visualRect(index);
    return v.top() <= point.y() && point.y() <= v.bottom() && v.right() - removeButtonWidth - 8 < point.x() &&
           point.x() < v.right() - 4;
}

void SelectorItemDelegate::paintRightSection(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index, const QRect& rect) const
{
    const bool selected = option.state & QStyle::State_Selected;
    if (allowSelect(index)) {
        painter->save();
        QFont font = painter->font();
        font.setUnderline(true);
        painter->setFont(font);
        painter->setPen(selected ? Qt::black : Qt::blue);
        painter->drawText(QRect(rect.left(), rect.top() + 1, selectLinkWidth, rect.height()), Qt::AlignCenter,
                          Widgets::localize("SELECT"));
        painter->restore();
    }
    if (allowClear(index)) {
        const int x = rect.right() - removeButtonWidth - 4;
        const int y = static_cast<int>(rect.top() + 1 + rect.height() * 0.5 - hoverRemoveImage.height() * 0.5);
        if (overClearButton(index, cursorInViewport(getItemView())))
            painter->drawPixmap(x, y, hoverRemoveImage);
        else
            painter->drawPixmap(x, y,
                                QPixmap(selected ? ":SmallRemoveIcon_light.png" : ":SmallRemoveIcon_light_pressed.png"));
    }
}

void SelectorItemDelegate::mouseMoveEvent(const QModelIndex& index, QMouseEvent* event)
{
    QAbstractItemView* view = getItemView();
    const bool link = allowSelect(index) && overSelectLink(index, event->pos());
    view->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    forceUpdateItemViewColumn(index.column());
}

void SelectorItemDelegate::mouseReleaseEvent(const QModelIndex& index, QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        if (allowClear(index) && overClearButton(index, event->pos()))
            clearSignal(index);
        else if (allowSelect(index) && overSelectLink(index, event->pos()))
            selectSignal(index);
        return;
    }
    if (!allowSelect(index))
        return;
    QAbstractItemView* view = getItemView();
    QMenu menu(view);
    menu.addAction(selectAction);
    const QPersistentModelIndex kept(index);
    menuConnection = ScopedConnection::createShared(sigfwd::connect_to_function<void()>(
        selectAction, "2triggered()", [this, kept] { onSelectActionTriggered(kept); }));
    menu.exec(view->viewport()->mapToGlobal(view->visualRect(index).bottomLeft()));
}

void SelectorItemDelegate::onSelectActionTriggered(const QModelIndex& index) { selectSignal(index); }

void SelectorItemDelegate::mouseDoubleClickEvent(const QModelIndex& index, QMouseEvent* event)
{
    if (allowSelect(index) && !(allowClear(index) && overClearButton(index, event->pos())))
        selectSignal(index);
}

void SelectorItemDelegate::leaveEvent(const QModelIndex& index, QEvent*) { forceUpdateItemViewColumn(index.column()); }

DropDownItemDelegate::DropDownItemDelegate(QAbstractItemView* view) : SmartItemDelegate(view) {}
DropDownItemDelegate::~DropDownItemDelegate() = default;

int DropDownItemDelegate::getLeftSectionWidth(const QStyleOptionViewItem&, const QModelIndex&) const { return 14; }

bool DropDownItemDelegate::allowSelect(const QModelIndex& index) const { return viewAllows(getItemView(), index); }

bool DropDownItemDelegate::overDropDown(const QModelIndex& index, const QPoint& point) const
{
    return getItemView()->visualRect(index).contains(point);
}

void DropDownItemDelegate::paintLeftSection(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                                            const QRect& rect) const
{
    if (!allowSelect(index))
        return;
    const QPixmap arrow(":MiniDropDown.png");
    const int y = static_cast<int>(rect.top() + rect.height() * 0.5 - arrow.height() * 0.5);
    if (overDropDown(index, cursorInViewport(getItemView())))
        painter->drawPixmap(rect.left(), y, QPixmap(":MiniDropDown_Hover.png"));
    else
        painter->drawPixmap(rect.left(), y, arrow);
}

void DropDownItemDelegate::mousePressEvent(const QModelIndex& index, QMouseEvent* event)
{
    if (event->button() == Qt::RightButton || !allowSelect(index))
        return;
    QAbstractItemView* view = getItemView();
    const QRect v = view->visualRect(index);
    if (v.contains(event->pos()))
        dropDownSignal(index, view->viewport()->mapToGlobal(v.bottomLeft()));
}

void DropDownItemDelegate::mouseMoveEvent(const QModelIndex& index, QMouseEvent* event)
{
    if (allowSelect(index) && overDropDown(index, event->pos()))
        forceUpdateItemViewColumn(index.column());
}

void DropDownItemDelegate::leaveEvent(const QModelIndex& index, QEvent*) { forceUpdateItemViewColumn(index.column()); }
