#include <Pellix/ResizableBusyIndicator.h>

#include <QPainter>

#include <algorithm>

namespace Tessary {

void PaintBusyIndicator(QPainter& inPainter, int inRadius, unsigned int inSpokes, unsigned int inFrame,
                        const QColor& inFront, const QColor& inBack)
{
    if (inSpokes == 0) return;
    const int length = inRadius - int(inRadius * 0.38);
    const int width = int(length * 0.3);
    const double corner = width * 0.5;
    const double step = 360.0 / inSpokes;
    auto mix = [](int front, int back, double t) { return int(front * (1.0 - t) + back * t); };
    inPainter.save();
    inPainter.setPen(Qt::NoPen);
    inPainter.rotate(inFrame * step);
    for (unsigned int i = 0; i < inSpokes; ++i) {
        const double t = double(i) / inSpokes;
        const QColor colour(mix(inFront.red(), inBack.red(), t), mix(inFront.green(), inBack.green(), t),
                            mix(inFront.blue(), inBack.blue(), t), mix(inFront.alpha(), inBack.alpha(), t));
        inPainter.setBrush(colour);
        inPainter.drawRoundedRect(QRectF(int(-width * 0.5), -inRadius, width, length), corner, corner);
        inPainter.rotate(-step);
    }
    inPainter.restore();
}

ResizableBusyIndicator::ResizableBusyIndicator(QWidget* inParent) : QWidget(inParent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(&m_timer, &QTimer::timeout, this, [this] { Animate(); });
}

ResizableBusyIndicator::~ResizableBusyIndicator() = default;

void ResizableBusyIndicator::Start()
{
    if (m_timer.isActive()) return;
    m_frame = 0;
    m_timer.start(kFrameInterval);
}

void ResizableBusyIndicator::Stop() { m_timer.stop(); }

void ResizableBusyIndicator::Animate()
{
    m_frame = (m_frame + 1) % 12;
    update();
}

void ResizableBusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    PaintBusyIndicator(painter, int((std::min(width(), height()) - 1) * 0.5), 12, unsigned(m_frame), m_front, m_back);
}

}  // namespace Tessary
