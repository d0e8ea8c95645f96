// Style values of the user-interface family (margins, font sizes, colours, column widths, window
// sizes), label makers, font and colour setters, text conversions, inline images, transparent
// placeholder pixmaps and bringing a window to the front. GUI thread only.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <string>

class ElidingLabel;
class QWidget;

FORVANI_EXPORT int getDefaultMargin();
FORVANI_EXPORT int getDefaultCheckBoxIndentation();
FORVANI_EXPORT int getMiniFontPointSize();
FORVANI_EXPORT int getSmallFontPointSize();
FORVANI_EXPORT int getDefaultFontPointSize();
FORVANI_EXPORT int getLargeFontPointSize();

FORVANI_EXPORT QColor getNavigatorBackgroundColor();
FORVANI_EXPORT QColor getNavigatorGroupLabelColor();
FORVANI_EXPORT QColor getIconListViewBackgroundColor();
FORVANI_EXPORT QColor getSelectedColorObjectViewBackgroundColor();
FORVANI_EXPORT QColor getDefaultLineColor();
FORVANI_EXPORT QColor getDefaultLightLineColor();
FORVANI_EXPORT QColor getDefaultVeryLightLineColor();
FORVANI_EXPORT QColor getDarkHighlightGradientColor();
FORVANI_EXPORT QColor getLightHighlightGradientColor();
FORVANI_EXPORT QColor getDefaultHighlightColor();
FORVANI_EXPORT QColor getSectionListBackgroundColor();

FORVANI_EXPORT int getDefaultMiniHeaderHeight();
FORVANI_EXPORT int getDefaultListViewRowHeight();
FORVANI_EXPORT int getDefaultNavigatorWidth();
FORVANI_EXPORT int getDefaultContextToolBarHeight();
FORVANI_EXPORT int getDefaultContextTitleBarHeight();
FORVANI_EXPORT int getDefaultGroupColumnWidth();
FORVANI_EXPORT int getDefaultNameColumnWidth();
FORVANI_EXPORT int getDefaultKindColumnWidth();
FORVANI_EXPORT int getDefaultDateColumnWidth();
FORVANI_EXPORT int getDefaultKeywordsColumnWidth();
FORVANI_EXPORT int getDefaultWarehouseWidth();
FORVANI_EXPORT int getDefaultWarehouseNameColumnWidth();
FORVANI_EXPORT int getDefaultSelectedColorObjectViewHeight();
FORVANI_EXPORT int getDefaultScaleSliderWidth();
FORVANI_EXPORT int getDefaultInkIconPatchSize();
FORVANI_EXPORT int getDefaultInkIconSubstrateSize();
FORVANI_EXPORT QSize getDefaultKeywordsManagerWindowSize();
FORVANI_EXPORT QSize getDefaultMainWindowSize();
FORVANI_EXPORT QSize getMainWindowMinimumSize();

// Eliding labels (at the right end) with the text, parent and alignment.
FORVANI_EXPORT ElidingLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment alignment);
FORVANI_EXPORT ElidingLabel* makeSmallLabel(QWidget* parent, const QString& text, Qt::Alignment alignment);
FORVANI_EXPORT ElidingLabel* makeBoldLabel(QWidget* parent, const QString& text, Qt::Alignment alignment);
FORVANI_EXPORT ElidingLabel* makeSmallBoldLabel(QWidget* parent, const QString& text, Qt::Alignment alignment);

FORVANI_EXPORT void setBackgroundColor(QWidget* widget, const QColor& color);
// The foreground role's brush in every colour group.
FORVANI_EXPORT void setForegroundColor(QWidget* widget, const QColor& color);
FORVANI_EXPORT void setMiniFontSize(QWidget* widget);
FORVANI_EXPORT void setSmallFontSize(QWidget* widget);
FORVANI_EXPORT void setDefaultFontSize(QWidget* widget);
FORVANI_EXPORT void setLargeFontSize(QWidget* widget);

// The same UTF-16 code units (wide text is UTF-16 here).
FORVANI_EXPORT QString createQStringFromWString(const std::u16string& text);
// Read as UTF-8 up to the first zero byte.
FORVANI_EXPORT QString createQStringFromUTF8String(const std::string& text);
// The UTF-8 bytes up to the first zero character.
FORVANI_EXPORT std::string createUTF8StringFromQString(const QString& text);

// An <img> element with the pixmap as a PNG data address, for rich text.
FORVANI_EXPORT QString embedPixmap(const QPixmap& pixmap);

// Fully transparent pixmaps, made once (freed with the application).
FORVANI_EXPORT QPixmap getTransparentPixmap14x16();
FORVANI_EXPORT QPixmap getTransparentPixmap16x16();
FORVANI_EXPORT QPixmap getTransparentPixmap18x16();

// Shows the window (normal when minimised), raises and activates it; bringToFront also asks the
// window system to put it in front of other applications' windows.
FORVANI_EXPORT void showAndActivate(QWidget* widget, bool bringToFront);

// The line alone when text is empty, else text, "\n" and the line.
FORVANI_EXPORT QString appendLine(const QString& text, const QString& line);
