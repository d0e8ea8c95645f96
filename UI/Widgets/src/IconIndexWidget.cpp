// The icon-item frame of index widgets and the delegate that makes them and edits their labels.
#include "Lembrac/IconIndexWidget.h"

#include <Lembrac/IconListWidgetView.h>
#include <Lembrac/ItemOptions.h>
#include <Lembrac/WidgetStyle.h>
#include <Lembrac/ZoomModel.h>

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

constexpr int Frame = 10;
constexpr int LabelStrip = 20;

}  // namespace

IconIndexWidget::IconIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate)
    : QWidget(view), delegate(delegate)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setBrush(QPalette::Base, view->palette().brush(QPalette::Base));
    setPalette(colours);
    // The cell shows the grid's background around the tile.
    setBackgroundRole(QPalette::Base);
    Widgets::setDefaultFontSize(this);
    adjustContentsMargins();
}

IconIndexWidget::~IconIndexWidget() = default;

void IconIndexWidget::adjustContentsMargins()
{
    setContentsMargins(Frame, Frame, Frame, delegate.getPaintLabel() ? Frame + LabelStrip : Frame);
}

void IconIndexWidget::updateFromModel(const QModelIndex& index, bool isSelected)
{
    modelIndex = index;
    selected = isSelected;
    setEnabled(index.flags() & Qt::ItemIsEnabled);
    doUpdateFromModel(index, isSelected);
    delegate.updateSizeHints(sizeHint());
}

void IconIndexWidget::fireActionSignal(int action) { delegate.actionTriggered(modelIndex, action); }

QSize IconIndexWidget::sizeHint() const { return QWidget::sizeHint(); }

Widgets::ItemOptions IconIndexWidget::itemOptions() const { return {selected, getHasFocus(), getIsActive()}; }

void IconIndexWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const bool base = delegate.getPaintBase();
    const bool label = delegate.getPaintLabel();
    if (!base && !label)
        return;
    QPainter painter(this);
    const Widgets::ItemOptions options = itemOptions();
    if (base) {
        const QRect tile = rect().adjusted(Frame, Frame, -Frame, -Frame - (label ? LabelStrip : 0));
        painter.save();
        Widgets::paintIconBase(&painter, tile, Qt::white, options, getSelectionRectStyle(), 8);
        painter.restore();
    }
    if (label && delegate.getEditingIndex() != modelIndex) {
        const QRect r = rect();
        Widgets::paintIconLabel(&painter, QRect(r.left(), r.bottom() - LabelStrip, r.width(), LabelStrip), getLabel(),
                                options);
    }
}

QRect IconIndexWidget::getIconBoundingRect(const QRect& r) const
{
    const int m = delegate.getPaintBase() ? Frame : 0;
    return delegate.getPaintLabel() ? r.adjusted(m, m, -m, -(m + LabelStrip)) : r.adjusted(m, m, -m, -m);
}

QRect IconIndexWidget::getLabelBoundingRect(const QRect& r) const
{
    if (!delegate.getPaintLabel())
        return QRect();
    return Widgets::getIconLabelBoundingRect(QRect(r.left(), r.bottom() - LabelStrip, r.width(), LabelStrip),
                                             getLabel(), itemOptions());
}

bool IconIndexWidget::hitTest(const QRect& r, const QPoint& point) const
{
    return r.contains(point) && (getIconBoundingRect(r).contains(point) || getLabelBoundingRect(r).contains(point));
}

bool IconIndexWidget::editHitTest(const QRect& r, const QPoint& point) const
{
    return delegate.getPaintLabel() && r.contains(point) && getLabelBoundingRect(r).contains(point);
}

Widgets::SelectionRectStyle IconIndexWidget::getSelectionRectStyle() const
{
    return delegate.getSelectionRectStyle(modelIndex);
}

QAbstractItemView* IconIndexWidget::getItemView() const { return delegate.getItemView(); }

QSize IconIndexWidget::getPreferredSize() const { return delegate.getPreferredSize(); }

bool IconIndexWidget::getPaintBase() const { return delegate.getPaintBase(); }

bool IconIndexWidget::getPaintLabel() const { return delegate.getPaintLabel(); }

QColor IconIndexWidget::getBaseColor() const { return delegate.getBaseColor(modelIndex); }

QString IconIndexWidget::getLabel() const { return delegate.getLabel(modelIndex); }

bool IconIndexWidget::getHasFocus() const { return parentWidget() && parentWidget()->hasFocus(); }

bool IconIndexWidget::getIsActive() const { return parentWidget() && parentWidget()->isActiveWindow(); }

IconIndexWidgetDelegate::IconIndexWidgetDelegate(QAbstractItemView* view) : IconItemDelegate(view) {}

IconIndexWidgetDelegate::~IconIndexWidgetDelegate() = default;

IconIndexWidget* IconIndexWidgetDelegate::makeIndexWidget(QAbstractItemView* view, const QModelIndex& index)
{
    return doMakeIndexWidget(view, *this, index);
}

void IconIndexWidgetDelegate::beginEdit(const QModelIndex& index)
{
    QAbstractItemView* view = getItemView();
    if (editor || !view)
        return;
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    editor = createEditor(view->viewport(), option, index);
    if (!editor)
        return;
    updateEditorGeometry(editor, option, index);
    setEditorData(editor, index);
    editor->raise();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->installEventFilter(this);
}

void IconIndexWidgetDelegate::deleteEditor()
{
    if (!editor)
        return;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    editor = nullptr;
}

namespace {

IconIndexWidget* widgetAt(const QAbstractItemView* view, const QModelIndex& index)
{
    return view ? dynamic_cast<IconIndexWidget*>(view->indexWidget(index)) : nullptr;
}

}  // namespace

QRect IconIndexWidgetDelegate::getIconBoundingRect(const QRect& rect, const QModelIndex& index) const
{
    const IconIndexWidget* widget = widgetAt(getItemView(), index);
    return widget ? widget->getIconBoundingRect(rect) : QRect();
}

QRect IconIndexWidgetDelegate::getLabelBoundingRect(const QRect& rect, const QModelIndex& index) const
{
    const IconIndexWidget* widget = widgetAt(getItemView(), index);
    return widget ? widget->getLabelBoundingRect(rect) : QRect();
}

void IconIndexWidgetDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const {}

QSize IconIndexWidgetDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QSize size(100, 100);
    QAbstractItemView* view = getItemView();
    const auto* iconView = dynamic_cast<const IconListWidgetView*>(view);
    double zoom = 1.0;
    if (iconView && iconView->getZoomModel())
        zoom = iconView->getZoomModel()->getValue();
    const int fixed = getFixedWidth();
    bool measured = false;
    if (const IconIndexWidget* widget = widgetAt(view, index)) {
        size = widget->sizeHint();
        measured = true;
    } else if (view && view->model() && view->model()->rowCount() > 0) {
        MeasuredCell now;
        now.model = view->model();
        now.generation = iconView ? iconView->cellSizeGeneration : 0;
        now.paintBase = getPaintBase();
        now.paintLabel = getPaintLabel();
        now.preferredSize = preferredSize;
        now.growWidth = growWidth;
        now.growHeight = growHeight;
        now.zoom = zoom;
        now.fixedWidth = fixed;
        const MeasuredCell& last = measuredCell;
        // Only the icon list widget view tells when its model, fonts, style or size change.
        const bool reuse = iconView && last.valid && last.model == now.model && last.generation == now.generation
                           && last.paintBase == now.paintBase && last.paintLabel == now.paintLabel
                           && last.preferredSize == now.preferredSize && last.growWidth == now.growWidth
                           && last.growHeight == now.growHeight && last.zoom == now.zoom
                           && last.fixedWidth == now.fixedWidth;
        if (reuse) {
            now = last;
        } else {
            auto* self = const_cast<IconIndexWidgetDelegate*>(this);
            const std::unique_ptr<IconIndexWidget> temporary(
                self->doMakeIndexWidget(view, *self, view->model()->index(0, 0)));
            now.made = temporary != nullptr;
            if (temporary)
                now.hint = temporary->sizeHint();
            now.valid = iconView != nullptr;
            measuredCell = now;
        }
        if (now.made) {
            size = now.hint;
            measured = true;
        }
    }
    if (measured && preferredSize.isValid()) {
        size.setWidth(growWidth ? std::max(preferredSize.width(), sizeHints.width()) : preferredSize.width());
        size.setHeight(growHeight ? std::max(preferredSize.height(), sizeHints.height()) : preferredSize.height());
    }
    const double w = size.width() * zoom;
    const double h = size.height() * zoom;
    if (fixed >= 0)
        return QSize(fixed, w > 0 ? static_cast<int>(h * fixed / w) : 0);
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

void IconIndexWidgetDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    if (editor && dynamic_cast<IconIndexWidget*>(editor)) {
        editor->setGeometry(option.rect);
        return;
    }
    IconItemDelegate::updateEditorGeometry(editor, option, index);
}

void IconIndexWidgetDelegate::forgetMeasuredCellSize() { measuredCell.valid = false; }

void IconIndexWidgetDelegate::setPreferredSize(const QSize& size, bool grow, bool growVertically)
{
    preferredSize = size;
    growWidth = grow;
    growHeight = growVertically;
}

QSize IconIndexWidgetDelegate::getPreferredSize(bool* grow, bool* growVertically) const
{
    if (grow)
        *grow = growWidth;
    if (growVertically)
        *growVertically = growHeight;
    return preferredSize;
}

void IconIndexWidgetDelegate::updateSizeHints(const QSize& size) { sizeHints = sizeHints.expandedTo(size); }

Widgets::SelectionRectStyle IconIndexWidgetDelegate::getSelectionRectStyle(const QModelIndex&) const
{
    return Widgets::SelectionRectRounded;
}
