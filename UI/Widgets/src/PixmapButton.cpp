// State pictures of the pixmap button and the choice of the one painted.
#include "Lembrac/PixmapButton.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

namespace {

QPixmap overlaid(const QPixmap& pixmap, const QColor& color, double opacity)
{
    QPixmap overlay = pixmap.copy();
    overlay.fill(color);
    overlay.setMask(pixmap.createHeuristicMask(true));
    QPixmap result = pixmap.copy();
    QPainter painter(&result);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, overlay);
    return result;
}

}  // namespace

PixmapButton::PixmapButton(const QPixmap& pixmap, QWidget* parent, HoverHighlight highlight)
    : QToolButton(parent), highlight(highlight)
{
    setStyleSheet("QToolButton { border: none }");
    setPixmap(pixmap);
}

PixmapButton::~PixmapButton() = default;

QPixmap PixmapButton::darkened(const QPixmap& pixmap, double opacity) { return overlaid(pixmap, Qt::black, opacity); }
QPixmap PixmapButton::lightened(const QPixmap& pixmap, double opacity) { return overlaid(pixmap, Qt::white, opacity); }
QPixmap PixmapButton::makeNormalPressedPixmap(const QPixmap& pixmap) { return darkened(pixmap, 0.2); }

QPixmap PixmapButton::framed(const QPixmap& pixmap)
{
    QPixmap result = pixmap.copy();
    QPainter painter(&result);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(QColor(0, 0, 0, 64)), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(QRectF(QPointF(0, 0), QPointF(result.width() - 1, result.height() - 1)));
    return result;
}

void PixmapButton::setPixmap(const QPixmap& pixmap)
{
    pixmaps[Normal] = pixmap;
    deriveStates();
    setFixedSize(pixmap.size());
    update();
}

void PixmapButton::setPixmap(State state, const QPixmap& pixmap)
{
    pixmaps[state] = pixmap;
    update();
}

QPixmap PixmapButton::getPixmap(State state) const
{
    const auto found = pixmaps.find(state);
    return found == pixmaps.end() ? QPixmap() : found->second;
}

void PixmapButton::deriveStates()
{
    const QPixmap normal = pixmaps[Normal];
    if (normal.isNull())
        return;
    pixmaps[Pressed] = darkened(normal, 0.2);
    switch (highlight) {
    case HoverFrame: pixmaps[Hover] = framed(normal); break;
    case HoverDarken: pixmaps[Hover] = darkened(normal, 0.1); break;
    default: pixmaps[Hover] = normal;
    }
    pixmaps[Checked] = darkened(normal, 0.3);
    pixmaps[CheckedPressed] = darkened(normal, 0.4);
    pixmaps[CheckedHover] = framed(darkened(normal, 0.4));
    pixmaps[Disabled] = lightened(normal, 0.2);
}

PixmapButton::State PixmapButton::currentState() const
{
    if (!isEnabled())
        return Disabled;
    // A press counts only while the pointer is over the button.
    const bool down = hovered && pressed;
    if (isChecked())
        return down ? CheckedPressed : hovered ? CheckedHover : Checked;
    return down ? Pressed : hovered ? Hover : Normal;
}

void PixmapButton::paintEvent(QPaintEvent*)
{
    const QPixmap pixmap = getPixmap(currentState());
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), pixmap);
}

void PixmapButton::enterEvent(QEvent* event)
{
    QToolButton::enterEvent(event);
    hovered = true;
    update();
}

void PixmapButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    hovered = false;
    update();
}

void PixmapButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    pressed = true;
    update();
}

void PixmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    pressed = false;
    update();
}

void PixmapButton::mouseMoveEvent(QMouseEvent* event)
{
    QToolButton::mouseMoveEvent(event);
    if (!pressed)
        return;
    const bool over = rect().contains(event->pos());
    if (over != hovered) {
        hovered = over;
        update();
    }
}

void PixmapButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    hovered = false;
    pressed = false;
}
