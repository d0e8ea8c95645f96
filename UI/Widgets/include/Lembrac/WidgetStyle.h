// The shared look of the installation's windows: row and header sizes, line, highlight and
// source-list colours, font sizes derived from the application font, and setters applying them.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QColor>

class QLabel;
class QWidget;

namespace Widgets {

LEMBRAC_EXPORT int getDefaultListViewRowHeight();
LEMBRAC_EXPORT int getDefaultGroupColumnWidth();
LEMBRAC_EXPORT int getDefaultMiniHeaderHeight();

LEMBRAC_EXPORT QColor getDefaultLineColor();
LEMBRAC_EXPORT QColor getDefaultLightLineColor();
LEMBRAC_EXPORT QColor getDefaultVeryLightLineColor();
LEMBRAC_EXPORT QColor getIconListViewBackgroundColor();
LEMBRAC_EXPORT QColor getDefaultHighlightColor();
LEMBRAC_EXPORT QColor getDefaultSourceListLabelColor();
LEMBRAC_EXPORT QColor getDefaultSourceListDarkHighlightColor();
LEMBRAC_EXPORT QColor getDefaultSourceListLightHighlightColor();
LEMBRAC_EXPORT QColor getDefaultSourceListBackgroundColor();

// Point sizes from the application's default font, read on every call.
LEMBRAC_EXPORT int getDefaultFontPointSize();
LEMBRAC_EXPORT int getMiniFontPointSize();
LEMBRAC_EXPORT int getSmallFontPointSize();
LEMBRAC_EXPORT int getLargeFontPointSize();

// Set the widget font's point size; family, weight and style stay.
LEMBRAC_EXPORT void setDefaultFontSize(QWidget* widget);
LEMBRAC_EXPORT void setMiniFontSize(QWidget* widget);
LEMBRAC_EXPORT void setSmallFontSize(QWidget* widget);
LEMBRAC_EXPORT void setLargeFontSize(QWidget* widget);

// Fills the widget's background role with the colour and turns automatic filling on.
LEMBRAC_EXPORT void setBackgroundColor(QWidget* widget, const QColor& color);
LEMBRAC_EXPORT void setLabelTextGrey(QLabel* label);
// The palette of the list and tree views: line-coloured grid, grey disabled text on white, black
// highlighted text when inactive and white when active.
LEMBRAC_EXPORT void setItemViewPalette(QWidget* view);
LEMBRAC_EXPORT void setLabelTextBlack(QLabel* label);

}  // namespace Widgets
