// Painting and sizing of the line widgets.
#include "Lembrac/LineWidgets.h"

#include "Lembrac/WidgetStyle.h"

#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

namespace {

class LineSplitterHandle : public QSplitterHandle {
public:
    LineSplitterHandle(Qt::Orientation orientation, LineSplitter* parent) : QSplitterHandle(orientation, parent) {}
    ~LineSplitterHandle() override = default;

    QSize sizeHint() const override
    {
        const int w = lineSplitter()->getLineWidth();
        return orientation() == Qt::Horizontal ? QSize(w, 0) : QSize(0, w);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        setAttribute(Qt::WA_MouseNoMask, true);
        const int margin = lineSplitter()->getLineWidth() + 1;
        if (orientation() == Qt::Horizontal)
            setContentsMargins(margin, 0, margin, 0);
        else
            setContentsMargins(0, margin, 0, margin);
        setMask(QRegion(contentsRect()));
        QSplitterHandle::resizeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (lineSplitter()->getLineWidth() > 0)
            QPainter(this).fillRect(rect(), lineSplitter()->getLineColor());
    }

private:
    const LineSplitter* lineSplitter() const { return static_cast<const LineSplitter*>(splitter()); }
};

}  // namespace

LineWidget::LineWidget(QWidget* parent, Qt::Orientation orientation)
    : QWidget(parent), orientation(orientation), lineColor(Widgets::getDefaultLineColor())
{
    update();
    setLineWidth(1);
}

LineWidget::~LineWidget() = default;

void LineWidget::setLineWidth(int width)
{
    lineWidth = width;
    if (orientation == Qt::Horizontal) {
        setFixedHeight(width);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(width);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void LineWidget::setLineColor(const QColor& color)
{
    lineColor = color;
    update();
}

void LineWidget::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), lineColor); }

FadeOutLineWidget::FadeOutLineWidget(QWidget* parent, Qt::Orientation orientation) : LineWidget(parent, orientation) {}

FadeOutLineWidget::~FadeOutLineWidget() = default;

void FadeOutLineWidget::setFadeOutStartPercentage(double share)
{
    fadeOutStartPercentage = share > 0.0 && share < 1.0 ? share : 0.7;
    update();
}

QColor FadeOutLineWidget::fadeOutByPercentage(double x) const
{
    const QWidget* source = parentWidget() ? parentWidget() : this;
    const QColor background = source->palette().color(QPalette::Window);
    const auto mix = [x](int back, int line) { return static_cast<int>(back + (line - back) * x); };
    return QColor(mix(background.red(), lineColor.red()), mix(background.green(), lineColor.green()),
                  mix(background.blue(), lineColor.blue()), 255);
}

void FadeOutLineWidget::paintEvent(QPaintEvent*)
{
    const QRect r = rect();
    const int x0 = r.left(), y0 = r.top(), width = r.width(), height = r.height();
    const double p = fadeOutStartPercentage;
    const int c = static_cast<int>((1.0 - p) * 0.5 * width);
    const int m = static_cast<int>(p * width);
    QPainter painter(this);
    painter.setPen(QPen(lineColor, 1));
    painter.drawRect(x0 + c, y0, m, height);
    if (c == 0)
        return;
    const double e = (100.0 / c) * 0.01;
    double g = 1.0;
    for (int x = x0 + c + m; x < x0 + c + m + c; ++x) {
        g -= e;
        painter.setPen(fadeOutByPercentage(g));
        painter.drawLine(x, y0, x, y0 + height);
    }
    g = 0.0;
    for (int x = x0; x < x0 + c; ++x) {
        g += e;
        painter.setPen(fadeOutByPercentage(g));
        painter.drawLine(x, y0, x, y0 + height);
    }
}

LineFrame::LineFrame(QWidget* parent) : QWidget(parent), lineColor(Widgets::getDefaultLineColor())
{
    setContentsMargins(1, 1, 1, 1);
}

LineFrame::~LineFrame() = default;

void LineFrame::setLineColor(const QColor& color)
{
    lineColor = color;
    update();
}

void LineFrame::setLeft(bool on) { left = on; updateContentsMargins(); }
void LineFrame::setTop(bool on) { top = on; updateContentsMargins(); }
void LineFrame::setRight(bool on) { right = on; updateContentsMargins(); }
void LineFrame::setBottom(bool on) { bottom = on; updateContentsMargins(); }

void LineFrame::updateContentsMargins()
{
    setContentsMargins(left ? 1 : 0, top ? 1 : 0, right ? 1 : 0, bottom ? 1 : 0);
    update();
}

void LineFrame::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QBrush(lineColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRect r = rect();
    if (left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

LineSplitter::LineSplitter(QWidget* parent) : QSplitter(parent), lineColor(Widgets::getDefaultLineColor()) {}

LineSplitter::LineSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), lineColor(Widgets::getDefaultLineColor())
{
}

LineSplitter::~LineSplitter() = default;

QSplitterHandle* LineSplitter::createHandle() { return new LineSplitterHandle(orientation(), this); }
