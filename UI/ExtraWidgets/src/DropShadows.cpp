#include <Pellix/DropShadows.h>

#include <QGraphicsDropShadowEffect>

namespace Tessary {

namespace {

QGraphicsDropShadowEffect* MakeShadow(const QColor& inColor, double inOffsetY, double inBlur)
{
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setColor(inColor);
    effect->setOffset(0.0, inOffsetY);
    effect->setBlurRadius(inBlur);
    return effect;
}

}  // namespace

QGraphicsDropShadowEffect* CreateLightShadow() { return MakeShadow(QColor(34, 34, 34, 128), 4.0, 7.0); }

QGraphicsDropShadowEffect* CreateHeavyShadow() { return MakeShadow(QColor(0, 0, 0, 204), 8.0, 16.0); }

}  // namespace Tessary
