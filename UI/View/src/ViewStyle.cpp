// Style values, label makers, setters and text helpers of the view utilities.
#include "Forvani/ViewStyle.h"

#include <Lembrac/ElidingLabel.h>
#include <Lembrac/WidgetStyle.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QWidget>

#include <memory>

int getDefaultMargin() { return 12; }
int getDefaultCheckBoxIndentation() { return 23; }
int getMiniFontPointSize() { return Widgets::getMiniFontPointSize(); }
int getSmallFontPointSize() { return Widgets::getSmallFontPointSize(); }
int getDefaultFontPointSize() { return Widgets::getDefaultFontPointSize(); }
int getLargeFontPointSize() { return Widgets::getLargeFontPointSize(); }

QColor getNavigatorBackgroundColor() { return Widgets::getDefaultSourceListBackgroundColor(); }
QColor getNavigatorGroupLabelColor() { return Widgets::getDefaultSourceListLabelColor(); }
QColor getIconListViewBackgroundColor() { return Widgets::getIconListViewBackgroundColor(); }
QColor getSelectedColorObjectViewBackgroundColor() { return QColor(255, 255, 255); }
QColor getDefaultLineColor() { return Widgets::getDefaultLineColor(); }
QColor getDefaultLightLineColor() { return Widgets::getDefaultLightLineColor(); }
QColor getDefaultVeryLightLineColor() { return Widgets::getDefaultVeryLightLineColor(); }
QColor getDarkHighlightGradientColor() { return Widgets::getDefaultSourceListDarkHighlightColor(); }
QColor getLightHighlightGradientColor() { return Widgets::getDefaultSourceListLightHighlightColor(); }
QColor getDefaultHighlightColor() { return Widgets::getDefaultHighlightColor(); }
QColor getSectionListBackgroundColor() { return Widgets::getDefaultSourceListBackgroundColor(); }

int getDefaultMiniHeaderHeight() { return Widgets::getDefaultMiniHeaderHeight(); }
int getDefaultListViewRowHeight() { return Widgets::getDefaultListViewRowHeight(); }
int getDefaultNavigatorWidth() { return 220; }
int getDefaultContextToolBarHeight() { return 60; }
int getDefaultContextTitleBarHeight() { return 35; }
int getDefaultGroupColumnWidth() { return Widgets::getDefaultGroupColumnWidth(); }
int getDefaultNameColumnWidth() { return 250; }
int getDefaultKindColumnWidth() { return 150; }
int getDefaultDateColumnWidth() { return 120; }
int getDefaultKeywordsColumnWidth() { return 200; }
int getDefaultWarehouseWidth() { return 250; }
int getDefaultWarehouseNameColumnWidth() { return 240; }
int getDefaultSelectedColorObjectViewHeight() { return 200; }
int getDefaultScaleSliderWidth() { return 140; }
int getDefaultInkIconPatchSize() { return 75; }
int getDefaultInkIconSubstrateSize() { return 5; }
QSize getDefaultKeywordsManagerWindowSize() { return QSize(380, 420); }
QSize getDefaultMainWindowSize() { return QSize(1024, 640); }
QSize getMainWindowMinimumSize() { return QSize(640, 480); }

ElidingLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment alignment)
{
    auto* label = new ElidingLabel(text, parent, alignment);
    label->setTextElideMode(Qt::ElideRight);
    return label;
}

namespace {
void setPointSize(QWidget* widget, int size)
{
    QFont font = widget->font();
    font.setPointSize(size);
    widget->setFont(font);
}
}  // namespace

ElidingLabel* makeSmallLabel(QWidget* parent, const QString& text, Qt::Alignment alignment)
{
    ElidingLabel* label = makeLabel(parent, text, alignment);
    setPointSize(label, Widgets::getSmallFontPointSize());
    return label;
}

ElidingLabel* makeBoldLabel(QWidget* parent, const QString& text, Qt::Alignment alignment)
{
    ElidingLabel* label = makeLabel(parent, text, alignment);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

ElidingLabel* makeSmallBoldLabel(QWidget* parent, const QString& text, Qt::Alignment alignment)
{
    ElidingLabel* label = makeBoldLabel(parent, text, alignment);
    setPointSize(label, Widgets::getSmallFontPointSize());
    return label;
}

void setBackgroundColor(QWidget* widget, const QColor& color) { Widgets::setBackgroundColor(widget, color); }

void setForegroundColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, widget->foregroundRole(), QBrush(color));
    widget->setPalette(palette);
}

void setMiniFontSize(QWidget* widget) { setPointSize(widget, getMiniFontPointSize()); }
void setSmallFontSize(QWidget* widget) { setPointSize(widget, getSmallFontPointSize()); }
void setDefaultFontSize(QWidget* widget) { setPointSize(widget, getDefaultFontPointSize()); }
void setLargeFontSize(QWidget* widget) { setPointSize(widget, getLargeFontPointSize()); }

QString createQStringFromWString(const std::u16string& text)
{
    // Taken unit for unit: no byte-order mark is read and no surrogate is checked.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<int>(text.size()));
}

QString createQStringFromUTF8String(const std::string& text) { return QString::fromUtf8(text.c_str()); }

std::string createUTF8StringFromQString(const QString& text) { return std::string(text.toUtf8().constData()); }

QString embedPixmap(const QPixmap& pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return QString::fromUtf8("<img src=\"data:image/png;base64," + bytes.toBase64() + "\"/>");
}

namespace {
// The three placeholders, freed while the application still exists.
struct TransparentPixmaps {
    QPixmap w14 = transparent(14);
    QPixmap w16 = transparent(16);
    QPixmap w18 = transparent(18);
    static QPixmap transparent(int width)
    {
        QPixmap pixmap(width, 16);
        pixmap.fill(Qt::transparent);
        return pixmap;
    }
};

std::unique_ptr<TransparentPixmaps>& pixmapStore()
{
    static std::unique_ptr<TransparentPixmaps> store;
    return store;
}

const TransparentPixmaps& transparentPixmaps()
{
    if (!pixmapStore()) {
        pixmapStore() = std::make_unique<TransparentPixmaps>();
        qAddPostRoutine([] { pixmapStore().reset(); });
    }
    return *pixmapStore();
}
}  // namespace

QPixmap getTransparentPixmap14x16() { return transparentPixmaps().w14; }
QPixmap getTransparentPixmap16x16() { return transparentPixmaps().w16; }
QPixmap getTransparentPixmap18x16() { return transparentPixmaps().w18; }

void showAndActivate(QWidget* widget, bool bringToFront)
{
    if (!widget)
        return;
    // On X11 activating a window sends _NET_ACTIVE_WINDOW, which brings it in front of other
    // applications' windows: bringToFront needs nothing more here.
    (void)bringToFront;
    if (widget->isMinimized())
        widget->showNormal();
    else
        widget->show();
    widget->raise();
    widget->activateWindow();
}

QString appendLine(const QString& text, const QString& line)
{
    return text.isEmpty() ? line : text + QLatin1Char('\n') + line;
}
