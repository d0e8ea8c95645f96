// Ready-configured drop shadows for floating widgets; the caller owns the new effect.
#pragma once

#include <Pellix/Pellix_export.h>

class QGraphicsDropShadowEffect;

namespace Tessary {

PELLIX_EXPORT QGraphicsDropShadowEffect* CreateLightShadow();
PELLIX_EXPORT QGraphicsDropShadowEffect* CreateHeavyShadow();

}  // namespace Tessary
