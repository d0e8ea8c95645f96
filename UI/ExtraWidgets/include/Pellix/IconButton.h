// A flat push button that shows only a picture, chosen by its mode (normal, hovered, pressed,
// disabled) and checked state, at an adjustable opacity.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QIcon>
#include <QPushButton>

namespace Tessary {

class PELLIX_EXPORT IconButton : public QPushButton {
public:
    explicit IconButton(QWidget* inParent = nullptr);
    ~IconButton() override;

    // The first picture added sets the size hint; an active-mode picture turns on mouse tracking.
    void AddPixmap(const QPixmap& inPixmap, QIcon::Mode inMode, QIcon::State inState);
    void SetOpacity(double inOpacity);
    QSize sizeHint() const override;
    void ClearPixmaps();

protected:
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void enterEvent(QEvent* inEvent) override;
    void leaveEvent(QEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;

private:
    QSize m_preferredSize;
    QIcon m_icon;
    bool m_hovered = false;
    bool m_pressed = false;
    double m_opacity = 1.0;
};

}  // namespace Tessary
