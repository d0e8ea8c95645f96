#include <Pellix/AlignmentSelector.h>

#include "LibraryConstants.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace Tessary {

namespace {

// Index -4 .. 4 to the object's line and the reference's line (0 near, 1 centre, 2 far).
int ObjectLine(int inIndex) { return (((1 - inIndex) % 3) + 3) % 3; }
int ReferenceLine(int inIndex) { return inIndex < -1 ? 0 : inIndex > 1 ? 2 : 1; }

int IndexOf(int inObjectLine, int inReferenceLine)
{
    const int a = inObjectLine == 0 ? 1 : inObjectLine == 2 ? -1 : 0;
    const int b = inReferenceLine == 0 ? -3 : inReferenceLine == 2 ? 3 : 0;
    return a + b;
}

// The left (top) of the object along one direction for an index and its anchor.
int ObjectStart(int inIndex, int inAnchor, int inSize)
{
    switch (ObjectLine(inIndex)) {
    case 0: return inAnchor;
    case 2: return inAnchor - inSize;
    default: return inAnchor - inSize / 2;
    }
}

int AnchorAlong(int inIndex, int inStart, int inSize)
{
    const int end = inStart + inSize - 1;
    if (inIndex < -1) return inStart;
    if (inIndex >= 2) return end + 1;
    return (inStart + end) / 2;
}

}  // namespace

AlignmentSelector::AlignmentSelector(QWidget* inParent) : QWidget(inParent) { ComputeSizes(); }

AlignmentSelector::~AlignmentSelector() = default;

void AlignmentSelector::ComputeSizes()
{
    m_referenceWidth = ((width() / 2) & ~1) + 1;
    m_referenceHeight = ((height() / 2) & ~1) + 1;
    m_objectWidth = int(m_referenceWidth * 0.35) | 1;
    m_objectHeight = int(m_referenceHeight * 0.35) | 1;
}

QRect AlignmentSelector::ReferenceRect() const
{
    return {(width() - m_referenceWidth) / 2, (height() - m_referenceHeight) / 2, m_referenceWidth, m_referenceHeight};
}

QPoint AlignmentSelector::Anchor(Position inPosition) const
{
    const QRect reference = ReferenceRect();
    return {AnchorAlong(inPosition.horizontal, reference.left(), reference.width()),
            AnchorAlong(inPosition.vertical, reference.top(), reference.height())};
}

QRect AlignmentSelector::ObjectRect(Position inPosition) const
{
    const QPoint anchor = Anchor(inPosition);
    return {ObjectStart(inPosition.horizontal, anchor.x(), m_objectWidth),
            ObjectStart(inPosition.vertical, anchor.y(), m_objectHeight), m_objectWidth, m_objectHeight};
}

AlignmentSelector::Alignment AlignmentSelector::GetAlignment() const
{
    return Alignment(VerticalPosition(ObjectLine(m_position.vertical)), HorizontalPosition(ObjectLine(m_position.horizontal)),
                     VerticalPosition(ReferenceLine(m_position.vertical)),
                     HorizontalPosition(ReferenceLine(m_position.horizontal)));
}

void AlignmentSelector::SetAlignment(Alignment inAlignment)
{
    MoveTo({IndexOf(inAlignment.objectHorizontal, inAlignment.referenceHorizontal),
            IndexOf(inAlignment.objectVertical, inAlignment.referenceVertical)});
}

void AlignmentSelector::MoveTo(Position inPosition)
{
    m_cleared = false;
    if (inPosition == m_position) return;
    m_position = inPosition;
    update();
    emit AlignmentChanged();
}

void AlignmentSelector::Clear()
{
    m_cleared = true;
    update();
}

bool AlignmentSelector::IsHorizontalInPositiveDirection() const { return ObjectLine(m_position.horizontal) != 2; }

bool AlignmentSelector::IsVerticalInPositiveDirection() const { return ObjectLine(m_position.vertical) != 2; }

void AlignmentSelector::Follow(QPoint inPoint)
{
    Position nearest;
    int bestX = -1;
    int bestY = -1;
    for (int i = -4; i <= 4; ++i) {
        const QRect object = ObjectRect({i, i});
        const int dx = std::abs(object.left() + m_objectWidth / 2 - inPoint.x());
        const int dy = std::abs(object.top() + m_objectHeight / 2 - inPoint.y());
        if (bestX < 0 || dx < bestX) {
            bestX = dx;
            nearest.horizontal = i;
        }
        if (bestY < 0 || dy < bestY) {
            bestY = dy;
            nearest.vertical = i;
        }
    }
    MoveTo(nearest);
}

void AlignmentSelector::mousePressEvent(QMouseEvent* inEvent)
{
    setFocus(Qt::MouseFocusReason);
    Follow(inEvent->pos());
}

void AlignmentSelector::mouseMoveEvent(QMouseEvent* inEvent)
{
    if (inEvent->buttons() != Qt::NoButton) Follow(inEvent->pos());
}

void AlignmentSelector::mouseReleaseEvent(QMouseEvent* inEvent)
{
    Follow(inEvent->pos());
    emit EditingDone();
}

void AlignmentSelector::resizeEvent(QResizeEvent*)
{
    ComputeSizes();
    update();
}

void AlignmentSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), Constants::SelectorBackground());
    const QPoint anchor = Anchor(m_position);
    if (!m_cleared) {
        painter.setPen(Constants::SelectorGuideLines());
        painter.drawLine(0, anchor.y(), w, anchor.y());
        painter.drawLine(anchor.x(), 0, anchor.x(), h);
    }
    painter.setPen(Constants::SelectorReferenceFrame());
    painter.drawRect(ReferenceRect());
    if (!m_cleared) {
        const QRect object = ObjectRect(m_position);
        painter.setPen(Constants::SelectorObjectFrame());
        painter.drawRect(object);
        painter.drawRect(object.left() + 1, object.top() + 1, object.width() - 2, object.height() - 2);
    }
    painter.setPen(Constants::SelectorOuterFrame());
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.setPen(Constants::SelectorInnerFrame());
    painter.drawRect(1, 1, w - 3, h - 3);
    painter.setPen(Constants::SelectorFrameHighlight());
    painter.drawLine(w - 3, h - 3, w - 3, 2);
    painter.drawLine(2, h - 3, w - 4, h - 3);
}

}  // namespace Tessary
