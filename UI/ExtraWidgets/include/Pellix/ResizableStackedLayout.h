// A stacked layout that can size itself to its current page instead of its largest page.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QStackedLayout>

namespace Tessary {

class PELLIX_EXPORT ResizableStackedLayout : public QStackedLayout {
public:
    ResizableStackedLayout(bool inFollowWidth, bool inFollowHeight, QWidget* inParent = nullptr);
    ~ResizableStackedLayout() override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // inSize with the followed dimensions taken from inPage.
    QSize AdjustSize(const QSize& inSize, const QSize& inPage) const;

    bool m_followWidth;
    bool m_followHeight;
};

}  // namespace Tessary
