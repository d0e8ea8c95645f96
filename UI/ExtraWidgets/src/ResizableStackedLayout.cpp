// The stacked layout that follows its current page.
#include "Pellix/ResizableStackedLayout.h"

#include <QWidget>

namespace Tessary {

ResizableStackedLayout::ResizableStackedLayout(bool inFollowWidth, bool inFollowHeight, QWidget* inParent)
    : QStackedLayout(inParent), m_followWidth(inFollowWidth), m_followHeight(inFollowHeight)
{
}

ResizableStackedLayout::~ResizableStackedLayout() = default;

QSize ResizableStackedLayout::AdjustSize(const QSize& inSize, const QSize& inPage) const
{
    return QSize(m_followWidth ? inPage.width() : inSize.width(), m_followHeight ? inPage.height() : inSize.height());
}

QSize ResizableStackedLayout::sizeHint() const
{
    const QWidget* page = currentWidget();
    if (!page)
        return QStackedLayout::sizeHint();
    return AdjustSize(QStackedLayout::sizeHint(), page->sizeHint());
}

QSize ResizableStackedLayout::minimumSize() const
{
    const QWidget* page = currentWidget();
    if (!page)
        return QStackedLayout::minimumSize();
    const QSize explicitMinimum = page->minimumSize();
    const QSize hint = page->minimumSizeHint();
    const QSize pageMinimum(explicitMinimum.width() > 0 ? explicitMinimum.width() : hint.width(),
                            explicitMinimum.height() > 0 ? explicitMinimum.height() : hint.height());
    return AdjustSize(QStackedLayout::minimumSize(), pageMinimum);
}

}  // namespace Tessary
