#include <Lembrac/ItemQtModelBase.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/RevertingLineEdit.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/StyledItemDelegate.h>
#include <Lembrac/WidgetStyle.h>
#include <Lembrac/WidgetText.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

StyledItemDelegate::StyledItemDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), itemView(view) {}

StyledItemDelegate::~StyledItemDelegate() = default;

void StyledItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    if (hideFocusRectangle)
        copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
}

QWidget* StyledItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new RevertingLineEdit(parent);
}

void StyledItemDelegate::paintInRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const QRect& rect) const
{
    QStyleOptionViewItem copy(option);
    copy.rect = rect;
    StyledItemDelegate::paint(painter, copy, index);
}

void StyledItemDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QModelIndex source = Widgets::mapToSource(index);
    const auto* model = dynamic_cast<const ItemQtModelBase*>(source.model());
    if (!model) {
        painter->fillRect(option.rect, getBackgroundBrush(option, index));
        return;
    }
    setReturnEmptyDisplayData(model, true);
    StyledItemDelegate::paint(painter, option, index);
    setReturnEmptyDisplayData(model, false);
}

QBrush StyledItemDelegate::getBackgroundBrush(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(option.state & QStyle::State_Selected) && option.version > 3 && option.type == QStyleOption::SO_ViewItem) {
        QStyleOptionViewItem copy(option);
        initStyleOption(&copy, index);
        if (copy.backgroundBrush.style() != Qt::NoBrush)
            return copy.backgroundBrush;
    }
    const QPalette palette = itemView ? itemView->palette() : option.palette;
    QPalette::ColorGroup group = itemView && itemView->hasFocus() ? QPalette::Active : QPalette::Inactive;
    if (itemView && !itemView->isEnabled())
        group = QPalette::Disabled;
    QPalette::ColorRole role = QPalette::Base;
    if (option.state & QStyle::State_Selected)
        role = QPalette::Highlight;
    else if (itemView && itemView->alternatingRowColors() && index.row() % 2 == 1)
        role = QPalette::AlternateBase;
    return palette.brush(group, role);
}

QColor StyledItemDelegate::getTextColor(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QPalette::ColorGroup group = QPalette::Inactive;
    if (!(option.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (option.state & QStyle::State_Active)
        group = QPalette::Active;
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    return option.palette.color(group, role);
}

// The switches only steer what the model hands out while a cell paints.
void StyledItemDelegate::setReturnEmptyDisplayData(const ItemQtModelBase* model, bool value) const
{
    if (model)
        const_cast<ItemQtModelBase*>(model)->setReturnEmptyDisplayData(value);
}

void StyledItemDelegate::setReturnEmptyDecorationData(const ItemQtModelBase* model, bool value) const
{
    if (model)
        const_cast<ItemQtModelBase*>(model)->setReturnEmptyDecorationData(value);
}

bool StyledItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (commitOnFocusOut && tabToEditAdjacentItem)
        return QStyledItemDelegate::eventFilter(object, event);
    QWidget* editor = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (commitOnFocusOut)
                emit commitData(editor);
            QAbstractItemDelegate::EndEditHint hint = QAbstractItemDelegate::NoHint;
            if (tabToEditAdjacentItem)
                hint = key == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                          : QAbstractItemDelegate::EditPreviousItem;
            emit closeEditor(editor, hint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    if (event->type() == QEvent::FocusOut || (event->type() == QEvent::Hide && editor && editor->isWindow())) {
        if (editor && editor == QApplication::activeWindow() && editor == QApplication::focusWidget())
            return QStyledItemDelegate::eventFilter(object, event);
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (widget == editor)
                return false;  // the focus moved inside the editor (a drop-down of a combo box)
        }
        if (commitOnFocusOut)
            emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void StyledItemDelegate::setAnimate(bool animate, int interval)
{
    animationConnection.reset();
    delete animationTimer;
    animationTimer = nullptr;
    if (!animate)
        return;
    animationTimer = new QTimer(this);
    animationTimer->setInterval(interval);
    animationConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(animationTimer, SIGNAL(timeout()), [this] { onAnimate(); }));
    animationTimer->start();
}

void StyledItemDelegate::doAnimate() {}

void StyledItemDelegate::onAnimate()
{
    if (!itemView || !itemView->isVisible() || !itemView->model())
        return;
    const QAbstractItemModel* model = itemView->model();
    if (model->rowCount(itemView->rootIndex()) < 1 || model->columnCount(itemView->rootIndex()) < 1)
        return;
    for (int column = 0; column < model->columnCount(itemView->rootIndex()); ++column) {
        if (itemView->itemDelegateForColumn(column) == this) {
            doAnimate();
            forceUpdateItemViewColumn(column);
            return;
        }
    }
}

void StyledItemDelegate::forceUpdateItemViewColumn(int column)
{
    if (!itemView || !itemView->model())
        return;
    const QAbstractItemModel* model = itemView->model();
    const QModelIndex root = itemView->rootIndex();
    const int rows = model->rowCount(root);
    const int columns = model->columnCount(root);
    if (column < 0 || column >= columns || rows < 1)
        return;
    const QRect viewport = itemView->viewport()->rect();
    QModelIndex top = itemView->indexAt(QPoint(viewport.left() + 1, viewport.top() + 1));
    if (!top.isValid())
        top = model->index(0, 0, root);
    QModelIndex bottom = itemView->indexAt(QPoint(viewport.right() - 1, viewport.bottom() - 1));
    if (!bottom.isValid())
        bottom = model->index(rows - 1, columns - 1, root);
    if (column < top.column() || column > bottom.column())
        return;
    const QRect first = itemView->visualRect(model->index(top.row(), column, top.parent()));
    const QRect second = itemView->visualRect(model->index(bottom.row(), column, bottom.parent()));
    if (first.isValid() && second.isValid())
        itemView->viewport()->update(first.left(), first.top(), first.width(), second.bottom() - first.top());
}

BaseItemDelegate::BaseItemDelegate(QAbstractItemView* view) : StyledItemDelegate(view) {}

BaseItemDelegate::~BaseItemDelegate() = default;

void BaseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    StyledItemDelegate::paint(painter, option, index);
    paintLines(painter, option, index);
}

void BaseItemDelegate::paintLines(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const int flags = index.data(Widgets::CellDecorationFlagsRole).toInt();
    if (flags == 0)
        return;
    const QVariant colorValue = index.data(Widgets::CellLineColorRole);
    const QColor color = colorValue.isValid() ? colorValue.value<QColor>() : Widgets::getDefaultLightLineColor();
    const QRect& r = option.rect;
    painter->save();
    QPen pen(color);
    pen.setCosmetic(true);
    painter->setPen(pen);
    if (flags & Widgets::CellLineTop)
        painter->drawLine(r.topLeft(), r.topRight());
    if (flags & Widgets::CellLineBottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (flags & Widgets::CellLineLeft)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (flags & Widgets::CellLineRight)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

QSize BaseItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int flags = index.data(Widgets::CellDecorationFlagsRole).toInt();
    if (flags & Widgets::CellLineTop)
        size.rheight() += 1;
    if (flags & Widgets::CellLineBottom)
        size.rheight() += 1;
    return size;
}
