// A busy wheel drawn with vector shapes, so that it scales to any size: twelve rounded spokes
// fading from a front to a back colour, turning one position every 83 ms.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QColor>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace Tessary {

// Draws the wheel centred on the painter's origin; spoke 0, in the front colour, points
// frame steps clockwise from straight up. Nothing is drawn for 0 spokes.
PELLIX_EXPORT void PaintBusyIndicator(QPainter& inPainter, int inRadius, unsigned int inSpokes,
                                      unsigned int inFrame, const QColor& inFront, const QColor& inBack);

class PELLIX_EXPORT ResizableBusyIndicator : public QWidget {
public:
    static constexpr int kFrameInterval = 83;

    explicit ResizableBusyIndicator(QWidget* inParent = nullptr);
    ~ResizableBusyIndicator() override;

    void SetFrontColor(const QColor& inColor) { m_front = inColor; }
    void SetBackColor(const QColor& inColor) { m_back = inColor; }
    void Start();
    void Stop();
    bool IsBusy() const { return m_timer.isActive(); }
    int GetFrame() const { return m_frame; }
    const QTimer& GetTimer() const { return m_timer; }

    QSize sizeHint() const override { return {32, 32}; }
    QSize minimumSizeHint() const override { return {16, 16}; }
    int heightForWidth(int inWidth) const override { return inWidth; }

protected:
    void paintEvent(QPaintEvent* inEvent) override;

private:
    void Animate();

    QTimer m_timer;
    QColor m_front = Qt::black;
    QColor m_back = Qt::white;
    int m_frame = 0;
};

}  // namespace Tessary
