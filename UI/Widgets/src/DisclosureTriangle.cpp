// Toggling and painting the disclosure triangle.
#include "Lembrac/DisclosureTriangle.h"

#include <QMouseEvent>
#include <QPainter>

DisclosureTriangle::DisclosureTriangle(QWidget* parent)
    : QWidget(parent), openPixmap(":/DisclosureTriangleOpenIcon.png"), closedPixmap(":/DisclosureTriangleClosedIcon.png")
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

DisclosureTriangle::~DisclosureTriangle() = default;

void DisclosureTriangle::setIsOpen(bool on)
{
    open = on;
    update();
}

QSize DisclosureTriangle::sizeHint() const { return closedPixmap.size(); }

void DisclosureTriangle::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    open = !open;
    update();
    toggled(open);
    toggledWithModifiers(open, event->modifiers());
}

void DisclosureTriangle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, open ? openPixmap : closedPixmap);
}
