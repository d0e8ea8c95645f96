// The fixed sizes, colours and font sizes of the shared look.
#include "Lembrac/WidgetStyle.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace Widgets {

int getDefaultListViewRowHeight() { return 22; }
int getDefaultGroupColumnWidth() { return 200; }
int getDefaultMiniHeaderHeight() { return 18; }

QColor getDefaultLineColor() { return QColor(157, 157, 157); }
QColor getDefaultLightLineColor() { return QColor(175, 175, 175); }
QColor getDefaultVeryLightLineColor() { return QColor(220, 220, 220); }
QColor getIconListViewBackgroundColor() { return QColor(248, 248, 250); }
QColor getDefaultHighlightColor() { return QColor(63, 117, 213); }
QColor getDefaultSourceListLabelColor() { return QColor(66, 83, 95); }
QColor getDefaultSourceListDarkHighlightColor() { return QColor(31, 65, 144); }
QColor getDefaultSourceListLightHighlightColor() { return QColor(100, 144, 223); }
QColor getDefaultSourceListBackgroundColor() { return QColor(231, 234, 240); }

int getDefaultFontPointSize() { return QFont().pointSize(); }
int getMiniFontPointSize() { return getDefaultFontPointSize() - 1; }
int getSmallFontPointSize() { return getDefaultFontPointSize(); }
int getLargeFontPointSize() { return getDefaultFontPointSize() + 1; }

namespace {
void setPointSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    font.setPointSize(size);
    widget->setFont(font);
}

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(color));
    label->setPalette(palette);
}
}  // namespace

void setDefaultFontSize(QWidget* widget) { setPointSize(widget, getDefaultFontPointSize()); }
void setMiniFontSize(QWidget* widget) { setPointSize(widget, getMiniFontPointSize()); }
void setSmallFontSize(QWidget* widget) { setPointSize(widget, getSmallFontPointSize()); }
void setLargeFontSize(QWidget* widget) { setPointSize(widget, getLargeFontPointSize()); }

void setBackgroundColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setLabelTextGrey(QLabel* label) { setTextColor(label, QColor(Qt::gray)); }
void setLabelTextBlack(QLabel* label) { setTextColor(label, QColor(Qt::black)); }

void setItemViewPalette(QWidget* view)
{
    QPalette colours = view->palette();
    colours.setBrush(QPalette::All, view->foregroundRole(), QBrush(getDefaultLineColor()));
    colours.setBrush(QPalette::Disabled, QPalette::Text, QBrush(Qt::gray));
    colours.setBrush(QPalette::Disabled, QPalette::Base, QBrush(Qt::white));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::black));
    colours.setBrush(QPalette::Active, QPalette::HighlightedText, QBrush(Qt::white));
    view->setPalette(colours);
}

}  // namespace Widgets
