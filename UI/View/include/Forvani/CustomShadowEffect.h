// A drop shadow behind a widget or graphics item: the source's shape grown by the distance,
// blurred and filled with the colour.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QColor>
#include <QGraphicsEffect>

class FORVANI_EXPORT CustomShadowEffect : public QGraphicsEffect {
public:
    explicit CustomShadowEffect(QObject* parent = nullptr);
    ~CustomShadowEffect() override;

    double distance() const { return shadowDistance; }
    void setDistance(double distance);
    double blurRadius() const { return shadowBlurRadius; }
    void setBlurRadius(double radius);
    QColor color() const { return shadowColor; }
    // Takes effect at the next repaint; it does not cause one.
    void setColor(const QColor& color) { shadowColor = color; }

    static QString trUtf8(const char* text, const char* disambiguation = nullptr, int n = -1);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double shadowDistance = 4.0;
    double shadowBlurRadius = 10.0;
    QColor shadowColor = QColor(0, 0, 0, 80);
};
