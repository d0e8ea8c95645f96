// Painting of icon-like items: the rounded tile with its drop shadow, the selection mark around
// it, the one-line or word-wrapped label with its selection pill, pill badges with a number or a
// short text, and the icon of a group. The heavy selection frame and the group background are
// pictures of the application's resources; a missing picture paints nothing.
#pragma once

#include <Lembrac/ItemOptions.h>
#include <Lembrac/Lembrac_export.h>

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace Widgets {

// 0: a translucent rounded rectangle under the tile; 1: the heavy frame over it; others: none.
enum SelectionRectStyle { SelectionRectRounded = 0, SelectionRectHeavy = 1 };
// 0: the regular badge; any other value the small one.
enum NumberBadgeScale { NumberBadgeRegular = 0, NumberBadgeSmall = 1 };
// 0: filled pill with text; 1: outlined pill, text in the badge colour; 2: filled pill with a clock.
enum BadgeOption { BadgeFilled = 0, BadgeOutlined = 1, BadgeClock = 2 };

// The painter's pen, brush, hints and font are left as the painting needs them.
LEMBRAC_EXPORT void paintIconBase(QPainter* painter, const QRect& tile, const QColor& color,
                                  const ItemOptions& options, SelectionRectStyle style, int margin);
LEMBRAC_EXPORT void paintIconSelectionRect(QPainter* painter, const QRect& tile, const ItemOptions& options,
                                           SelectionRectStyle style, int margin);
// One line, elided at the right, centred at the top of the rectangle.
LEMBRAC_EXPORT void paintIconLabel(QPainter* painter, const QRect& rect, const QString& text,
                                   const ItemOptions& options);
// The rectangle that paintIconLabel covers with its text.
LEMBRAC_EXPORT QRect getIconLabelBoundingRect(const QRect& rect, const QString& text, const ItemOptions& options);
// Lines broken at blanks; a first word too wide for a line is elided in its middle.
LEMBRAC_EXPORT void paintIconLabelWithWordWrap(QPainter* painter, const QRect& rect, const QString& text,
                                               const ItemOptions& options);
LEMBRAC_EXPORT QPixmap makeBadge(QString text, const ItemOptions& options, const QColor& activeColor,
                                 const QColor& inactiveColor, NumberBadgeScale scale, BadgeOption option);
LEMBRAC_EXPORT QPixmap makeNumberBadge(unsigned int number, const ItemOptions& options, const QColor& activeColor,
                                       const QColor& inactiveColor, NumberBadgeScale scale, BadgeOption option);
// The icon on the group background, 8 pixels of background on every side; a null icon gives
// the background alone.
LEMBRAC_EXPORT QPixmap makeGroupIcon(const QPixmap& icon);
// Translucent black layers, offset by (dx, dy), darkest in the middle; no layers paint nothing.
LEMBRAC_EXPORT void paintDropShadowForRect(QPainter* painter, const QRect& rect, int dx, int dy, int layers);
LEMBRAC_EXPORT void paintDropShadowForCircle(QPainter* painter, const QRect& rect, int dx, int dy, int layers);

}  // namespace Widgets
