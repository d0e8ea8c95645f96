// Size hints that follow the current page.
#include "Lembrac/ResizingStacked.h"

ResizingStackedLayout::ResizingStackedLayout() = default;
ResizingStackedLayout::ResizingStackedLayout(QWidget* parent) : QStackedLayout(parent) {}
ResizingStackedLayout::ResizingStackedLayout(QLayout* parentLayout) : QStackedLayout(parentLayout) {}
ResizingStackedLayout::~ResizingStackedLayout() = default;

QSize ResizingStackedLayout::resized(QSize base, QSize page) const
{
    if (resizeHorizontal)
        base.setWidth(page.width());
    if (resizeVertical)
        base.setHeight(page.height());
    return base;
}

QSize ResizingStackedLayout::sizeHint() const
{
    const QSize base = QStackedLayout::sizeHint();
    if (!resizeHorizontal && !resizeVertical)
        return base;
    const QWidget* page = currentWidget();
    return resized(base, page ? page->sizeHint().expandedTo(page->minimumSize()) : QSize(0, 0));
}

QSize ResizingStackedLayout::minimumSize() const
{
    const QSize base = QStackedLayout::minimumSize();
    if (!resizeHorizontal && !resizeVertical)
        return base;
    const QWidget* page = currentWidget();
    return resized(base, page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize(0, 0));
}

ResizingStackedWidget::ResizingStackedWidget(QWidget* parent) : QStackedWidget(parent) {}
ResizingStackedWidget::~ResizingStackedWidget() = default;

QSize ResizingStackedWidget::resized(QSize base, QSize page) const
{
    if (resizeHorizontal)
        base.setWidth(page.width());
    if (resizeVertical)
        base.setHeight(page.height());
    return base;
}

QSize ResizingStackedWidget::sizeHint() const
{
    const QSize base = QStackedWidget::sizeHint();
    const QWidget* page = currentWidget();
    return page ? resized(base, page->sizeHint()) : base;
}

QSize ResizingStackedWidget::minimumSizeHint() const
{
    const QSize base = QWidget::minimumSizeHint();
    const QWidget* page = currentWidget();
    return page ? resized(base, page->minimumSizeHint()) : base;
}
