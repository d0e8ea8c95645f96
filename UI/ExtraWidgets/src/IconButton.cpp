#include <Pellix/IconButton.h>

#include <QPainter>

namespace Tessary {

IconButton::IconButton(QWidget* inParent) : QPushButton(inParent) { setFlat(true); }

IconButton::~IconButton() = default;

void IconButton::AddPixmap(const QPixmap& inPixmap, QIcon::Mode inMode, QIcon::State inState)
{
    m_icon.addPixmap(inPixmap, inMode, inState);
    if (inMode == QIcon::Active) setAttribute(Qt::WA_MouseTracking);
    if (m_preferredSize.isEmpty()) {
        m_preferredSize = inPixmap.size();
        updateGeometry();
    }
    update();
}

void IconButton::SetOpacity(double inOpacity)
{
    m_opacity = inOpacity;
    update();
}

QSize IconButton::sizeHint() const { return m_preferredSize; }

void IconButton::ClearPixmaps()
{
    m_icon = QIcon();
    m_preferredSize = QSize();
}

void IconButton::mousePressEvent(QMouseEvent* inEvent)
{
    QPushButton::mousePressEvent(inEvent);
    m_pressed = true;
    update();
}

void IconButton::mouseReleaseEvent(QMouseEvent* inEvent)
{
    QPushButton::mouseReleaseEvent(inEvent);
    m_pressed = false;
    update();
}

void IconButton::enterEvent(QEvent* inEvent)
{
    QPushButton::enterEvent(inEvent);
    m_hovered = true;
    update();
}

void IconButton::leaveEvent(QEvent* inEvent)
{
    QPushButton::leaveEvent(inEvent);
    m_hovered = false;
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    QIcon::Mode mode = QIcon::Normal;
    if (!isEnabled())
        mode = QIcon::Disabled;
    else if (m_pressed)
        mode = QIcon::Selected;
    else if (m_hovered)
        mode = QIcon::Active;
    const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
    const QPixmap picture = m_icon.pixmap(m_preferredSize, mode, state);
    painter.drawPixmap(width() / 2 - picture.width() / 2, height() / 2 - picture.height() / 2, picture);
}

}  // namespace Tessary
