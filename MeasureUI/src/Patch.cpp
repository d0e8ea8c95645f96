#include "Patch.h"

#include <QGraphicsSceneMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QPen>

#include <Ivrolek/View.h>

namespace Measure {

namespace {

// Keeps 30 % of the colour's distance from white.
RGBValue lightened(const RGBValue& colour)
{
    if (colour.empty())
        return colour;
    const auto channel = [](unsigned char v) {
        return static_cast<unsigned char>(255.0 - (255.0 - v) * 0.3 + 0.5);
    };
    return RGBValue(channel(colour.R()), channel(colour.G()), channel(colour.B()));
}

QColor qColour(const RGBValue& colour)
{
    return QColor(colour.R(), colour.G(), colour.B());
}

QString tooltip(const Sample& sample, const std::string& inkLetters)
{
    const QLocale locale;
    QString text = QStringLiteral("<div><table>");
    const std::vector<double>& values = sample.deviceCoordinates();
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += QStringLiteral("<tr>");
        if (i < inkLetters.size())
            text += QStringLiteral("<td>") + QChar::fromLatin1(inkLetters[i]) + QStringLiteral(":</td>");
        text += QStringLiteral("<td align=\"right\">") + locale.toString(values[i], 'f', 1) +
                QStringLiteral("%</td></tr>");
    }
    return text;
}

} // namespace

Patch::Patch(View* view, const PatchDimensions& dimensions, const Position& position, const Sample& sample,
             const RGBValue& colour1, const RGBValue& colour2, int viewMode, int greyState, bool showBorder,
             const std::string& inkLetters)
    : m_view(view), m_dimensions(dimensions), m_position(position), m_colour1(colour1), m_colour2(colour2),
      m_viewMode(viewMode), m_greyState(greyState), m_showBorder(showBorder)
{
    setObjectName(QStringLiteral("Measure_View_Patch_%1_%2").arg(position.x()).arg(position.y()));
    setAcceptHoverEvents(true);
    const double x = position.x() * (dimensions.width + dimensions.gapWidth);
    const double y = position.y() * (dimensions.height + dimensions.gapHeight);
    const double w = dimensions.width;
    const double h = dimensions.height;
    setRect(x, y, w, h);
    m_upperLeft << QPointF(x, y) << QPointF(x + w, y) << QPointF(x, y + h);
    m_lowerRight << QPointF(x + w, y) << QPointF(x + w, y + h) << QPointF(x, y + h);
    setToolTip(tooltip(sample, inkLetters));
    updateAppearance();
}

bool Patch::isGreyedOut() const
{
    return m_greyState == 1 || (m_greyState == 2 && m_colour2.empty());
}

void Patch::setColours(const RGBValue& colour1, const RGBValue& colour2)
{
    m_colour1 = colour1;
    m_colour2 = colour2;
    updateAppearance();
    update();
    if (m_gapBar)
        m_gapBar->update();
}

void Patch::updateAppearance()
{
    const bool grey = isGreyedOut();
    RGBValue c1 = m_colour1;
    RGBValue c2 = m_colour2;
    if (grey) {
        c1 = lightened(c1);
        c2 = lightened(c2);
    }
    m_upperLeftBrush = QBrush(qColour(!c2.empty() && m_viewMode == 0 ? c2 : c1), Qt::SolidPattern);
    m_lowerRightBrush = QBrush(qColour(!c2.empty() ? c2 : c1), Qt::SolidPattern);
    setZValue(grey ? 0.0 : 1.0);
    QPen pen(grey ? Qt::gray : Qt::black);
    pen.setStyle(m_showBorder ? Qt::SolidLine : Qt::NoPen);
    pen.setCosmetic(true);
    setPen(pen);
    if (m_gapBar)
        m_gapBar->setBrush(QBrush(grey ? Qt::gray : Qt::black, Qt::SolidPattern));
}

QGraphicsRectItem* Patch::createGapBar()
{
    const QRectF r = rect();
    m_gapBar = new QGraphicsRectItem(r.x() + m_dimensions.width, r.y(), m_dimensions.gapWidth, m_dimensions.height);
    m_gapBar->setPen(Qt::NoPen);
    m_gapBar->setBrush(QBrush(isGreyedOut() ? Qt::gray : Qt::black, Qt::SolidPattern));
    return m_gapBar;
}

void Patch::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_upperLeftBrush);
    painter->drawPolygon(m_upperLeft, Qt::OddEvenFill);
    painter->setBrush(m_lowerRightBrush);
    painter->drawPolygon(m_lowerRight, Qt::OddEvenFill);
    // The border, unless it is off: a chart of thousands of patches draws no empty rectangles.
    if (pen().style() == Qt::NoPen)
        return;
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect());
}

void Patch::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_view)
        m_view->onMouseEnterPatch(this);
    QGraphicsRectItem::hoverEnterEvent(event);
}

void Patch::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_view)
        m_view->onMouseClickOnPatch(this, event);
    QGraphicsRectItem::mousePressEvent(event);
}

} // namespace Measure
