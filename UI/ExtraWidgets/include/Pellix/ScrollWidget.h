// A frameless scroll area that never grows beyond its content and scrolls only when squeezed.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QScrollArea>

namespace Tessary {

class PELLIX_EXPORT ScrollWidget : public QScrollArea {
public:
    explicit ScrollWidget(QWidget* inParent = nullptr);
    ~ScrollWidget() override;

    void SetScrollBarPolicy(Qt::ScrollBarPolicy inHorizontal, Qt::ScrollBarPolicy inVertical);
    void SetWidget(QWidget* inWidget);
    // Makes the point visible with 20 pixels of margin on each axis.
    void ScrollToPoint(int inX, int inY);

    bool eventFilter(QObject* inWatched, QEvent* inEvent) override;
    QSize sizeHint() const override;
};

}  // namespace Tessary
