// Tiles, selection marks, labels, badges and group icons of icon-like items.
#include "Lembrac/ItemPainting.h"

#include <Lembrac/WidgetStyle.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace Widgets {

namespace {

constexpr int SingleLineCentred = Qt::AlignHCenter | Qt::TextSingleLine;

struct FontWithMetrics {
    explicit FontWithMetrics(bool bold) : font(makeFont(bold)), metrics(font) {}
    static QFont makeFont(bool bold)
    {
        QFont made;
        made.setPointSize(getSmallFontPointSize());
        made.setWeight(bold ? QFont::Bold : QFont::Normal);
        return made;
    }
    QFont font;
    QFontMetrics metrics;
};

// The process-wide fonts: made on first use, released by a post routine before the application
// object goes, since fonts must not outlive it. A plain pointer, so that no static destructor
// can run before or after that routine.
struct Fonts {
    FontWithMetrics labelBold{true};
    FontWithMetrics labelRegular{false};
    FontWithMetrics badgeBold{true};
};

Fonts* fontStore = nullptr;

Fonts& fonts()
{
    if (!fontStore) {
        fontStore = new Fonts;
        qAddPostRoutine([] {
            delete fontStore;
            fontStore = nullptr;
        });
    }
    return *fontStore;
}

void paintRoundedShadow(QPainter* painter, const QRect& rect, double baseRadius, int dx, int dy, int layers)
{
    painter->setBrush(QColor(0, 0, 0, 15));
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QRect layer = rect.adjusted(dx - layers, dy - layers, dx + layers, dy + layers);
    if (layers <= 0)
        return;
    const double radius = layers * 1.5 + baseRadius;
    for (int i = 0; i < layers; ++i) {
        painter->drawRoundedRect(layer, radius, radius, Qt::AbsoluteSize);
        layer.adjust(1, 1, -1, -1);
    }
}

void drawAt(QPainter* painter, int x, int y, const QString& name)
{
    const QPixmap picture(name);
    if (!picture.isNull())
        painter->drawPixmap(x, y, picture);
}

void drawInto(QPainter* painter, const QRect& rect, const QString& name)
{
    const QPixmap picture(name);
    if (!picture.isNull())
        painter->drawPixmap(rect, picture);
}

QString framePicture(const char* side, bool focused)
{
    return QStringLiteral(":/HeavySelectionRectangle_%1%2.png").arg(QLatin1String(side), focused ? "" : "_Grey");
}

// The one-line label; answers the rectangle of the final text.
QRect paintLabelLine(QPainter* painter, const QRect& rect, const QString& text, const ItemOptions& options)
{
    const FontWithMetrics& chosen = options.selected ? fonts().labelBold : fonts().labelRegular;
    const QFontMetrics& metrics = chosen.metrics;
    QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    if (options.selected) {
        const QRect br = metrics.boundingRect(rect, SingleLineCentred, shown);
        const double centre = rect.left() + rect.width() * 0.5;
        const double half = std::max(br.right() - centre, centre - br.left());
        const QRect pill =
            QRect(static_cast<int>(centre - half), br.top(), static_cast<int>(2 * half), br.height()).adjusted(-4, 0, 4, 1);
        painter->setBrush(options.hasFocus ? getDefaultHighlightColor() : QColor(Qt::lightGray));
        painter->setPen(Qt::NoPen);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawRoundedRect(pill, 6, 6);
        painter->setFont(chosen.font);
        painter->setPen(Qt::white);
    } else {
        painter->setFont(chosen.font);
        painter->setPen(Qt::black);
    }
    const QPen saved = painter->pen();
    painter->setPen(QColor(0, 0, 0, 0));
    QRectF measured;
    painter->drawText(QRectF(rect), 0, shown, &measured);
    // The painter's font may measure wider than the metrics did: shrink until the text fits.
    int available = rect.width();
    while (measured.width() > rect.width() && available >= 1) {
        available -= std::max(1, static_cast<int>(measured.width() - rect.width()));
        shown = metrics.elidedText(text, Qt::ElideRight, available);
        painter->drawText(QRectF(rect), SingleLineCentred, shown, &measured);
    }
    painter->setPen(saved);
    QRect result;
    painter->drawText(rect, SingleLineCentred, shown, &result);
    return result;
}

// The next line of a wrapped label, taken from the front of the words.
QString takeLine(QStringList& words, int width, const QFontMetrics& metrics)
{
    if (words.isEmpty())
        return QString();
    QString line;
    for (int count = 1; count <= words.size(); ++count) {
        const QString candidate = QStringList(words.mid(0, count)).join(QLatin1Char(' '));
        if (metrics.boundingRect(candidate).width() + 14 > width) {
            if (count > 1 && !line.isEmpty()) {
                words.erase(words.begin(), words.begin() + (count - 1));
                return line;
            }
            if (count == 1) {
                const QString elided = metrics.elidedText(words.front(), Qt::ElideMiddle, width - 14);
                words.removeFirst();
                return elided;
            }
        }
        line = candidate;
    }
    words.clear();
    return line;
}

}  // namespace

void paintDropShadowForRect(QPainter* painter, const QRect& rect, int dx, int dy, int layers)
{
    paintRoundedShadow(painter, rect, 0.0, dx, dy, layers);
}

void paintDropShadowForCircle(QPainter* painter, const QRect& rect, int dx, int dy, int layers)
{
    painter->setBrush(QColor(0, 0, 0, 15));
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QRect layer = rect.adjusted(dx - layers, dy - layers, dx + layers, dy + layers);
    for (int i = 0; i < layers; ++i) {
        painter->drawEllipse(layer);
        layer.adjust(1, 1, -1, -1);
    }
}

void paintIconBase(QPainter* painter, const QRect& tile, const QColor& color, const ItemOptions& options,
                   SelectionRectStyle style, int margin)
{
    paintRoundedShadow(painter, tile, 5.0, 1, 3, 5);
    if (options.selected && style == SelectionRectRounded)
        paintIconSelectionRect(painter, tile, options, style, margin);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawRoundedRect(tile, 5, 5, Qt::AbsoluteSize);
    if (options.selected && style != SelectionRectRounded)
        paintIconSelectionRect(painter, tile, options, style, margin);
}

void paintIconSelectionRect(QPainter* painter, const QRect& t, const ItemOptions& options, SelectionRectStyle style,
                            int margin)
{
    if (style == SelectionRectRounded) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(options.hasFocus ? QColor(0, 100, 255, 70) : QColor(0, 0, 0, 45));
        painter->drawRoundedRect(t.adjusted(-margin, -margin, margin, margin), margin, margin, Qt::AbsoluteSize);
        return;
    }
    if (style != SelectionRectHeavy)
        return;
    const bool focused = options.hasFocus;
    drawAt(painter, t.left() - 9, t.top() - 8, framePicture("NW", focused));
    drawInto(painter, QRect(t.left(), t.top() - 8, t.width() - 1, 11), framePicture("N", focused));
    drawAt(painter, t.right(), t.top() - 8, framePicture("NE", focused));
    drawInto(painter, QRect(t.left() - 9, t.top() + 3, 9, t.height() - 3), framePicture("W", focused));
    drawAt(painter, t.left() - 9, t.bottom() + 1, framePicture("SW", focused));
    drawInto(painter, QRect(t.left(), t.bottom(), t.width() - 1, 11), framePicture("S", focused));
    drawAt(painter, t.right(), t.bottom() + 1, framePicture("SE", focused));
    drawInto(painter, QRect(t.right(), t.top() + 3, 9, t.height() - 3), framePicture("E", focused));
}

void paintIconLabel(QPainter* painter, const QRect& rect, const QString& text, const ItemOptions& options)
{
    paintLabelLine(painter, rect, text, options);
}

QRect getIconLabelBoundingRect(const QRect& rect, const QString& text, const ItemOptions& options)
{
    QPixmap scratch(std::max(1, rect.width()), std::max(1, rect.height()));
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    return paintLabelLine(&painter, rect, text, options);
}

void paintIconLabelWithWordWrap(QPainter* painter, const QRect& rect, const QString& text,
                                const ItemOptions& options)
{
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
    const QFontMetrics& metrics = fonts().labelBold.metrics;
    const int step = metrics.height() + 2;
    int y = 0;
    for (QString line = takeLine(words, rect.width(), metrics); !line.isEmpty();
         line = takeLine(words, rect.width(), metrics)) {
        paintLabelLine(painter, QRect(rect.left(), rect.top() + y, rect.width(), rect.height() - y), line, options);
        y += step;
    }
}

QPixmap makeBadge(QString text, const ItemOptions& options, const QColor& activeColor, const QColor& inactiveColor,
                  NumberBadgeScale scale, BadgeOption option)
{
    const bool regular = scale == NumberBadgeRegular;
    const int minimumWidth = regular ? 10 : 7;
    const int vInset = regular ? 1 : 0;
    const int hInset = regular ? 6 : 1;
    const FontWithMetrics& bold = fonts().badgeBold;
    const QRect br = bold.metrics.boundingRect(text);
    const int width = std::max({br.width(), minimumWidth, br.height()});
    const QRect textBox(0, 0, width, br.height());
    const QColor badgeColor = options.active ? activeColor : inactiveColor;
    const QColor background = options.selected ? QColor(Qt::white) : badgeColor;
    const QColor foreground = options.selected ? badgeColor : QColor(Qt::white);

    QPixmap result(width + 2 * (hInset + vInset), br.height() + 2 * vInset + 2);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    const QRect pill = textBox.adjusted(vInset, vInset, vInset + 2 * hInset, vInset + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    const QRect inner = pill.adjusted(1, 1, -1, -1);
    if (option == BadgeOutlined) {
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(inner, inner.height() / 2.0, inner.height() / 2.0);
        painter.setPen(background);
    } else if (option == BadgeClock) {
        painter.setPen(Qt::white);
        const QPoint c = inner.center() + QPoint(1, 1);
        const int hh = inner.height() / 2;
        const int hw = inner.width() / 2 - 1;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawLine(c, QPoint(c.x(), c.y() + 1 - hh));
        painter.drawLine(c, QPoint(c.x() + hw, c.y()));
        painter.setRenderHint(QPainter::Antialiasing, true);
        return result;
    } else {
        painter.setPen(foreground);
    }
    painter.setFont(bold.font);
    painter.drawText(QRectF(pill), text, QTextOption(Qt::AlignHCenter));
    return result;
}

QPixmap makeNumberBadge(unsigned int number, const ItemOptions& options, const QColor& activeColor,
                        const QColor& inactiveColor, NumberBadgeScale scale, BadgeOption option)
{
    return makeBadge(QString::number(number), options, activeColor, inactiveColor, scale, option);
}

QPixmap makeGroupIcon(const QPixmap& icon)
{
    const QPixmap background(QStringLiteral(":/GroupBackgroundIcon.png"));
    if (icon.isNull())
        return background;
    QPixmap result(icon.width() + 16, icon.height() + 16);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!background.isNull())
        painter.drawPixmap(result.rect(), background);
    painter.drawPixmap(8, 8, icon);
    return result;
}

}  // namespace Widgets
