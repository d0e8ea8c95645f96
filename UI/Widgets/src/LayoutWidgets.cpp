// Size policies of the spring and strut; the tool label paints as a label.
#include "Lembrac/LayoutWidgets.h"

SpringWidget::SpringWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

SpringWidget::SpringWidget(QWidget* parent, Qt::Orientation orientation) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(0);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

SpringWidget::~SpringWidget() = default;

StrutWidget::StrutWidget(QWidget* parent, int width, int height) : QWidget(parent) { reset(width, height); }

StrutWidget::StrutWidget(QWidget* parent, Qt::Orientation orientation, int length) : QWidget(parent)
{
    reset(orientation, length);
}

StrutWidget::~StrutWidget() = default;

void StrutWidget::reset(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

void StrutWidget::reset(Qt::Orientation orientation, int length)
{
    reset(0, 0);
    if (orientation == Qt::Horizontal)
        width = length;
    else
        height = length;
}

ToolLabel::ToolLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {}
ToolLabel::ToolLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags) : QLabel(text, parent, flags) {}
ToolLabel::~ToolLabel() = default;

void ToolLabel::paintEvent(QPaintEvent* event) { QLabel::paintEvent(event); }
