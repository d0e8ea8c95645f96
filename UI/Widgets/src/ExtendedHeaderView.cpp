#include <Lembrac/ExtendedHeaderView.h>
#include <Lembrac/ListQtModel.h>
#include <Lembrac/ListView.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>
#include <Lembrac/TreeQtModel.h>
#include <Lembrac/TreeView.h>
#include <Lembrac/WidgetStyle.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>

namespace {

// Space kept for the sort indicator at the right of the sort section.
constexpr int kSortIndicatorAllowance = 18;

int topFor(const QRect& rect, int height) { return static_cast<int>(rect.top() + rect.height() * 0.5 - height * 0.5); }

}  // namespace

ExtendedHeaderView::ExtendedHeaderView(Qt::Orientation orientation, ListView* view)
    : QHeaderView(orientation, view), listView(view)
{
    init();
}

ExtendedHeaderView::ExtendedHeaderView(TreeView* view) : QHeaderView(Qt::Horizontal, view), treeView(view) { init(); }

ExtendedHeaderView::~ExtendedHeaderView()
{
    sections.clear();
    sectionCheckedChanged.disconnect_all_slots();
    sectionDropDownClicked.disconnect_all_slots();
}

void ExtendedHeaderView::init()
{
    setAttribute(Qt::WA_MouseTracking);
    setStretchLastSection(true);
    setSectionsClickable(true);
    hoverTimer = new QTimer(this);
    hoverTimer->setSingleShot(true);
    QFont small = font();
    small.setPointSize(Widgets::getSmallFontPointSize());
    setFont(small);
    setSortIndicator(0, Qt::AscendingOrder);
    hoverConnection = ScopedConnection::createShared(
        sigfwd::connect_to_function<void()>(hoverTimer, "2timeout()", [this] { onHoverTimerExpired(); }));
}

void ExtendedHeaderView::updateHeaderSection(int section)
{
    if (section >= 0 && section < count())
        headerDataChanged(orientation(), section, section);
}

void ExtendedHeaderView::setSectionControl(int section, SectionControl control)
{
    entry(section).control = control;
    updateHeaderSection(section);
}

ExtendedHeaderView::SectionControl ExtendedHeaderView::getSectionControl(int section) const
{
    const auto found = sections.find(section);
    return found == sections.end() ? NoControl : found->second.control;
}

void ExtendedHeaderView::setSectionIcon(int section, QPixmap icon, int offset, Widgets::HEnd end)
{
    Section& s = entry(section);
    s.control = IconControl;
    s.icon = std::move(icon);
    s.iconOffset = offset;
    s.iconEnd = end;
    updateHeaderSection(section);
}

void ExtendedHeaderView::setSectionChecked(int section, bool checked)
{
    entry(section).checked = checked;
    updateHeaderSection(section);
}

bool ExtendedHeaderView::getSectionChecked(int section) const
{
    const auto found = sections.find(section);
    return found != sections.end() && found->second.checked;
}

void ExtendedHeaderView::setSectionToolTip(int section, const QString& toolTip) { entry(section).toolTip = toolTip; }

QString ExtendedHeaderView::getSectionToolTip(int section) const
{
    const auto found = sections.find(section);
    return found == sections.end() ? QString("") : found->second.toolTip;
}

void ExtendedHeaderView::setHideSectionSortIndicator(int section, bool hide)
{
    const auto found = sections.find(section);
    if (found != sections.end())
        found->second.hideSortIndicator = hide;
}

void ExtendedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const QAbstractItemModel* model = nullptr;
    if (listView)
        model = listView->getListQtModel().get();
    else if (treeView)
        model = treeView->getTreeQtModel().get();

    const auto found = sections.find(logical);
    Section* s = found == sections.end() ? nullptr : &found->second;
    // The view decides whether the indicator shows at all; a section may hide it for itself. The
    // header's own switch is left alone, so that painting never changes what the view set.
    const bool indicator = isSortIndicatorShown() && sectionsClickable() && !(s && s->hideSortIndicator);
    const bool sortSection = indicator && sortIndicatorSection() == logical;

    // The section frame, background and sort indicator; the title is drawn below.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logical;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    if (sectionsClickable() && underMouse() && logicalIndexAt(mapFromGlobal(QCursor::pos())) == logical)
        option.state |= QStyle::State_MouseOver;
    if (sortSection)
        option.sortIndicator =
            sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    int first = -1;
    int last = -1;
    for (int visual = 0; visual < count(); ++visual) {
        if (isSectionHidden(logicalIndex(visual)))
            continue;
        if (first < 0)
            first = visual;
        last = visual;
    }
    const int visual = visualIndex(logical);
    if (first == last)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == first)
        option.position = QStyleOptionHeader::Beginning;
    else if (visual == last)
        option.position = QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    int left = rect.left() + 2;
    int right = rect.right() - 3;
    int allowance = sortSection ? kSortIndicatorAllowance : 0;
    if (s) {
        switch (s->control) {
        case CheckBoxControl: {
            QStyleOptionButton box;
            box.rect = rect.adjusted(3, 0, 0, 0);
            box.state = QStyle::State_Enabled | QStyle::State_Active;
            box.state |= s->checked ? QStyle::State_On : QStyle::State_Off;
            style()->drawControl(QStyle::CE_CheckBox, &box, painter);
            left += 19;
            break;
        }
        case DropDownControl: {
            const bool over = hoveredSection == logical && overControl;
            const QPixmap arrow(over ? ":/HeaderDropDownMouseOver.png" : ":/HeaderDropDown.png");
            painter->drawPixmap(rect.left() + 2, topFor(rect, arrow.height()), arrow);
            left += arrow.width() + 2;
            break;
        }
        case IconControl: {
            const int y = topFor(rect, s->icon.height());
            if (s->iconEnd == Widgets::RightEnd) {
                allowance += s->iconOffset;
                painter->drawPixmap(rect.right() - allowance - 1 - s->icon.width(), y, s->icon);
                right -= s->icon.width();
            } else {
                painter->drawPixmap(rect.left() + s->iconOffset, y, s->icon);
                left += s->icon.width() + s->iconOffset;
            }
            break;
        }
        case NoControl:
            break;
        }
    }
    right -= allowance;

    if (!model || left >= right)
        return;
    QString text = model->headerData(logical, orientation(), Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const int alignment = model->headerData(logical, orientation(), Qt::TextAlignmentRole).toInt();
    const QRect textRect(left, rect.top(), right - left, rect.height());
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(text) > textRect.width()) {
        if (s)
            s->fullTitle = text;
        text = metrics.elidedText(text, Qt::ElideRight, textRect.width());
    }
    painter->save();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, static_cast<int>(alignment | Qt::AlignVCenter), text);
    painter->restore();
}

int ExtendedHeaderView::position(const QMouseEvent* event) const
{
    return orientation() == Qt::Horizontal ? event->pos().x() : event->pos().y();
}

int ExtendedHeaderView::controlHit(int p) const
{
    for (const auto& [section, s] : sections) {
        if (s.control == NoControl || section >= count())
            continue;
        const int start = sectionViewportPosition(section);
        if (p < start || p >= start + sectionSize(section))
            continue;
        if ((s.control == CheckBoxControl && insideCheckBoxArea(p - start)) ||
            (s.control == DropDownControl && insideDropDownArea(p - start)))
            return section;
    }
    return -1;
}

void ExtendedHeaderView::mousePressEvent(QMouseEvent* event)
{
    // A press on a control neither sorts nor starts a section drag.
    if (controlHit(position(event)) >= 0)
        return;
    QHeaderView::mousePressEvent(event);
}

void ExtendedHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int section = controlHit(position(event));
    if (section < 0) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    Section& s = sections[section];
    if (s.control == CheckBoxControl) {
        s.checked = !s.checked;
        updateHeaderSection(section);
        sectionCheckedChanged(section, s.checked);
        return;
    }
    const int start = sectionViewportPosition(section);
    const QPoint local = orientation() == Qt::Horizontal ? QPoint(start, height()) : QPoint(width(), start);
    sectionDropDownClicked(section, mapToGlobal(local));
}

void ExtendedHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    const int p = position(event);
    int hovered = -1;
    bool over = false;
    for (const auto& [section, s] : sections) {
        if (s.control == NoControl || section >= count())
            continue;
        const int start = sectionViewportPosition(section);
        if (p < start || p >= start + sectionSize(section))
            continue;
        hovered = section;
        over = (s.control == CheckBoxControl && insideCheckBoxArea(p - start)) ||
               (s.control == DropDownControl && insideDropDownArea(p - start));
        break;
    }
    setMouseOverSection(hovered, over);
    QHeaderView::mouseMoveEvent(event);
}

void ExtendedHeaderView::setMouseOverSection(int section, bool over)
{
    if (section == hoveredSection && over == overControl)
        return;
    const int previous = hoveredSection;
    hoveredSection = section;
    overControl = over;
    updateHeaderSection(previous);
    if (section < 0) {
        hoverTimer->stop();
    } else {
        updateHeaderSection(section);
        hoverTimer->start(250);
    }
    QToolTip::hideText();
}

void ExtendedHeaderView::onHoverTimerExpired()
{
    const auto found = sections.find(hoveredSection);
    if (hoveredSection < 0 || found == sections.end())
        return;
    const QString text = found->second.toolTip.isEmpty() ? found->second.fullTitle : found->second.toolTip;
    if (!text.isEmpty())
        QToolTip::showText(QCursor::pos(), text, this);
}

void ExtendedHeaderView::leaveEvent(QEvent* event)
{
    if (hoveredSection >= 0 || overControl) {
        const int previous = hoveredSection;
        hoveredSection = -1;
        overControl = false;
        updateHeaderSection(previous);
        hoverTimer->stop();
        QToolTip::hideText();
    }
    QWidget::leaveEvent(event);
}
