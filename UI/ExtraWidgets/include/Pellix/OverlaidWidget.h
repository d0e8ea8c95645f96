// A container that can lay a second widget over its whole area.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QPointer>
#include <QWidget>

namespace Tessary {

class PELLIX_EXPORT OverlaidWidget : public QWidget {
public:
    explicit OverlaidWidget(QWidget* inParent = nullptr);
    ~OverlaidWidget() override;

    // Deletes the previous overlay and adopts the new one, hidden; a null overlay only removes
    // the previous one. Dimming gives it a translucent black background.
    void SetOverlayWidget(QWidget* inOverlay, bool inDim, bool inTransparentForMouse);
    void ShowOverlay(bool inShow);

protected:
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    QPointer<QWidget> m_overlay;
};

}  // namespace Tessary
