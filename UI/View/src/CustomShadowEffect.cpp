// Drawing the drop shadow.
#include "Forvani/CustomShadowEffect.h"

#include <QCoreApplication>
#include <QPainter>

// Qt's own blur routine (exported by QtWidgets, used by its shadow and blur effects).
QT_BEGIN_NAMESPACE
Q_WIDGETS_EXPORT void qt_blurImage(QPainter* painter, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                   int transposed = 0);
QT_END_NAMESPACE

CustomShadowEffect::CustomShadowEffect(QObject* parent) : QGraphicsEffect(parent) {}
CustomShadowEffect::~CustomShadowEffect() = default;

void CustomShadowEffect::setDistance(double distance)
{
    shadowDistance = distance;
    updateBoundingRect();
}

void CustomShadowEffect::setBlurRadius(double radius)
{
    shadowBlurRadius = radius;
    updateBoundingRect();
}

QString CustomShadowEffect::trUtf8(const char* text, const char* disambiguation, int n)
{
    return QCoreApplication::translate("CustomShadowEffect", text, disambiguation, n);
}

QRectF CustomShadowEffect::boundingRectFor(const QRectF& rect) const
{
    const qreal delta = shadowBlurRadius + shadowDistance;
    return rect.united(rect.adjusted(-delta, -delta, delta, delta));
}

void CustomShadowEffect::draw(QPainter* painter)
{
    if (shadowDistance + shadowBlurRadius <= 0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    const QTransform saved = painter->worldTransform();
    painter->setWorldTransform(QTransform());

    const QSize size(static_cast<int>(source.width() + 2 * shadowDistance),
                     static_cast<int>(source.height() + 2 * shadowDistance));
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(0);
    {
        QPainter shapePainter(&shape);
        shapePainter.setCompositionMode(QPainter::CompositionMode_Source);
        shapePainter.drawPixmap(QPointF(-shadowDistance, -shadowDistance),
                                source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    QImage blurred(size, QImage::Format_ARGB32_Premultiplied);
    blurred.fill(0);
    {
        QPainter blurPainter(&blurred);
        qt_blurImage(&blurPainter, shape, shadowBlurRadius, false, true);
    }
    shape = blurred;
    {
        QPainter colourPainter(&shape);
        colourPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        colourPainter.fillRect(shape.rect(), shadowColor);
    }
    painter->drawImage(offset, shape);
    painter->drawPixmap(offset, source);
    painter->setWorldTransform(saved);
}
