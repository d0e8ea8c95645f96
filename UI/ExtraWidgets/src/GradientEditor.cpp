// The gradient editor: geometry, hit testing, selection gestures, drags and painting.
#include "Pellix/GradientEditor.h"

#include <Pellix/Model.h>

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace Tessary {

namespace {

const QColor kOutlineColor(205, 205, 205);
const QColor kStopColor(99, 99, 99);

double Clamped(double inValue) { return std::min(1.0, std::max(0.0, inValue)); }

}  // namespace

// --- Selection ---------------------------------------------------------------------------

GradientEditor::Selection::Selection() : type(ColorStop), indices{0}, anchor(0) {}

GradientEditor::Selection::Selection(Type inType, unsigned int inIndex) : type(inType), indices{inIndex}, anchor(inIndex)
{
}

void GradientEditor::Selection::AppendSelect(Type inType, unsigned int inIndex)
{
    if (inType != type) {
        *this = Selection(inType, inIndex);
        return;
    }
    if (indices.count(inIndex) != 0 && indices.size() > 1)
        indices.erase(inIndex);
    else
        indices.insert(inIndex);
    anchor = inIndex;
}

void GradientEditor::Selection::SequenceSelect(Type inType, unsigned int inIndex)
{
    if (inType != type) {
        type = inType;
        indices = {inIndex};
        return;
    }
    if (inIndex == anchor)
        return;
    indices.clear();
    for (unsigned int i = std::min(inIndex, anchor); i <= std::max(inIndex, anchor); ++i)
        indices.insert(i);
}

void GradientEditor::Selection::AppendSequenceSelect(Type inType, unsigned int inIndex)
{
    if (inType != type) {
        type = inType;
        indices = {inIndex};
        return;
    }
    if (inIndex == anchor)
        return;
    for (unsigned int i = std::min(inIndex, anchor); i <= std::max(inIndex, anchor); ++i)
        indices.insert(i);
}

void GradientEditor::Selection::ClipIndices(const Gradient& inGradient)
{
    if (inGradient.IsEmpty()) {
        indices = {0};
        anchor = 0;
        return;
    }
    const unsigned int count = type == Midpoint ? inGradient.GetNumberOfMidpoints() : inGradient.GetNumberOfStops();
    if (count == 0)
        return;
    std::set<unsigned int> clipped;
    for (unsigned int index : indices)
        clipped.insert(std::min(index, count - 1));
    indices.swap(clipped);
    anchor = std::min(anchor, count - 1);
}

bool GradientEditor::Selection::operator==(const Selection& inOther) const
{
    return type == inOther.type && indices == inOther.indices;
}

bool GradientEditor::Selection::operator!=(const Selection& inOther) const { return !(*this == inOther); }

// --- Editor ------------------------------------------------------------------------------

GradientEditor::GradientEditor(QWidget* inParent, double inMinimumMidpoint, double inMaximumMidpoint)
    : QWidget(inParent), m_minimumMidpoint(inMinimumMidpoint), m_maximumMidpoint(inMaximumMidpoint)
{
    setFocusPolicy(Qt::ClickFocus);
    setFixedWidth(255);
    setMouseTracking(true);
}

GradientEditor::~GradientEditor() = default;

Gradient GradientEditor::GetGradient() const { return m_gradient; }

void GradientEditor::SetGradient(const Gradient& inGradient)
{
    if (inGradient == m_gradient)
        return;
    m_gradient = inGradient;
    SetSelection(m_selection);
    update();
}

QSize GradientEditor::GetGradientRepresentationSize() const { return QSize(width() - 14, height() - 29); }

void GradientEditor::SetGradientRepresentation(const QPixmap& inRepresentation)
{
    m_representation = inRepresentation;
    update();
}

GradientEditor::Selection GradientEditor::GetSelection() const { return m_selection; }

void GradientEditor::SetSelection(const Selection& inSelection)
{
    m_selection = inSelection;
    m_selection.ClipIndices(m_gradient);
    update();
    emit OnSelectionChanged(m_selection);
}

void GradientEditor::SetEnabled(bool inEnabled) { setEnabled(inEnabled); }

QSize GradientEditor::sizeHint() const { return QSize(200, 50); }

QRect GradientEditor::GetGradientRectangle() const { return QRect(7, 7, width() - 14, height() - 29); }

QRect GradientEditor::GetStopMovementArea() const { return QRect(7, 7, width() - 14, height() + 13); }

int GradientEditor::XOf(double inFraction) const
{
    const QRect strip = GetGradientRectangle();
    return static_cast<int>(std::floor((strip.right() - strip.left()) * inFraction + strip.left() + 0.5));
}

QPoint GradientEditor::GetAbsoluteStopPosition(unsigned int inIndex) const
{
    return QPoint(XOf(m_gradient.GetStop(inIndex).position), height() - 8);
}

QPoint GradientEditor::GetAbsoluteMidpointPosition(unsigned int inIndex) const
{
    const Gradient::Stop& left = m_gradient.GetStop(inIndex);
    const Gradient::Stop& right = m_gradient.GetStop(inIndex + 1);
    const double at = left.position + (right.position - left.position) * left.midpoint;
    return QPoint(XOf(at), GetGradientRectangle().top() + 1);
}

double GradientEditor::GetNewMidpointPercentage(unsigned int inIndex, const QPoint& inPoint) const
{
    const int left = GetAbsoluteStopPosition(inIndex).x();
    const int right = GetAbsoluteStopPosition(inIndex + 1).x();
    return static_cast<double>(inPoint.x() - left) / static_cast<double>(right - left);
}

double GradientEditor::MovementFraction(const QPoint& inPoint) const
{
    const QRect area = GetStopMovementArea();
    return static_cast<double>(inPoint.x() - area.left()) / static_cast<double>(area.right() - area.left());
}

boost::optional<unsigned int> GradientEditor::GetStopSelectionFromPoint(const QPoint& inPoint) const
{
    const unsigned int count = m_gradient.GetNumberOfStops();
    std::set<unsigned int> reached;
    for (unsigned int i = 0; i < count; ++i) {
        const QPoint stop = GetAbsoluteStopPosition(i);
        const int dx = std::abs(inPoint.x() - stop.x());
        const int dy = std::abs(inPoint.y() - stop.y());
        if (dx <= 2 || (dx <= 5 && dy <= 5))
            reached.insert(i);
    }
    if (reached.empty())
        return boost::none;
    // Stops stacked at the right end: the lowest, which is drawn on top, wins.
    return reached.count(count - 1) != 0 ? *reached.begin() : *reached.rbegin();
}

boost::optional<unsigned int> GradientEditor::GetMidpointSelectionFromPoint(const QPoint& inPoint) const
{
    for (unsigned int i = 0; i < m_gradient.GetNumberOfMidpoints(); ++i) {
        const QPoint midpoint = GetAbsoluteMidpointPosition(i);
        const double distance = std::hypot(inPoint.x() - midpoint.x(), inPoint.y() - midpoint.y());
        if (static_cast<int>(distance) < 6)
            return i;
    }
    return boost::none;
}

bool GradientEditor::IsPointBetweenColorStops(const QPoint& inPoint) const
{
    const QRect strip = GetGradientRectangle();
    return strip.left() < inPoint.x() && inPoint.x() < strip.right() && inPoint.y() > strip.bottom();
}

GradientEditor::InteractiveAreaType GradientEditor::GetInteractiveAreaType(const QPoint& inPoint) const
{
    if (GetStopSelectionFromPoint(inPoint))
        return ColorStopArea;
    if (GetMidpointSelectionFromPoint(inPoint))
        return MidpointArea;
    if (GetGradientRectangle().contains(inPoint))
        return GradientArea;
    if (IsPointBetweenColorStops(inPoint))
        return AddColorStopArea;
    return NoArea;
}

GradientEditor::Selection GradientEditor::GetSelectionFromModifier(Qt::KeyboardModifiers inModifiers,
                                                                   unsigned int inStop) const
{
    Selection selection = m_selection;
    const bool shift = inModifiers.testFlag(Qt::ShiftModifier);
    const bool control = inModifiers.testFlag(Qt::ControlModifier);
    if (shift && control)
        selection.AppendSequenceSelect(Selection::ColorStop, inStop);
    else if (shift)
        selection.SequenceSelect(Selection::ColorStop, inStop);
    else if (control)
        selection.AppendSelect(Selection::ColorStop, inStop);
    else
        selection = Selection(Selection::ColorStop, inStop);
    return selection;
}

GradientEditor::Selection GradientEditor::GetSelectionFromEvent(const QMouseEvent& inEvent) const
{
    if (const auto stop = GetStopSelectionFromPoint(inEvent.pos()))
        return GetSelectionFromModifier(inEvent.modifiers(), *stop);
    if (const auto midpoint = GetMidpointSelectionFromPoint(inEvent.pos()))
        return Selection(Selection::Midpoint, *midpoint);
    return m_selection;
}

bool GradientEditor::NamesExisting(const Selection& inSelection) const
{
    const unsigned int count = inSelection.type == Selection::Midpoint ? m_gradient.GetNumberOfMidpoints()
                                                                       : m_gradient.GetNumberOfStops();
    return !inSelection.indices.empty() && *inSelection.indices.rbegin() < count;
}

void GradientEditor::mousePressEvent(QMouseEvent* inEvent)
{
    if (inEvent->buttons() != Qt::LeftButton)
        return;
    const Selection selection = GetSelectionFromEvent(*inEvent);
    // A selection left over on an empty or one-stop gradient names nothing to look up.
    if (NamesExisting(selection)) {
        SetSelection(selection);
        if (selection.type == Selection::Midpoint) {
            const unsigned int midpoint = *selection.indices.begin();
            const double fraction = GetNewMidpointPercentage(midpoint, inEvent->pos());
            m_midpointDragArmed = 0.0 < fraction && fraction < 1.0;
            if (m_midpointDragArmed && inEvent->modifiers() == Qt::AltModifier)
                emit OnMidpointLocationChanged(0.5, boost::none);
        }
    }
    if (GetInteractiveAreaType(inEvent->pos()) == AddColorStopArea) {
        const double fraction = MovementFraction(inEvent->pos());
        m_gradient.AddStop(fraction, 0.5, QColor(255, 255, 255));
        SetSelection(GetSelectionFromEvent(*inEvent));
        emit OnColorStopAdded(fraction);
        setCursor(Qt::ArrowCursor);
        setEnabled(false);
    }
}

void GradientEditor::mouseMoveEvent(QMouseEvent* inEvent)
{
    setCursor(Qt::ArrowCursor);
    const QPoint point = inEvent->pos();
    if (inEvent->buttons() == Qt::LeftButton) {
        if (m_selection.type == Selection::ColorStop && m_selection.indices.size() == 1) {
            const DragMode mode = inEvent->modifiers() == Qt::AltModifier ? Duplicate : Move;
            const SelectionTypeMotionState state = m_stopDragValue ? Moving : Started;
            double fraction = MovementFraction(point);
            if (point.y() > GetStopMovementArea().bottom()) {
                m_stopDragValue = fraction;
                emit OnStopPositionChanged(mode, boost::none, state);
            } else {
                fraction = Clamped(fraction);
                m_stopDragValue = fraction;
                emit OnStopPositionChanged(mode, fraction, state);
            }
        } else if (m_selection.type == Selection::Midpoint && m_midpointDragArmed) {
            const unsigned int midpoint = *m_selection.indices.begin();
            // The gradient may have lost the midpoint since the press.
            if (midpoint >= m_gradient.GetNumberOfMidpoints())
                return;
            double fraction = GetNewMidpointPercentage(midpoint, point);
            if (std::isnan(fraction))
                return;
            if (fraction < m_minimumMidpoint)
                fraction = m_minimumMidpoint;
            else if (fraction > m_maximumMidpoint)
                fraction = m_maximumMidpoint;
            const SelectionTypeMotionState state = m_midpointDragValue ? Moving : Started;
            m_midpointDragValue = fraction;
            emit OnMidpointLocationChanged(fraction, state);
        }
        return;
    }
    if (inEvent->buttons() == Qt::NoButton) {
        const InteractiveAreaType area = GetInteractiveAreaType(point);
        if ((area == ColorStopArea && inEvent->modifiers() == Qt::AltModifier) || area == AddColorStopArea)
            setCursor(QCursor(QPixmap(":/Tessary/Pointer_select_plus.png"), 1, 1));
    }
}

void GradientEditor::mouseReleaseEvent(QMouseEvent* inEvent)
{
    if (m_midpointDragArmed && m_midpointDragValue) {
        const double value = *m_midpointDragValue;
        m_midpointDragValue = boost::none;
        m_midpointDragArmed = false;
        emit OnMidpointLocationChanged(value, Finished);
    }
    if (m_selection.type == Selection::ColorStop && m_stopDragValue) {
        const DragMode mode = inEvent->modifiers() == Qt::AltModifier ? Duplicate : Move;
        m_stopDragValue = boost::none;
        if (inEvent->pos().y() > GetStopMovementArea().bottom())
            emit OnStopPositionChanged(mode, boost::none, Finished);
        else
            emit OnStopPositionChanged(mode, Clamped(MovementFraction(inEvent->pos())), Finished);
    }
}

bool GradientEditor::event(QEvent* inEvent)
{
    if (inEvent->type() != QEvent::ToolTip)
        return QWidget::event(inEvent);
    auto* help = static_cast<QHelpEvent*>(inEvent);
    switch (GetInteractiveAreaType(help->pos())) {
    case ColorStopArea:
        QToolTip::showText(help->globalPos(), GetLocalizedString("GRADIENT/COLOR STOP"));
        return true;
    case MidpointArea:
        QToolTip::showText(help->globalPos(), GetLocalizedString("GRADIENT/MIDPOINT"));
        return true;
    case AddColorStopArea:
        QToolTip::showText(help->globalPos(), GetLocalizedString("GRADIENT/ADD COLOR STOP"));
        return QWidget::event(inEvent);
    default:
        QToolTip::hideText();
        inEvent->ignore();
        return QWidget::event(inEvent);
    }
}

void GradientEditor::DrawColorStop(QPainter& ioPainter, unsigned int inIndex) const
{
    const QPoint stop = GetAbsoluteStopPosition(inIndex);
    const int sx = stop.x();
    const int sy = stop.y();
    const bool selected = m_selection.type == Selection::ColorStop && m_selection.indices.count(inIndex) != 0;
    QColor pen = kStopColor;
    if (selected)
        ioPainter.fillRect(QRect(sx - 7, sy - 7, 15, 15), palette().color(QPalette::Highlight));
    else
        pen.setAlpha(75);
    ioPainter.setPen(QPen(pen, 1));
    ioPainter.setBrush(Qt::NoBrush);
    ioPainter.drawLine(sx, 0, sx, height() - 14);
    ioPainter.drawRect(sx - 5, sy - 5, 10, 10);
    ioPainter.fillRect(QRect(sx - 4, sy - 4, 9, 9), Qt::white);
    ioPainter.fillRect(QRect(sx - 3, sy - 3, 7, 7), m_gradient.GetStop(inIndex).color);
}

void GradientEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect strip = GetGradientRectangle();
    painter.setPen(QPen(kOutlineColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(strip.left() - 2, strip.top() - 2, strip.width() + 3, strip.height() + 3);
    if (!m_representation.isNull())
        painter.drawPixmap(strip, m_representation);

    for (unsigned int i = 0; i < m_gradient.GetNumberOfStops(); ++i) {
        if (m_gradient.GetStop(i).position == 1.0) {
            // The stops at the right end from the highest down, so the lowest ends on top.
            const std::set<unsigned int> atEnd = m_gradient.GetIndicesAt(1.0);
            for (auto index = atEnd.rbegin(); index != atEnd.rend(); ++index)
                DrawColorStop(painter, *index);
            break;
        }
        DrawColorStop(painter, i);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (unsigned int i = 0; i < m_gradient.GetNumberOfMidpoints(); ++i) {
        const QPointF centre = GetAbsoluteMidpointPosition(i);
        if (m_selection.type == Selection::Midpoint && m_selection.indices.count(i) != 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawEllipse(centre, 6, 6);
            painter.setPen(QPen(kStopColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        } else {
            painter.setPen(QPen(kStopColor, 1));
        }
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, 3, 3);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace Tessary
