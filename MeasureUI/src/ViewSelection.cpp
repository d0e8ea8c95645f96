// The chart view's selection: by program, by click and by hover.
#include <Ivrolek/View.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>

#include "Patch.h"
#include "SelectionFrame.h"

namespace Measure {

namespace {

const unsigned int kNoSample = Sample::sInvalidNr;

void paintLabels(const QList<QGraphicsSimpleTextItem*>& labels)
{
    for (QGraphicsSimpleTextItem* label : labels)
        label->setBrush(QBrush(Qt::black, Qt::SolidPattern));
}

unsigned int sampleOf(const std::map<unsigned int, Patch*>& patches, const Patch* patch)
{
    for (const auto& entry : patches)
        if (entry.second == patch)
            return entry.first;
    return kNoSample;
}

} // namespace

void View::selectPatch(Patch* patch, Patch** selected, unsigned int sample)
{
    if (selected)
        *selected = patch;
    if (!patch)
        return;
    if (!m_selectionFrame) {
        m_selectionFrame = new SelectionFrame(this, m_patchSelectionStyle);
        m_selectionFrame->setPos(sceneMargin(), sceneMargin());
        m_scene->addItem(m_selectionFrame);
        setScene(m_scene);
    }
    Patch* first = patch;
    Patch* last = nullptr;
    if (m_selectionUnit == SelectRow) {
        const unsigned int row = patch->position().y();
        first = last = nullptr;
        for (const auto& entry : m_patches) {
            Patch* p = entry.second;
            if (p->position().y() != row)
                continue;
            if (!first || p->position().x() < first->position().x())
                first = p;
            if (!last || p->position().x() > last->position().x())
                last = p;
        }
    }
    m_selectionFrame->setPatches(first, last);
    m_selectionFrame->setVisible(m_showSelection);
    m_selectionFrame->update();
    if (m_model->layoutMarkerType(m_layoutType) == MarkerStrip) {
        paintLabels(m_rowLabels);
        const int row = static_cast<int>(patch->position().y());
        if (m_showSelection && row < m_rowLabels.size())
            m_rowLabels[row]->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    }
    m_selectedSample = sample != kNoSample ? sample : sampleOf(m_patches, patch);
    ensureVisible(patch, 14, 14);
}

void View::selectBySample(unsigned int sample, unsigned int* result)
{
    if (result)
        *result = sample;
    const auto found = m_patches.find(sample);
    if (found == m_patches.end())
        return;
    selectPatch(found->second, nullptr, sample);
    if (result)
        *result = m_selectedSample;
}

Patch* View::patchAt(unsigned int column, unsigned int row) const
{
    for (const auto& entry : m_patches)
        if (entry.second->position().x() == column && entry.second->position().y() == row)
            return entry.second;
    return nullptr;
}

bool View::selectionAllowedForUser(Patch* patch) const
{
    if (m_greyOutMode == GreyOutUnmeasured ? m_allowedSelection == AllowAlways
                                            : (m_allowedSelection == AllowAll || m_allowedSelection == AllowAlways))
        return true;
    const unsigned int x = patch->position().x();
    const unsigned int y = patch->position().y();
    if (m_selectionUnit == SelectRow) {
        const unsigned int c = m_model->nrColumns(DefaultLayout, 0);
        for (const auto& entry : m_patches) {
            const Patch* p = entry.second;
            if (p->position().x() + 1 != c || !(p->position().y() == y || p->position().y() + 1 == y))
                continue;
            if (y == 0 || !p->isGreyedOut())
                return true;
        }
        return false;
    }
    if (!patch->isGreyedOut())
        return true;
    if (m_allowedSelection == AllowNotGreyedOut)
        return false;
    const Patch* left = x > 0 ? patchAt(x - 1, y) : nullptr;
    return left && !left->isGreyedOut();
}

void View::selectSample(unsigned int sample, bool fix, bool emitSignal)
{
    WriteLock lock(m_lock);
    const unsigned int before = m_selectedSample;
    unsigned int result = sample;
    selectBySample(sample, &result);
    if (m_selectedSample != result)
        return;
    if (fix)
        m_selectionFixed = true;
    if (emitSignal && result != before)
        signalSelectionChanged(result);
}

void View::selectRow(unsigned int row)
{
    WriteLock lock(m_lock);
    for (const auto& entry : m_patches) {
        if (entry.second->position().y() == row) {
            selectPatch(entry.second, nullptr, entry.first);
            return;
        }
    }
}

void View::resetSelection()
{
    WriteLock lock(m_lock);
    if (!m_selectionFrame)
        return;
    m_selectionFrame->hide();
    m_selectedSample = kNoSample;
    m_selectionFixed = false;
    paintLabels(m_rowLabels);
}

unsigned int View::selectedRow() const
{
    if (m_selectedSample == kNoSample || !m_model)
        return 0;
    return m_model->position(m_selectedSample, m_layoutType, nullptr).y();
}

void View::centerOnSample(unsigned int sample)
{
    const auto found = m_patches.find(sample);
    if (found != m_patches.end())
        centerOn(found->second);
}

void View::setSelectionUnit(SelectionUnit unit)
{
    WriteLock lock(m_lock);
    if (unit == m_selectionUnit)
        return;
    m_selectionUnit = unit;
    if (m_selectionFrame)
        m_selectionFrame->setStyle(m_patchSelectionStyle);
    selectBySample(m_selectedSample);
}

void View::setSelectionMode(SelectionMode mode)
{
    WriteLock lock(m_lock);
    m_selectionMode = mode;
}

void View::setAllowedSelection(AllowedSelection allowed)
{
    m_allowedSelection = allowed;
}

void View::setShowSelection(bool show)
{
    WriteLock lock(m_lock);
    if (show == m_showSelection)
        return;
    m_showSelection = show;
    selectBySample(m_selectedSample);
}

void View::setPatchSelectionStyle(PatchSelectionStyle style)
{
    WriteLock lock(m_lock);
    if (style == m_patchSelectionStyle)
        return;
    m_patchSelectionStyle = style;
    if (m_selectionFrame)
        m_selectionFrame->setStyle(style);
}

void View::setSelectOnDataChanged(bool select)
{
    WriteLock lock(m_lock);
    m_selectOnDataChanged = select;
}

void View::onMouseEnterPatch(Patch* patch)
{
    if (!m_mouseMoved)
        return;
    m_mouseMoved = false;
    WriteLock lock(m_lock, boost::try_to_lock);
    if (!lock.owns_lock() || m_selectionMode != SelectionHover || m_selectionFixed)
        return;
    selectPatch(patch);
    const unsigned int sample = m_selectedSample;
    lock.unlock();
    signalSelectionChanged(sample);
}

void View::onMouseClickOnPatch(Patch* patch, QGraphicsSceneMouseEvent* event)
{
    WriteLock lock(m_lock);
    if (m_selectionMode != SelectionClick && m_selectionMode != SelectionHover)
        return;
    const bool right = event && (event->buttons() & Qt::RightButton);
    if (m_selectedSample != kNoSample && m_selectedSample == sampleOf(m_patches, patch)) {
        if (m_selectionMode == SelectionHover)
            m_selectionFixed = right ? true : !m_selectionFixed;
        return;
    }
    if (!selectionAllowedForUser(patch))
        return;
    selectPatch(patch);
    if (m_selectionMode == SelectionHover && right)
        m_selectionFixed = true;
    signalSelectionChanged(m_selectedSample);
}

} // namespace Measure
